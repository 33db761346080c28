/*
 * Adds, resizes and deletes partial racks and BT modules, and clears their mappings. Apart from
 * OnAddRack, a command first resolves the selection; the model is touched only after the dialog or
 * confirmation, so Cancel leaves it as it was. Adding and resizing both end in AddRack and then
 * insert the tree item of the run's start quarter. A rack has four quarters of two I/O groups and
 * sixteen module slots, so quarters are numbered rack * 4 + quarter and slots rack * 16 +
 * position.
 */
#include "commands/RackCommands.h"

#include "commands/Selection.h"
#include "dialogs/CAddRackDlg.h"
#include "model/RackEditing.h"

namespace velt {
namespace {

// Runs the dialog; false on Cancel. A front end closes it with OK only after OnOk accepted it, so an
// end before the start is treated as Cancel rather than written into RackTbl.
bool RunRackDialog(Host& host, CAddRackDlg& dlg) {
    return host.RunDialog(dlg) && dlg.EndQtr() >= dlg.StartQtr();
}

void AddChosenRack(RioModel& model, Host& host, const CAddRackDlg& dlg) {
    const bool active = dlg.SelectedMode() == CAddRackDlg::kActive;
    // AddRack returns a message when it refuses, and then no tree item is inserted.
    if (auto m = AddRack(model, dlg.Rack(), dlg.StartQtr(), dlg.EndQtr(), active)) {
        ShowMessage(host, *m, "Add Rack Error", MsgIcon::Error);
        return;
    }
    model.Listener().InsertPartialRackItem(dlg.Rack() * 4 + dlg.StartQtr());
}

// Whether a quarter of the rack lies in the run first..last.
bool Within(int qtr, int first, int last) {
    return qtr >= first && qtr <= last;
}

}  // namespace

int FirstFreeQuarter(const RioModel& model, int rack) {
    const uint8_t grp = model.RackGrpMask[static_cast<size_t>(rack)];
    // Bit 2 * q is the first group of quarter q. For a mask of 0x0F, bits 0 and 2 are set and bit
    // 4 is clear, so the result is 2. Quarter 3 needs no test because it is also the fallback.
    for (int q = 0; q < 3; ++q)
        if ((grp & (1u << (2 * q))) == 0) return q;
    return 3;
}

void OnAddRack(RioModel& model, Host& host) {
    CAddRackDlg dlg(0, 0, 0, CAddRackDlg::kMonitor, true, true);
    if (RunRackDialog(host, dlg)) AddChosenRack(model, host, dlg);
}

void OnAddPartialRack(RioModel& model, Host& host) {
    const auto rack = SelectedRack(model);
    if (!rack) return;
    const int q = FirstFreeQuarter(model, *rack);
    // The rack is fixed by the selection, while the mode can still be chosen.
    CAddRackDlg dlg(*rack, q, q, CAddRackDlg::kMonitor, false, true);
    if (RunRackDialog(host, dlg)) AddChosenRack(model, host, dlg);
}

void OnResizePartialRack(RioModel& model, Host& host) {
    const auto sel = SelectedPartialRack(model);
    if (!sel) return;
    const int q = *sel;
    // Splits the table index into rack and start quarter: 13 is rack 3, quarter 1. The table entry
    // itself holds the last quarter of the run.
    const int r = q / 4;
    const int qs0 = q % 4;
    const int qe0 = model.Cfg.RackTbl[static_cast<size_t>(q)] & kRackLastQtr;
    const bool active = model.QtrActMask[static_cast<size_t>(q)] != 0;

    // Rack and mode are both locked here, so r and active still hold when the rack is added again
    // below.
    CAddRackDlg dlg(r, qs0, qe0, active ? CAddRackDlg::kActive : CAddRackDlg::kMonitor, false, false);
    if (!RunRackDialog(host, dlg)) return;
    const int qs1 = dlg.StartQtr();
    const int qe1 = dlg.EndQtr();
    if (qs1 == qs0 && qe1 == qe0) return;

    const uint8_t oldMask = QuarterMask(qs0, qe0);
    const uint8_t newMask = QuarterMask(qs1, qe1);
    // The rack's own groups are left out, since they are about to be released. Growing quarter 0
    // (0x03) to quarters 0 and 1 (0x0F) in a rack with mask 0x0F leaves 0x0C, which belongs to a
    // neighbour, so the resize is refused.
    if ((newMask & model.RackGrpMask[static_cast<size_t>(r)] & ~oldMask) != 0) {
        ShowMessage(host, "Cannot resize rack since it would overlap existing racks", "Resize Rack Error",
                    MsgIcon::Error);
        return;
    }

    // The positions of the old quarters that the new run leaves out are dropped.
    const int first = r * 16 + qs0 * 4;
    // Both ends are included: rack 1 with quarters 1 to 2 covers slots 20 to 27.
    const int last = r * 16 + qe0 * 4 + 3;
    // Four slots make a quarter, so slot 22 gives 22 / 4 = 5 and 5 % 4 = 1, quarter 1 of its rack.
    auto dropped = [&](int i) { return !Within((i / 4) % 4, qs1, qe1); };
    bool dropsModule = false;
    for (int i = first; i <= last; ++i)
        if (dropped(i) && model.BtMod(i).IsDefined()) dropsModule = true;
    if (dropsModule &&
        !Confirm(host,
                 "One or more Block Transfer Modules will be deleted if this resize operation is performed.\n"
                 "Are you sure you want to resize this rack?",
                 "Resize Rack Warning"))
        return;

    // Dropped modules go; kept ones leave the tree with their partial rack and come back with the new one.
    for (int i = first; i <= last; ++i) {
        if (!model.BtMod(i).IsDefined()) continue;
        if (dropped(i)) {
            UnmapBtModule(model, i);
            model.Listener().DeleteModuleItem(i);
            model.BtMod(i).Flags = 0;
        } else {
            model.Listener().DeleteModuleItem(i);
        }
    }
    // The old run is released before the new one is added, because the two may share groups.
    ClearPartialRackMasks(model, q);
    if (auto m = AddRack(model, r, qs1, qe1, active)) {
        ShowMessage(host, *m, "Resize Add Rack Error", MsgIcon::Error);
        return;
    }
    model.Listener().InsertPartialRackItem(r * 4 + qs1);
    model.Listener().UpdateRootLabel();
}

void OnDeletePartialRack(RioModel& model, Host& host) {
    const auto q = SelectedPartialRack(model);
    if (!q) return;
    if (!Confirm(host, "The Selected Rack and any BT Modules will be deleted.\nAre you sure?",
                 "Delete Partial Rack"))
        return;
    DeletePartialRack(model, *q);
}

void OnDeleteRacks(RioModel& model, Host& host) {
    const auto r = SelectedRack(model);
    if (!r) return;
    if (!Confirm(host,
                 "All Partial Racks at the Selected Rack and any BT Modules will be deleted.\nAre you sure?",
                 "Delete Rack"))
        return;
    // Only the start quarter of a partial rack has a nonzero entry, so a run over several quarters
    // is deleted once.
    for (int q = *r * 4; q < *r * 4 + 4; ++q)
        if (model.Cfg.RackTbl[static_cast<size_t>(q)] != 0) DeletePartialRack(model, q);
}

void OnDeleteBtModule(RioModel& model, Host& host) {
    const auto i = SelectedBtModule(model);
    if (!i) return;
    if (!Confirm(host, "The selected BT Module will be deleted.\nAre you sure?", "Delete BT Module")) return;
    UnmapBtModule(model, *i);
    // The slot itself stays in its configured group and becomes discrete, so its label is updated
    // rather than its item removed.
    model.BtMod(*i) = BtModRec{};
    model.Listener().UpdateModuleLabel(*i);
    model.Listener().UpdateRootLabel();
    model.MarkModified();
}

void OnClearRackMappings(RioModel& model, Host& host) {
    const auto r = SelectedRack(model);
    if (!r) return;
    if (!Confirm(host, "All mappings for this Rack will be cleared.\nAre you sure?", "Clear Rack Map"))
        return;
    ClearRackMappings(model, *r);
    model.Listener().UpdateRackLabel(*r);
    model.Listener().UpdateRootLabel();
    model.MarkModified();
}

void OnClearBtModuleMapping(RioModel& model, Host& host) {
    const auto i = SelectedBtModule(model);
    if (!i) return;
    if (!Confirm(host, "All mappings for this BT Module will be cleared.\nAre you sure?",
                 "Clear BT Module Map"))
        return;
    // Only the mapping goes; the module's record keeps its type and lengths.
    UnmapBtModule(model, *i);
    model.Listener().UpdateModuleLabel(*i);
    model.Listener().UpdateRootLabel();
    model.MarkModified();
}

}  // namespace velt
