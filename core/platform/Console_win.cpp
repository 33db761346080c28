#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <iostream>
#include <streambuf>
#include <string>

#include "platform/Console.h"
#include "platform/WinApi_win.h"

namespace velt {
namespace {

void (*g_stop)() = nullptr;

// A console takes characters: the bytes written are turned into them (ConsoleText) line by line, so
// that a file name the user typed and a module's Latin-1 name both show as they are.
class ConsoleBuffer : public std::streambuf {
  public:
    explicit ConsoleBuffer(HANDLE console) : console_(console) {}

  protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        pending_ += traits_type::to_char_type(c);
        if (c == '\n') Write();
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        pending_.append(s, static_cast<size_t>(n));
        if (pending_.find('\n') != std::string::npos) Write();
        return n;
    }
    int sync() override {
        Write();
        return 0;
    }

  private:
    void Write() {
        if (pending_.empty()) return;
        const std::u16string text = ConsoleText(pending_);
        pending_.clear();
        std::wstring wide(text.begin(), text.end());
        DWORD written = 0;
        WriteConsoleW(console_, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    }

    HANDLE console_;
    std::string pending_;
};

bool IsConsole(HANDLE h) {
    DWORD mode = 0;
    // cppcheck-suppress knownConditionTrueFalse ; its windows library has INVALID_HANDLE_VALUE as 0, not -1
    return h != INVALID_HANDLE_VALUE && h != nullptr && GetConsoleMode(h, &mode) != 0;
}

// A stream that writes to a console gets a ConsoleBuffer; the buffer is never freed, so that it
// outlives the stream's last flush at the program's end.
void UseConsoleBuffer(std::ostream& stream, DWORD which) {
    const HANDLE h = GetStdHandle(which);
    if (IsConsole(h)) stream.rdbuf(new ConsoleBuffer(h));
}

BOOL WINAPI OnConsoleEvent(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
            if (g_stop != nullptr) g_stop();
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

void PrepareStandardStreams() {
    // Called before anything is written: the flushes only make sure no text meets the mode change, and
    // have nothing to report.
    (void)std::fflush(stdout);
    (void)std::fflush(stderr);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    UseConsoleBuffer(std::cout, STD_OUTPUT_HANDLE);
    UseConsoleBuffer(std::cerr, STD_ERROR_HANDLE);
}

bool StandardErrorIsTerminal() {
    return IsConsole(GetStdHandle(STD_ERROR_HANDLE));
}

bool StandardInputIsTerminal() {
    return IsConsole(GetStdHandle(STD_INPUT_HANDLE));
}

std::vector<std::string> CommandLineArguments(int /*argc*/, char** /*argv*/) {
    std::vector<std::string> args;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return args;
    for (int i = 1; i < count; ++i) args.push_back(win::Utf8(wide[i]));
    LocalFree(wide);
    return args;
}

void CallOnStopRequest(void (*stop)()) {
    g_stop = stop;
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

}  // namespace velt
