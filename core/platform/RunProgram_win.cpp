#include <windows.h>

#include <array>
#include <vector>

#include "platform/RunProgram.h"
#include "platform/SystemText_win.h"

namespace velt {
namespace {

// One argument as the C runtime of the started program splits it again: quoted when it holds blanks
// or quotes, backslashes doubled where they precede a quote.
std::wstring QuotedArgument(const std::wstring& arg) {
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
    std::wstring out = L"\"";
    size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"') {
            out.append(backslashes * 2 + 1, L'\\');
        } else {
            out.append(backslashes, L'\\');
        }
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    out += L'"';
    return out;
}

}  // namespace

ErrorText RunProgram(const std::vector<std::string>& args, ProgramOutcome& outcome) {
    outcome = {};
    if (args.empty()) return "no program to start";
    const std::string failed = "cannot start '" + args[0] + "': ";
    std::wstring commandLine;
    for (const auto& a : args) {
        if (!commandLine.empty()) commandLine += L' ';
        commandLine += QuotedArgument(WideText(a));
    }

    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return failed + SystemErrorText(GetLastError());
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    const HANDLE nul = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                   OPEN_EXISTING, 0, nullptr);

    // Only the three standard handles are passed on, not every inheritable handle of this process.
    std::array<HANDLE, 2> handles{writeEnd, nul};
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<char> attributeBuffer(size);
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributeBuffer.data());
    const bool listed =
        InitializeProcThreadAttributeList(attributes, 1, 0, &size) &&
        UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles.data(),
                                  (nul != INVALID_HANDLE_VALUE ? 2 : 1) * sizeof(HANDLE), nullptr, nullptr);

    STARTUPINFOEXW start{};
    start.StartupInfo.cb = sizeof start;
    start.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    start.StartupInfo.hStdInput = nul != INVALID_HANDLE_VALUE ? nul : nullptr;
    start.StartupInfo.hStdOutput = writeEnd;
    start.StartupInfo.hStdError = writeEnd;
    if (listed) start.lpAttributeList = attributes;
    PROCESS_INFORMATION process{};
    // No application name: the first word of the command line is looked up in PATH.
    const BOOL started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                                        CREATE_NO_WINDOW | (listed ? EXTENDED_STARTUPINFO_PRESENT : 0),
                                        nullptr, nullptr, &start.StartupInfo, &process);
    const DWORD startError = GetLastError();
    if (listed) DeleteProcThreadAttributeList(attributes);
    CloseHandle(writeEnd);
    if (nul != INVALID_HANDLE_VALUE) CloseHandle(nul);
    if (!started) {
        CloseHandle(readEnd);
        return failed + SystemErrorText(startError);
    }
    CloseHandle(process.hThread);

    std::array<char, 4096> buffer;
    DWORD n = 0;
    while (ReadFile(readEnd, buffer.data(), static_cast<DWORD>(buffer.size()), &n, nullptr) && n > 0)
        outcome.Output.append(buffer.data(), n);
    CloseHandle(readEnd);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    outcome.ExitCode = GetExitCodeProcess(process.hProcess, &code) ? static_cast<int>(code) : -1;
    CloseHandle(process.hProcess);
    return std::nullopt;
}

}  // namespace velt
