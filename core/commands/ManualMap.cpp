/*
 * Lets the user place the map entries of the selected rack or BT module by hand. Each command
 * pairs three dialog columns with entries in the tables of model.Cfg and hands them to one shared
 * routine, with a callback that refreshes the item's label. That routine releases the words the
 * entries occupy, runs the dialog, and marks words again after both OK and Cancel. Without a
 * fitting selection nothing happens.
 */
#include <array>
#include <functional>

#include "commands/DialogCommands.h"
#include "commands/Selection.h"
#include "dialogs/CMapDlg.h"
#include "platform/Format.h"

namespace velt {
namespace {

// A column of the dialog with the map entry it edits.
struct MapTarget {
    MapColumn Column;
    // Points into the tables of model.Cfg, so storing through it changes the configuration
    // directly.
    MapEntry* Entry = nullptr;
};

void Mark(RioModel& model, const MapColumn& c, uint8_t block, uint8_t offset) {
    if (c.Side == ClxSide::Output)
        model.ClxOutMark(c.Words, block, offset);
    else
        model.ClxInpMark(c.Words, block, offset);
}

// Must get the same side, word count and place that Mark got, or some words stay marked or another
// entry's words are freed.
void Unmark(RioModel& model, const MapColumn& c, uint8_t block, uint8_t offset) {
    if (c.Side == ClxSide::Output)
        model.ClxOutUnmark(c.Words, block, offset);
    else
        model.ClxInpUnmark(c.Words, block, offset);
}

// Runs the dialog on the item's entries. While it is open the words of the item's mapped entries are
// free, so that their own places are offered again; OK stores and marks the chosen places, Cancel
// marks the old ones again. A disabled column's entry is left as it is.
void RunManualMap(RioModel& model, Host& host, std::string caption, std::array<MapTarget, 3> targets,
                  const std::function<void()>& refreshItem) {
    std::array<MapColumn, 3> columns;
    for (size_t k = 0; k < targets.size(); ++k) {
        MapColumn& c = targets[k].Column;
        const MapEntry& e = *targets[k].Entry;
        // An entry that is not mapped holds no words, so there is nothing to release and its
        // column keeps the place MakeMapColumn gave it.
        if (c.Enabled && e.IsMapped()) {
            c.Block = e.Block;
            c.Offset = e.Offset;
            Unmark(model, c, e.Block, e.Offset);
        }
        columns[k] = c;
    }

    CMapDlg dlg(model, std::move(caption), columns);
    // A front end closes the dialog with OK only after OnOk accepted the places.
    if (!host.RunDialog(dlg) || !dlg.Accepted()) {
        // The entries have not been written yet, so they still name the old places. The condition
        // matches the one used for unmarking, so exactly the released words are marked again.
        for (const MapTarget& t : targets)
            if (t.Column.Enabled && t.Entry->IsMapped())
                Mark(model, t.Column, t.Entry->Block, t.Entry->Offset);
        return;
    }

    // The comparison has to run before the loop that overwrites the entries. OK with the same
    // places therefore does not mark the configuration as modified.
    bool changed = false;
    for (size_t k = 0; k < targets.size(); ++k) {
        const MapColumn& c = dlg.Column(static_cast<int>(k));
        const MapEntry& e = *targets[k].Entry;
        if (c.Enabled && (e.Block != c.Block || e.Offset != c.Offset)) changed = true;
    }
    if (changed) model.MarkModified();
    for (size_t k = 0; k < targets.size(); ++k) {
        const MapColumn& c = dlg.Column(static_cast<int>(k));
        if (!c.Enabled) continue;
        *targets[k].Entry = MapEntry{c.Block, c.Offset};
        Mark(model, c, c.Block, c.Offset);
    }
    refreshItem();
    model.Listener().UpdateRootLabel();
}

}  // namespace

void MapRackManually(RioModel& model, Host& host) {
    const auto rack = SelectedRack(model);
    if (!rack) return;
    const int r = *rack;
    const auto ri = static_cast<size_t>(r);
    // The masks differ when some configured group is not active. With groups 0x0F and active 0x03
    // the rack has both kinds, so both input columns and the output column are enabled.
    const bool monitored = model.RackGrpMask[ri] != model.RackActMask[ri];
    const bool active = model.RackActMask[ri] != 0;
    RioCfg& cfg = model.Cfg;
    RunManualMap(model, host, Format("Map Rack %02o Manually", static_cast<unsigned>(r)),
                 {MapTarget{MakeMapColumn("MonOut/ClxInput", true, kRackMapWords, ClxSide::Input),
                            &cfg.MonOutMapTbl[ri]},
                  MapTarget{MakeMapColumn("MonInp/ClxInput", monitored, kRackMapWords, ClxSide::Input),
                            &cfg.MonInpMapTbl[ri]},
                  MapTarget{MakeMapColumn("ActInp/ClxOutput", active, kRackMapWords, ClxSide::Output),
                            &cfg.ActInpMapTbl[ri]}},
                 [&] { model.Listener().UpdateRackLabel(r); });
}

void MapBtModuleManually(RioModel& model, Host& host) {
    const auto sel = SelectedBtModule(model);
    if (!sel) return;
    const int i = *sel;
    const auto ii = static_cast<size_t>(i);
    const BtModRec& rec = model.BtMod(i);
    // Both BTR columns edit the same entry, and this flag enables exactly one of them. With both
    // enabled, the second store would overwrite the first.
    const bool active = model.IsBtGroupActive(i);
    RioCfg& cfg = model.Cfg;
    RunManualMap(
        model, host,
        Format("Map BT Module R%02o G%u S%u Manually", static_cast<unsigned>(BtRack(i)),
               static_cast<unsigned>(BtGroup(i)), static_cast<unsigned>(BtSlot(i))),
        {MapTarget{MakeMapColumn("MonBTW/ClxInput", true, BtwWords(rec), ClxSide::Input), &cfg.BtwMapTbl[ii]},
         MapTarget{MakeMapColumn("MonBTR/ClxInput", !active, BtrWords(rec), ClxSide::Input),
                   &cfg.BtrMapTbl[ii]},
         MapTarget{MakeMapColumn("ActBTR/ClxOutput", active, BtrWords(rec), ClxSide::Output),
                   &cfg.BtrMapTbl[ii]}},
        [&] { model.Listener().UpdateModuleLabel(i); });
}

}  // namespace velt
