#include <cstdint>
#include <string>

#include "platform/AtomicFile.h"
#include "platform/DeviceNames.h"
#include "platform/FaultSeams.h"
#include "platform/WinApi_win.h"

namespace velt {
namespace {

std::string Failure(const std::string& path, const char* what, const std::string& reason) {
    return "Unable to write '" + path + "': " + what + " (" + reason + ")";
}

std::string Failure(const std::string& path, const char* what, DWORD err) {
    return Failure(path, what, win::SystemMessage(err));
}

// Six letters and digits that differ from one attempt and one process to the next; CREATE_NEW makes
// the name safe, this only keeps attempts from meeting.
std::wstring TempSuffix(uint64_t& state) {
    static constexpr wchar_t kChars[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
    std::wstring out = L".tmp";
    for (int i = 0; i < 6; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        out += kChars[(state >> 33) % 36];
    }
    return out;
}

// How often, and how far apart, a move refused for a moment is tried.
constexpr int kMoveAttempts = 20;
constexpr DWORD kMovePauseMs = 50;

bool WriteAll(HANDLE file, std::string_view contents) {
    while (!contents.empty()) {
        bool full = false;
        const size_t allowed = FileWriteAllowance(contents.size(), full);
        if (full) {
            SetLastError(ERROR_DISK_FULL);
            return false;
        }
        const DWORD chunk = allowed > (1u << 30) ? (1u << 30) : static_cast<DWORD>(allowed);
        DWORD written = 0;
        if (!WriteFile(file, contents.data(), chunk, &written, nullptr)) return false;
        contents.remove_prefix(written);
    }
    return true;
}

// Writes contents through a temporary file, then replaces path or (without replace) moves it in only
// where no file of that name exists.
ErrorText WriteThroughTemporary(const std::string& path, std::string_view contents, bool replace,
                                bool& taken) {
    taken = false;
    // A device name would reach the device, not a file of that name.
    if (IsWindowsDeviceName(path)) return Failure(path, "cannot replace the file", win::kDeviceNameText);
    const auto target = win::WidePath(path);
    if (!target) return Failure(path, "cannot create a temporary file", GetLastError());
    // A read-only file is not replaced (the system's rule, asked for here so that it holds wherever
    // the move itself would not check it).
    const DWORD attributes = GetFileAttributesW(target->c_str());
    if (replace && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return Failure(path, "cannot replace the file", ERROR_ACCESS_DENIED);

    // The temporary file must live in the target's folder: a move replaces atomically only within a volume.
    uint64_t state =
        GetTickCount64() ^ (uint64_t{GetCurrentProcessId()} << 32) ^ reinterpret_cast<uintptr_t>(&contents);
    std::wstring tmp;
    win::Handle file;
    for (int attempt = 0; attempt < 100 && !file.Valid(); ++attempt) {
        tmp = *target + TempSuffix(state);
        file = win::Handle(
            CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.Valid() && GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    if (!file.Valid()) return Failure(path, "cannot create a temporary file", GetLastError());

    auto abandon = [&](const char* what) {
        const DWORD err = GetLastError();
        file.Close();
        DeleteFileW(tmp.c_str());
        return Failure(path, what, err);
    };
    if (!WriteAll(file.Get(), contents)) return abandon("write failed");
    if (!FlushFileBuffers(file.Get())) return abandon("flush failed");
    if (!file.Close()) return abandon("close failed");
    // Replaces the target in one step, and returns only once the move is on disk. A read-only target,
    // a folder or a file another program holds open without sharing is refused, and stays as it was.
    if (!replace) {
        // Without MOVEFILE_REPLACE_EXISTING the move refuses a name that exists, in one step.
        if (MoveFileExW(tmp.c_str(), target->c_str(), MOVEFILE_WRITE_THROUGH)) return std::nullopt;
        taken = GetLastError() == ERROR_ALREADY_EXISTS || GetLastError() == ERROR_FILE_EXISTS;
        return abandon("cannot create the file");
    }
    // A virus scanner or an indexer that has just opened the target refuses the move for a moment:
    // such a refusal is tried again for about a second before the save reports it.
    for (int attempt = 1;; ++attempt) {
        if (MoveFileExW(tmp.c_str(), target->c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return std::nullopt;
        const DWORD err = GetLastError();
        const bool momentary = err == ERROR_ACCESS_DENIED || err == ERROR_SHARING_VIOLATION;
        const DWORD now = GetFileAttributesW(target->c_str());
        const bool folder = now != INVALID_FILE_ATTRIBUTES && (now & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (!momentary || folder || attempt == kMoveAttempts) {
            SetLastError(err);
            return abandon("cannot replace the file");
        }
        Sleep(kMovePauseMs);
    }
}

}  // namespace

ErrorText WriteFileAtomically(const std::string& path, std::string_view contents) {
    bool taken = false;
    return WriteThroughTemporary(path, contents, true, taken);
}

ErrorText WriteNewFileAtomically(const std::string& path, std::string_view contents, bool& taken) {
    return WriteThroughTemporary(path, contents, false, taken);
}

}  // namespace velt
