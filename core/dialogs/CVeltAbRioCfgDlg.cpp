/*
 * Copies the module's name, baud rate and one option flag out of the configuration image for
 * editing. The image isn't kept or written here; the caller reads the results from the fields and
 * Baud().
 */
#include "dialogs/CVeltAbRioCfgDlg.h"

#include "model/ImageText.h"
#include "settings/ProgramTitle.h"

namespace velt {

CVeltAbRioCfgDlg::CVeltAbRioCfgDlg(const RioCfg& cfg, bool velt2Module)
    : ClrActInpOnClxPrg((cfg.CfgFlags & kClrActInpOnClxPrg) != 0), Velt2(velt2Module) {
    Name.Assign(FieldText(cfg.VeltName));
    if (cfg.Baud < BaudTexts().size()) baud_ = cfg.Baud;
}

const std::vector<std::string>& CVeltAbRioCfgDlg::BaudTexts() {
    static const std::vector<std::string> texts(kBaudNames.begin(), kBaudNames.end());
    return texts;
}

void CVeltAbRioCfgDlg::SelectBaud(int index) {
    if (index >= 0 && static_cast<size_t>(index) < BaudTexts().size()) baud_ = static_cast<uint32_t>(index);
}

bool CVeltAbRioCfgDlg::OnOk(Host& host) const {
    if (Name.Text().size() > kNameLimit) {
        // The "%1" in the message is replaced by the limit, two characters swapped for "31".
        std::string text = kNameTooLong;
        text.replace(text.find("%1"), 2, std::to_string(kNameLimit));
        ShowMessage(host, text, kProgramTitle, MsgIcon::Warning);
        return false;
    }
    return true;
}

}  // namespace velt
