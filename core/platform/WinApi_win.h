#pragma once

// What the Win32 implementations of the platform layer share. Included by *_win.cpp files only.

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace velt::win {

// A UTF-8 text (a path as the program holds it) as UTF-16 for the wide API; nothing when it is not
// valid UTF-8 (the thread's last error is then ERROR_NO_UNICODE_TRANSLATION).
std::optional<std::wstring> Wide(std::string_view utf8);

// A path (UTF-8) as the wide API opens it: a path as long as MAX_PATH or longer gets the \\?\ form
// (made absolute and normalised first, as that form takes the name as it stands), which the file API
// opens up to 32,767 characters whatever the system's long-path setting. Shorter paths and paths
// already in the \\?\ or \\.\ form stay as they are. Nothing when it is not valid UTF-8.
std::optional<std::wstring> WidePath(std::string_view utf8);

// A UTF-16 text from the system as UTF-8.
std::string Utf8(std::wstring_view wide);

// The system's text for an error number (GetLastError, WSAGetLastError), without the line break and
// the full stop the system ends it with.
std::string SystemMessage(DWORD code);

// Whether text ends with end, ASCII letters compared ignoring case as the system compares the
// extensions of file names.
inline bool EndsWithIgnoringCase(std::string_view text, std::string_view end) {
    if (end.size() > text.size()) return false;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (size_t i = 0; i < end.size(); ++i)
        if (lower(text[text.size() - end.size() + i]) != lower(end[i])) return false;
    return true;
}

// The text shown for a name refused by IsWindowsDeviceName.
inline constexpr const char* kDeviceNameText = "Is a reserved device name";

// A handle closed when it goes out of scope.
class Handle {
  public:
    explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle(Handle&& other) noexcept : h_(other.Release()) {}
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) {
            Close();
            h_ = other.Release();
        }
        return *this;
    }
    [[nodiscard]] HANDLE Get() const { return h_; }
    // cppcheck-suppress knownConditionTrueFalse ; its windows library has INVALID_HANDLE_VALUE as 0, not -1
    [[nodiscard]] bool Valid() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
    // Gives up ownership: the caller closes the handle.
    HANDLE Release() {
        const HANDLE h = h_;
        h_ = INVALID_HANDLE_VALUE;
        return h;
    }
    // Closes now; false when the system reported an error.
    bool Close() {
        if (!Valid()) return true;
        const BOOL ok = CloseHandle(h_);
        h_ = INVALID_HANDLE_VALUE;
        return ok != 0;
    }

  private:
    HANDLE h_;
};

}  // namespace velt::win
