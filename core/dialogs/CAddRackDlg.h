#pragma once

#include <string>
#include <vector>

#include "host/Host.h"

namespace velt {

// State of the "Add/Resize Rack" dialog: the three lists, the mode and which controls the caller lets
// the user change. The lists' selections are indexes: rack 0-62, start and end quarter 0-3.
class CAddRackDlg : public DialogState {
  public:
    enum Mode { kMonitor = 0, kActive = 1 };

    static constexpr const char* kTitle = "Add/Resize Rack";

    CAddRackDlg(int rack, int startQtr, int endQtr, Mode mode, bool rackSelectable, bool modeSelectable);

    // "00".."76", "0" "2" "4" "6" and "1" "3" "5" "7".
    static const std::vector<std::string>& RackTexts();
    static const std::vector<std::string>& StartTexts();
    static const std::vector<std::string>& EndTexts();

    [[nodiscard]] int Rack() const { return rack_; }
    [[nodiscard]] int StartQtr() const { return startQtr_; }
    [[nodiscard]] int EndQtr() const { return endQtr_; }
    [[nodiscard]] Mode SelectedMode() const { return mode_; }
    [[nodiscard]] bool RackEnabled() const { return rackEnabled_; }
    [[nodiscard]] bool ModeEnabled() const { return modeEnabled_; }

    // Selections from the controls; an index outside its list, or a change of a disabled control, is
    // ignored.
    void SelectRack(int rack);
    void SelectStartQtr(int qtr);
    void SelectEndQtr(int qtr);
    void SelectMode(Mode mode);

    // True closes the dialog with OK; an end before the start is reported and keeps it open.
    bool OnOk(Host& host) const;

  private:
    int rack_;
    int startQtr_;
    int endQtr_;
    Mode mode_;
    bool rackEnabled_;
    bool modeEnabled_;
};

}  // namespace velt
