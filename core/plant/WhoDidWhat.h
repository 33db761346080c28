#pragma once

#include <string>

#include "plant/BackupLog.h"
#include "plant/RunBy.h"

namespace velt {

// The texts that name who did what to a module, from the backup log, for the Plant window's tooltips,
// the History dialog and the plant report. Times as "YYYY-MM-DD HH:MM:SS UTC"; who as RunByText gives.

// "Last change: 2024-03-10 12:00:00 UTC, found by the backup that anna on ENG-PC-3 ran"; without the
// second part when the log does not tell who ran it; empty when there was no change.
std::string LastChangeText(const std::string& time, const RunBy& by);

// "Restored 2024-03-10 12:00:00 UTC by anna on ENG-PC-3: MESSAGE", or "Not restored 2024-03-10
// 12:00:00 UTC (tried by anna on ENG-PC-3): MESSAGE" for a restore that failed (without ": MESSAGE"
// unless withMessage); empty when restore is no restore's line (the module was never restored).
std::string LastRestoreText(const BackupLogLine& restore, bool withMessage = true);

}  // namespace velt
