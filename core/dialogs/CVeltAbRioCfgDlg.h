#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/TextField.h"
#include "host/Host.h"
#include "model/FieldText.h"
#include "model/RioCfg.h"

namespace velt {

// State of the "VELT-AB-RIO Module Properties" dialog: the module's name, its RIO baud rate, the
// option to clear the active inputs while the CLX is in program mode, and the second-generation flag.
class CVeltAbRioCfgDlg : public DialogState {
  public:
    static constexpr const char* kCaption = "VELT-AB-RIO Module Properties";
    static constexpr size_t kNameLimit = kVeltNameChars;
    static constexpr const char* kNameTooLong = "Please enter no more than %1 characters.";

    // Opens showing the image's VeltName, Baud and CfgFlags bit 0, and the Velt2Module setting.
    CVeltAbRioCfgDlg(const RioCfg& cfg, bool velt2Module);

    // "57k", "115k", "230k", "Auto": the entry's position is the Baud value.
    static const std::vector<std::string>& BaudTexts();

    TextField Name{kNameLimit, ""};
    bool ClrActInpOnClxPrg = false;  // "Clear Active Inputs if CLX is in PROG"
    bool Velt2 = false;              // "VELT2 :"

    // The selected baud entry; none when the image holds a value outside the list.
    [[nodiscard]] std::optional<uint32_t> Baud() const { return baud_; }
    // Selects entry 0-3; anything else is ignored.
    void SelectBaud(int index);

    // The OK button: a name longer than the limit (one set by the program, not typed) is refused with
    // "Please enter no more than 31 characters." and the dialog stays open, the focus back in the name.
    bool OnOk(Host& host) const;

  private:
    std::optional<uint32_t> baud_;
};

}  // namespace velt
