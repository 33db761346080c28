#include "commands/DialogCommands.h"
#include "dialogs/CVeltAbRioCfgDlg.h"
#include "files/QuotedText.h"
#include "model/ImageText.h"

namespace velt {

void OnModuleProperties(RioModel& model, Host& host, StartupSettings& settings) {
    RioCfg& cfg = model.Cfg;
    CVeltAbRioCfgDlg dlg(cfg, settings.Velt2Module);
    // A front end closes the dialog with OK only after OnOk accepted the name.
    if (!host.RunDialog(dlg) || dlg.Name.Text().size() > CVeltAbRioCfgDlg::kNameLimit) return;

    if (dlg.Name.Text() != FieldText(cfg.VeltName)) {
        CopyToField(cfg.VeltName, dlg.Name.Text());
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
