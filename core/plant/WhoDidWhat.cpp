/*
 * Builds the one-line texts on a module's last change and last restore, adding the person only
 * when the log names one and turning stamps into readable times through UtcTextOfStamp.
 */
#include "plant/WhoDidWhat.h"

#include "plant/UtcTime.h"

namespace velt {

std::string LastChangeText(const std::string& time, const RunBy& by) {
    if (time.empty()) return "";
    std::string text = "Last change: " + UtcTextOfStamp(time);
    if (!by.Empty()) text += ", found by the backup that " + RunByText(by) + " ran";
    return text;
}

std::string LastRestoreText(const BackupLogLine& restore, bool withMessage) {
    if (restore.Time.empty() || !IsRestoreLine(restore)) return "";
    // Any result other than kRestoredResult reads as "Not restored".
    const bool restored = restore.Result == kRestoredResult;
    std::string text = (restored ? "Restored " : "Not restored ") + UtcTextOfStamp(restore.Time);
    if (!restore.By.Empty())
        text += restored ? " by " + RunByText(restore.By) : " (tried by " + RunByText(restore.By) + ")";
    if (withMessage && !restore.Message.empty()) text += ": " + restore.Message;
    return text;
}

}  // namespace velt
