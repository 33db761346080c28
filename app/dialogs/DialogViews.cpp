#include "DialogViewTable.h"

#include "dialogs/AddRackView.h"
#include "dialogs/ExpMasView.h"
#include "dialogs/ExpView.h"
#include "dialogs/MapView.h"
#include "dialogs/ModCfgView.h"
#include "dialogs/VeltAbRioCfgView.h"
#include "dialogs/VeltIpView.h"
#include "help/HelpTopics.h"
#include "plant/ScheduleView.h"

namespace {

// Registers the view class V of the state S: the view is built on the state and runs modally.
// helpName is the dialog's name in the help: its topic for F1 and its controls' What's This texts.
template <typename S, typename V>
void Add(DialogViewTable& table, const char* helpName) {
    table.Register<S>(std::function<bool(S&, QWidget*, velt::Host&)>(
        [helpName](S& state, QWidget* parent, velt::Host& host) {
            V view(state, parent, host);
            const QStringList missing = help::ApplyDialogHelp(&view, helpName);
            if (!missing.isEmpty())
                qWarning("%s: no control named %s", helpName, qPrintable(missing.join(u',')));
            return view.exec() == QDialog::Accepted;
        }));
}

}  // namespace

void RegisterDialogViews(DialogViewTable& table) {
    Add<velt::CAddRackDlg, AddRackView>(table, "CAddRackDlg");
    Add<velt::CVeltIP, VeltIpView>(table, "CVeltIP");
    Add<velt::CExpDlg, ExpView>(table, "CExpDlg");
    Add<velt::CExpMasDlg, ExpMasView>(table, "CExpMasDlg");
    Add<velt::CVeltAbRioCfgDlg, VeltAbRioCfgView>(table, "CVeltAbRioCfgDlg");
    Add<velt::CModCfgDlg, ModCfgView>(table, "CModCfgDlg");
    Add<velt::CMapDlg, MapView>(table, "CMapDlg");
    Add<velt::ScheduleDialog, ScheduleView>(table, "ScheduleDialog");
}
