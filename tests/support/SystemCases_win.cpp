/*
 * Supplies the Windows side of the system differences through the Win32 API: expected error texts,
 * reasons to skip, and helpers for device names, exclusive opens, process ends and environment
 * variables. Names and values come in as UTF-8 and are converted to wide strings for the system
 * calls.
 */
#include "platform/HostSystem.h"
#include "platform/PathNames.h"
#include "platform/WinApi_win.h"
#include "support/SystemCases.h"

namespace velt::test {
namespace {

// Owns the handle: the file stays locked until this object is destroyed. Copying is ruled out
// because two owners would close the same handle twice.
class HandleHold : public ExclusiveHold {
  public:
    explicit HandleHold(HANDLE h) : h_(h) {}
    ~HandleHold() override { CloseHandle(h_); }
    HandleHold(const HandleHold&) = delete;
    HandleHold& operator=(const HandleHold&) = delete;

  private:
    HANDLE h_;
};

}  // namespace

bool IsWindows() {
    return true;
}

std::string NoSuchFileText() {
    return win::SystemMessage(ERROR_FILE_NOT_FOUND);
}

std::string ControlCharacterFolderText() {
    return win::SystemMessage(ERROR_INVALID_NAME);
}

SkipReason UnlessPermissionBits() {
    return "Windows: files carry a read-only flag and access lists, no permission bits";
}

SkipReason UnlessReadOnlyFilesAreKept() {
    return std::nullopt;
}

SkipReason UnlessDeviceNames() {
    return std::nullopt;
}

SkipReason UnlessExclusiveOpen() {
    return std::nullopt;
}

SkipReason UnlessZombies() {
    return "Windows: an ended process leaves nothing to wait for once its handles are closed";
}

SkipReason UnlessProgramExtensions() {
    return std::nullopt;
}

SkipReason UnlessBackslashSeparates() {
    return std::nullopt;
}

// Windows does; Wine (8.0), which these tests run under on Linux, hands the reset to WSAPoll as an
// error and to recv as an orderly end (0 bytes, no error).
SkipReason UnlessResetsReachTheReader() {
    // Decided at run time, since the same test program can run on Windows or under Wine.
    if (RunningUnderWine())
        return "Wine: recv reports a reset connection as closed in order, without WSAECONNRESET";
    return std::nullopt;
}

std::vector<std::string> NonRegularNames(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    // Nothing is created, as the system reserves these names in every folder. The list mixes
    // letter case, extensions and a space before the dot, so a check that compares only the bare
    // upper-case name would miss some.
    for (const char* name : {"NUL", "con", "Aux.VeltAbRioAdpt", "PRN.txt", "COM1", "com9.VeltAbRioAdpt",
                             "LPT1", "lpt9.csv", "NUL .VeltAbRioAdpt", "CONOUT$"})
        names.push_back(Utf8FromPath(dir / name));
    return names;
}

std::unique_ptr<ExclusiveHold> HoldExclusively(const std::string& path) {
    // Share mode 0: until the handle is closed, every other open of the file fails.
    const HANDLE h = CreateFileW(PathFromUtf8(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // CreateFileW reports failure with INVALID_HANDLE_VALUE, not null. A file that does not exist
    // ends here too, because OPEN_EXISTING creates none.
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    return std::make_unique<HandleHold>(h);
}

bool ProcessIsGone(ProcessId pid, std::chrono::milliseconds limit) {
    const HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (h == nullptr) return true;
    // Returns as soon as the process ends, without polling; a timeout gives another result and so
    // false.
    const bool ended = WaitForSingleObject(h, static_cast<DWORD>(limit.count())) == WAIT_OBJECT_0;
    CloseHandle(h);
    return ended;
}

ScopedEnvironment::ScopedEnvironment(std::string name, const std::string& value) : name_(std::move(name)) {
    const std::wstring wide = win::Wide(name_).value_or(std::wstring());
    // Without a buffer the call returns the size needed including the closing null, or 0 when the
    // variable is not set: "abc" gives 4.
    const DWORD size = GetEnvironmentVariableW(wide.c_str(), nullptr, 0);
    if (size > 0) {
        std::wstring old(size, L'\0');
        // The second call returns the length without the null, 3 for "abc", so the resize trims it
        // off.
        old.resize(GetEnvironmentVariableW(wide.c_str(), old.data(), size));
        old_ = win::Utf8(old);
    }
    SetEnvironmentVariableW(wide.c_str(), win::Wide(value).value_or(std::wstring()).c_str());
}

ScopedEnvironment::~ScopedEnvironment() {
    const std::wstring wide = win::Wide(name_).value_or(std::wstring());
    // A null value removes the variable, which restores one that was not set before. The temporary
    // wide string lives until the call has returned, so its pointer stays valid.
    SetEnvironmentVariableW(wide.c_str(), old_ ? win::Wide(*old_).value_or(std::wstring()).c_str() : nullptr);
}

}  // namespace velt::test
