#pragma once

#include <string>

#include "plant/PlantOptions.h"
#include "platform/ErrorText.h"
#include "platform/FileLock.h"

namespace velt {

// Takes the lock of the backup folder dir (its backup.lock), waiting up to options.LockWaitMs while
// another holder has it, and no longer once the run is stopped. busy tells that it was still held then;
// the message is BackupFolderBusy's.
ErrorText LockBackupFolder(const std::string& dir, const PlantOptions& options, FileLock& lock, bool& busy);

// "'DIR' is in use by another backup or restore (DIR/backup.lock is still locked after 60 s)".
std::string BackupFolderBusy(const std::string& dir, const PlantOptions& options);

}  // namespace velt
