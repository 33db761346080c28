#include "dialogs/CVeltIP.h"
#include "module/OnlineCommands.h"

namespace velt {

void SelectModuleIp(OnlineContext& c) {
    CVeltIP dlg(c.Settings.VeltIp);
    if (!c.Ui.RunDialog(dlg)) return;
    // The dialog's OK refuses a blank address; the command does not rely on the dialog that ran, since
    // a blank field would make 0.0.0.0 the module's address.
    if (!dlg.OnOk(c.Ui)) return;
    c.Settings.VeltIp = dlg.Address();
    CheckModule(c);
    c.Link.Disconnect();
}

}  // namespace velt
