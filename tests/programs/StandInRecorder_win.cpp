// The stand-in for an outside program on Windows (see WriteStandInProgram): records the path it runs
// from, its working folder and its arguments as the system's command-line parsing gives them, one per
// line in UTF-8, into "<its file name>.args" in its working folder.
#include <windows.h>

#include <shellapi.h>

#include <string>

namespace {

std::string Utf8(const wchar_t* wide) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n > 0 ? n : 1), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, wide, -1, out.data(), n, nullptr, nullptr);
    out.pop_back();
    return out;
}

}  // namespace

int main() {
    wchar_t self[32768];
    const DWORD selfLen = GetModuleFileNameW(nullptr, self, 32768);
    if (selfLen == 0 || selfLen >= 32768) return 1;
    wchar_t cwd[32768];
    if (GetCurrentDirectoryW(32768, cwd) == 0) return 1;
    std::string text = Utf8(self) + "\n" + Utf8(cwd) + "\n";
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (args == nullptr) return 1;
    for (int i = 1; i < count; ++i) text += Utf8(args[i]) + "\n";
    LocalFree(args);

    std::wstring name(self);
    name = name.substr(name.find_last_of(L"\\/") + 1) + L".args";
    const std::wstring part = name + L".part";
    HANDLE file =
        CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    if (!ok || !MoveFileExW(part.c_str(), name.c_str(), MOVEFILE_REPLACE_EXISTING)) return 1;
    return 0;
}
