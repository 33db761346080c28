#include "commands/DialogCommands.h"
#include "commands/Selection.h"
#include "dialogs/CModCfgDlg.h"
#include "model/BtModuleEditing.h"

namespace velt {

void OnIoModuleProperties(RioModel& model, Host& host, const StartupSettings& settings, BtModTpl& curTpl) {
    const auto m = SelectedModuleSlot(model);
    if (!m) return;
    // The templates are found by the folder's full path; the current folder is never changed.
    CModCfgDlg dlg(model, *m, settings.TemplatesDir, curTpl);
    dlg.Open(host);
    if (!host.RunDialog(dlg)) return;
    dlg.OnOk();
    StoreBtModRec(model, *m, dlg.Working());
    model.Listener().UpdateModuleLabel(*m);
    model.Listener().UpdateRootLabel();
    model.MarkModified();
}

}  // namespace velt
