#include "dialogs/CVeltIP.h"
#include "module/OnlineCommands.h"

namespace velt {

void SelectModuleIp(OnlineContext& c) {
    CVeltIP dlg(c.Settings.VeltIp);
    if (!c.Ui.RunDialog(dlg)) return;
    c.Settings.VeltIp = dlg.Address();
    CheckModule(c);
    c.Link.Disconnect();
}

}  // namespace velt
