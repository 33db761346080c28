/*
 * Converts between UTF-8 and the wide text of Windows, and words system error numbers. Each
 * conversion calls Windows twice: once for the length, once to fill a string of that size.
 */
#include "platform/SystemText_win.h"

namespace velt {

std::wstring WideText(const std::string& text) {
    // Windows rejects a length of zero, so empty text is answered here.
    if (text.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

std::string Utf8Text(const std::wstring& text) {
    if (text.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string utf8(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), n, nullptr,
                        nullptr);
    return utf8;
}

std::string SystemErrorText(DWORD error) {
    wchar_t* buffer = nullptr;
    // Windows allocates the buffer, which LocalFree must release after the copy. Inserts such as
    // %1 stay as they are, since no arguments are passed.
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = n != 0 && buffer != nullptr ? std::wstring(buffer, n) : std::wstring();
    if (buffer != nullptr) LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    // Error 5 gives "Access is denied. (5)" on an English system, or "error 5" without a message.
    if (text.empty()) return "error " + std::to_string(error);
    return Utf8Text(text) + " (" + std::to_string(error) + ")";
}

}  // namespace velt
