/*
 * Holds the state of the rack dialog apart from any window: rack, first and last quarter, and
 * mode. The constructor and the Select methods keep each value in range, but the order of the two
 * quarters is checked only in OnOk, so the run may be reversed while the user edits.
 */
#include "dialogs/CAddRackDlg.h"

#include "model/RioCfg.h"
#include "platform/Format.h"

namespace velt {
namespace {

bool InRange(int value, int count) {
    return value >= 0 && value < count;
}

}  // namespace

// An out-of-range number falls back to 0. The two flags lock the rack and the mode against later
// selection, not against the values given here.
CAddRackDlg::CAddRackDlg(int rack, int startQtr, int endQtr, Mode mode, bool rackSelectable,
                         bool modeSelectable)
    : rack_(InRange(rack, kRackCount) ? rack : 0),
      startQtr_(InRange(startQtr, 4) ? startQtr : 0),
      endQtr_(InRange(endQtr, 4) ? endQtr : 0),
      mode_(mode == kActive ? kActive : kMonitor),
      rackEnabled_(rackSelectable),
      modeEnabled_(modeSelectable) {}

const std::vector<std::string>& CAddRackDlg::RackTexts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> v;
        // Rack numbers are shown in octal, so index 8 would read 10.
        for (unsigned r = 0; r < static_cast<unsigned>(kRackCount); ++r) v.push_back(Format("%02o", r));
        return v;
    }();
    return texts;
}

const std::vector<std::string>& CAddRackDlg::StartTexts() {
    static const std::vector<std::string> texts = {"0", "2", "4", "6"};
    return texts;
}

const std::vector<std::string>& CAddRackDlg::EndTexts() {
    static const std::vector<std::string> texts = {"1", "3", "5", "7"};
    return texts;
}

void CAddRackDlg::SelectRack(int rack) {
    if (rackEnabled_ && InRange(rack, kRackCount)) rack_ = rack;
}
void CAddRackDlg::SelectStartQtr(int qtr) {
    if (InRange(qtr, 4)) startQtr_ = qtr;
}
void CAddRackDlg::SelectEndQtr(int qtr) {
    if (InRange(qtr, 4)) endQtr_ = qtr;
}
void CAddRackDlg::SelectMode(Mode mode) {
    if (modeEnabled_ && (mode == kMonitor || mode == kActive)) mode_ = mode;
}

bool CAddRackDlg::OnOk(Host& host) const {
    // Equal quarters are valid, since one quarter spans two groups: quarter 1 to 1 is groups 2 to
    // 3.
    if (endQtr_ < startQtr_) {
        ShowMessage(host, "Start group must be less than end group", "Add Rack", MsgIcon::Error);
        return false;
    }
    return true;
}

}  // namespace velt
