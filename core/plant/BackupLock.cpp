#include "plant/BackupLock.h"

#include <chrono>
#include <thread>

#include "plant/PlantBackup.h"
#include "platform/Format.h"
#include "platform/PathNames.h"

namespace velt {

ErrorText LockBackupFolder(const std::string& dir, const PlantOptions& options, FileLock& lock, bool& busy) {
    const std::string path = PathInFolder(dir, kBackupLockName);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options.LockWaitMs);
    for (;;) {
        if (auto error = lock.TryLock(path, busy); !error || !busy) return error;
        if (options.Cancelled() || std::chrono::steady_clock::now() >= deadline)
            return BackupFolderBusy(dir, options);
        // The holder lets go once its write is done; a lock file sends no word of it, so look again soon.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

std::string BackupFolderBusy(const std::string& dir, const PlantOptions& options) {
    return "'" + dir + "' is in use by another backup or restore (" + PathInFolder(dir, kBackupLockName) +
           Format(" is still locked after %d s)", (options.LockWaitMs + 999) / 1000);
}

}  // namespace velt
