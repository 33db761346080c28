/*
 * Converts text and paths between the program's UTF-8 and the UTF-16 of the wide Win32 calls, and
 * fetches system error texts. WidePath builds on Wide, and SystemMessage on Utf8.
 */
#include "platform/WinApi_win.h"

#include <cctype>

namespace velt::win {

std::optional<std::wstring> Wide(std::string_view utf8) {
    if (utf8.empty()) return std::wstring();
    const int size = static_cast<int>(utf8.size());
    // This call measures and validates; the second one fills. The length is passed explicitly, so
    // n counts no terminator.
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (n <= 0) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return std::nullopt;
    }
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, out.data(), n);
    return out;
}

std::optional<std::wstring> WidePath(std::string_view utf8) {
    auto wide = Wide(utf8);
    // Folders are limited to MAX_PATH less room for an 8.3 file name.
    constexpr size_t kShortLimit = MAX_PATH - 12;
    // With MAX_PATH at 260 the limit is 248: a path of 247 units is returned as it is.
    if (!wide || wide->size() < kShortLimit || wide->starts_with(L"\\\\?\\") || wide->starts_with(L"\\\\.\\"))
        return wide;
    // Without a buffer the result counts the terminator; a successful second call does not. So n
    // >= full.size() below means the path did not fit, and the unprefixed path is returned.
    DWORD n = GetFullPathNameW(wide->c_str(), 0, nullptr, nullptr);
    if (n == 0) return wide;
    std::wstring full(n, L'\0');
    n = GetFullPathNameW(wide->c_str(), n, full.data(), nullptr);
    if (n == 0 || n >= full.size()) return wide;
    full.resize(n);
    // "\\server\share" becomes "\\?\UNC\server\share", while "C:\dir" just gets the prefix.
    if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

std::string Utf8(std::wstring_view wide) {
    if (wide.empty()) return std::string();
    const int size = static_cast<int>(wide.size());
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return std::string();
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, out.data(), n, nullptr, nullptr);
    return out;
}

std::string SystemMessage(DWORD code) {
    wchar_t* buffer = nullptr;
    // The system allocates the text and stores its address in buffer, hence the cast and the
    // LocalFree below.
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text = n > 0 ? Utf8(std::wstring_view(buffer, n)) : std::string();
    if (buffer != nullptr) LocalFree(buffer);
    while (!text.empty() &&
           (std::isspace(static_cast<unsigned char>(text.back())) != 0 || text.back() == '.'))
        text.pop_back();
    if (text.empty()) text = "Windows error " + std::to_string(code);
    return text;
}

}  // namespace velt::win
