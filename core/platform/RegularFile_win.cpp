#include "platform/DeviceNames.h"
#include "platform/RegularFile.h"
#include "platform/WinApi_win.h"

namespace velt {
namespace {

HANDLE AsHandle(std::intptr_t file) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the C runtime hands a file's handle out as an integer
    return reinterpret_cast<HANDLE>(file);
}

}  // namespace

RegularFileReader::~RegularFileReader() {
    if (file_ != kNoFile) CloseHandle(AsHandle(file_));
}

bool RegularFileReader::Open(const std::string& path) {
    if (file_ != kNoFile) return false;
    nameWasFree_ = false;
    // A device name is refused before it is opened: opening a port or a printer may already act on it.
    if (IsWindowsDeviceName(path)) {
        failureText_ = win::kDeviceNameText;
        return false;
    }
    const auto wide = win::WidePath(path);
    if (!wide) {
        failureText_ = win::SystemMessage(GetLastError());
        return false;
    }
    // Others may read, write and replace the file meanwhile, as on POSIX. Backup semantics open a
    // folder too, so that it is told apart from a file that cannot be opened.
    win::Handle file(CreateFileW(wide->c_str(), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.Valid()) {
        const DWORD err = GetLastError();
        nameWasFree_ = err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND;
        failureText_ = win::SystemMessage(err);
        return false;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(file.Get()) != FILE_TYPE_DISK || !GetFileInformationByHandle(file.Get(), &info)) {
        failureText_ = win::kDeviceNameText;
        return false;
    }
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        failureText_ = "Is a directory";
        return false;
    }
    file_ = reinterpret_cast<std::intptr_t>(file.Release());
    return true;
}

RegularFileReader::int_type RegularFileReader::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (file_ == kNoFile) return traits_type::eof();
    DWORD n = 0;
    if (!ReadFile(AsHandle(file_), buffer_.data(), static_cast<DWORD>(buffer_.size()), &n, nullptr)) {
        failed_ = true;
        failureText_ = win::SystemMessage(GetLastError());
        return traits_type::eof();
    }
    if (n == 0) return traits_type::eof();
    setg(buffer_.data(), buffer_.data(), buffer_.data() + n);
    return traits_type::to_int_type(*gptr());
}

bool CreateEmptyRegularFile(const std::string& path) {
    if (IsWindowsDeviceName(path)) return false;
    const auto wide = win::WidePath(path);
    if (!wide) return false;
    // CREATE_NEW: only where nothing of that name exists, a link included.
    win::Handle file(
        CreateFileW(wide->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    return file.Valid() && file.Close();
}

}  // namespace velt
