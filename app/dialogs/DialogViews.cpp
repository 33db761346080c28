#include "DialogViewTable.h"
#include "dialogs/AddRackView.h"
#include "dialogs/ExpMasView.h"
#include "dialogs/ExpView.h"
#include "dialogs/MapView.h"
#include "dialogs/ModCfgView.h"
#include "dialogs/VeltAbRioCfgView.h"
#include "dialogs/VeltIpView.h"

namespace {

// Registers the view class V of the state S: the view is built on the state and runs modally.
template <typename S, typename V>
void Add(DialogViewTable& table) {
    table.Register<S>(
        std::function<bool(S&, QWidget*, velt::Host&)>([](S& state, QWidget* parent, velt::Host& host) {
            V view(state, parent, host);
            return view.exec() == QDialog::Accepted;
        }));
}

}  // namespace

void RegisterDialogViews(DialogViewTable& table) {
    Add<velt::CAddRackDlg, AddRackView>(table);
    Add<velt::CVeltIP, VeltIpView>(table);
    Add<velt::CExpDlg, ExpView>(table);
    Add<velt::CExpMasDlg, ExpMasView>(table);
    Add<velt::CVeltAbRioCfgDlg, VeltAbRioCfgView>(table);
    Add<velt::CModCfgDlg, ModCfgView>(table);
    Add<velt::CMapDlg, MapView>(table);
}
