#include "commands/DialogCommands.h"
#include "dialogs/CVeltAbRioCfgDlg.h"
#include "model/FieldText.h"

namespace velt {

void OnModuleProperties(RioModel& model, Host& host, StartupSettings& settings) {
    RioCfg& cfg = model.Cfg;
    CVeltAbRioCfgDlg dlg(cfg, settings.Velt2Module);
    // A front end closes the dialog with OK only after OnOk accepted the name.
    if (!host.RunDialog(dlg) || dlg.Name.Text().size() > CVeltAbRioCfgDlg::kNameLimit) return;

    // Cleaned as the file writer cleans it, so that the module and the saved file hold the same name.
    const std::string name = QuotableText(dlg.Name.Text(), kVeltNameChars);
    if (name != FieldText(cfg.VeltName)) {
        CopyToField(cfg.VeltName, name);
        model.MarkModified();
    }
    // Without a selected entry (the image held a value outside the list) the baud rate stays.
    if (dlg.Baud() && *dlg.Baud() != cfg.Baud) {
        cfg.Baud = *dlg.Baud();
        model.MarkModified();
    }
    if (dlg.Velt2 != settings.Velt2Module) model.MarkModified();
    if (dlg.ClrActInpOnClxPrg != ((cfg.CfgFlags & kClrActInpOnClxPrg) != 0)) {
        cfg.CfgFlags ^= kClrActInpOnClxPrg;
        model.MarkModified();
    }
    settings.Velt2Module = dlg.Velt2;
    model.Listener().UpdateRootLabel();
}

}  // namespace velt
