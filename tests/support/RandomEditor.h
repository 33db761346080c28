/*
 * Applies random edits to a model, one per Step, and answers the boxes and dialogs they raise from
 * the same random source. A step that needs a target gathers the items that qualify, puts one in
 * the model's SelItem and then runs the command or the edit on it. The editor and its user host
 * share one generator by reference, so the edits and the answers draw from a single sequence.
 * Adding or removing a draw anywhere therefore changes everything that follows for a given seed.
 */
#pragma once

#include <random>
#include <string>
#include <vector>

#include "commands/MapCommands.h"
#include "commands/RackCommands.h"
#include "dialogs/CAddRackDlg.h"
#include "host/Host.h"
#include "model/ItemTag.h"
#include "support/BtModuleEdit.h"

namespace velt::test {

// A user who answers at random: Yes to most confirmations, random choices in the rack dialog (which
// may be refused by its OK check), now and then Cancel.
class RandomUserHost : public Host {
  public:
    // Keeps a reference, so the generator must outlive this host.
    explicit RandomUserHost(std::mt19937& rng) : rng_(rng) {}

    MsgAnswer Ask(const std::string&, const std::string&, MsgButtons buttons, MsgIcon) override {
        // Boxes with other buttons get Ok without a draw, so they do not advance the random
        // sequence.
        if (buttons != MsgButtons::YesNo) return MsgAnswer::Ok;
        return Pick(10) < 8 ? MsgAnswer::Yes : MsgAnswer::No;
    }
    // Any dialog but the rack dialog counts as cancelled. A refused OK leads to fresh choices, and
    // three refusals in a row end as Cancel.
    bool RunDialog(DialogState& state) override {
        auto* dlg = dynamic_cast<CAddRackDlg*>(&state);
        if (dlg == nullptr) return false;
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (Pick(10) == 0) return false;
            dlg->SelectRack(Pick(10) < 7 ? Pick(8) : Pick(kRackCount));  // favour a few racks
            // The two quarters are drawn independently, so a start of 3 with an end of 1 can come
            // up; OnOk decides whether such a pair is taken.
            dlg->SelectStartQtr(Pick(4));
            dlg->SelectEndQtr(Pick(4));
            dlg->SelectMode(Pick(2) == 0 ? CAddRackDlg::kMonitor : CAddRackDlg::kActive);
            if (dlg->OnOk(*this)) return true;
        }
        return false;
    }
    std::optional<std::string> ChooseOpenFile(const FileChooser&) override { return std::nullopt; }
    std::optional<std::string> ChooseSaveFile(const FileChooser&) override { return std::nullopt; }

  private:
    // Gives 0 to n - 1. n must be positive, as zero would divide by zero.
    int Pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
    std::mt19937& rng_;
};

// Drives a model through random user edits: the rack commands, BT modules defined as the I/O module
// dialog does, manual placements, and the map commands. Each Step returns the name of what it did.
class RandomEditor {
  public:
    RandomEditor(RioModel& model, std::mt19937& rng) : model_(model), rng_(rng), host_(rng) {}

    // The name returned says which command ran, not that it changed the model: the user may have
    // cancelled or answered No. "none" means that no item qualified, or that a manual placement
    // found its entry mapped or its place taken.
    std::string Step() {
        // The number of case labels sets the weight: three of twenty for AddRack (15%), four for
        // DefineBtModule (20%).
        switch (Pick(20)) {
            case 0:
            case 1:
            case 2:
                OnAddRack(model_, host_);
                return "AddRack";
            case 3:
                if (!SelectRack()) return "none";
                OnAddPartialRack(model_, host_);
                return "AddPartialRack";
            case 4:
            case 5:
                if (!SelectPartialRack()) return "none";
                OnResizePartialRack(model_, host_);
                return "ResizePartialRack";
            case 6:
                if (!SelectPartialRack()) return "none";
                OnDeletePartialRack(model_, host_);
                return "DeletePartialRack";
            case 7:
                if (!SelectRack()) return "none";
                OnDeleteRacks(model_, host_);
                return "DeleteRacks";
            case 8:
            case 9:
            case 10:
            case 11:
                return DefineBtModule();
            case 12:
                OnAutoMapAnyUnassigned(model_, host_);
                return "AutoMap";
            case 13:
                // Remapping everything is kept rare: one in four of one case in twenty, or 1 in 80
                // steps. The other draws of this case place by hand.
                if (Pick(4) != 0) return PlaceByHand();
                OnReMapAll(model_, host_);
                return "ReMapAll";
            case 14:
                OnClearAllMappings(model_, host_);
                return "ClearAllMappings";
            case 15:
                if (!SelectBtModule()) return "none";
                OnDeleteBtModule(model_, host_);
                return "DeleteBtModule";
            case 16:
                if (!SelectRack()) return "none";
                OnClearRackMappings(model_, host_);
                return "ClearRackMappings";
            case 17:
                if (!SelectBtModule()) return "none";
                OnClearBtModuleMapping(model_, host_);
                return "ClearBtModuleMapping";
            default:
                return PlaceByHand();
        }
    }

  private:
    int Pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

    // Collects every index below count that passes pred and selects one with equal chance. When
    // none passes, SelItem stays as it was and no number is drawn.
    template <typename Pred>
    bool SelectAny(int count, ItemKind kind, Pred pred) {
        std::vector<int> found;
        for (int k = 0; k < count; ++k)
            if (pred(k)) found.push_back(k);
        // Has to come before the draw, since Pick(0) would divide by zero.
        if (found.empty()) return false;
        model_.SelItem = ItemTag(kind, found[static_cast<size_t>(Pick(static_cast<int>(found.size())))]);
        return true;
    }
    bool SelectRack() {
        return SelectAny(kRackCount, ItemKind::Rack,
                         [&](int r) { return model_.RackGrpMask[static_cast<size_t>(r)] != 0; });
    }
    bool SelectPartialRack() {
        return SelectAny(kRackQtrCount, ItemKind::PartialRack,
                         [&](int q) { return model_.Cfg.RackTbl[static_cast<size_t>(q)] != 0; });
    }
    bool SelectBtModule() {
        return SelectAny(kBtModCount, ItemKind::ModuleSlot,
                         [&](int i) { return model_.BtMod(i).IsDefined(); });
    }

    // A slot of a configured group gets a BT module of random lengths, or becomes discrete.
    std::string DefineBtModule() {
        // A module qualifies when its group's bit is set in its rack's mask; group 3, for example,
        // tests bit 0x08.
        if (!SelectAny(kBtModCount, ItemKind::ModuleSlot, [&](int i) {
                return (model_.RackGrpMask[static_cast<size_t>(BtRack(i))] & (1u << BtGroup(i))) != 0;
            }))
            return "none";
        const int m = TagIndex(model_.SelItem);
        if (Pick(7) == 0) {
            StoreBtModule(model_, m, "", 0, 0);
            return "MakeDiscrete";
        }
        // A third of the draws give 64 outright and the rest spread over 0 to 64, so the full
        // length comes up about 34% of the time and zero about 1%.
        const auto len = [&] { return static_cast<uint8_t>(Pick(3) == 0 ? 64 : Pick(65)); };
        // Only five names, Mod0 to Mod4, so modules often share one.
        StoreBtModule(model_, m, "Mod" + std::to_string(Pick(5)), len(), len());
        return "DefineBtModule";
    }

    // An unmapped entry of a BT module placed by hand at a random free place, as the manual map
    // dialog would, so that first fit meets a fragmented layout.
    std::string PlaceByHand() {
        if (!SelectBtModule()) return "none";
        const int m = TagIndex(model_.SelItem);
        const BtModRec& rec = model_.BtMod(m);
        const bool write = Pick(2) == 0;
        // A reference into the model's table: assigning to e below changes the model itself.
        MapEntry& e = write ? model_.Cfg.BtwMapTbl[static_cast<size_t>(m)]
                            : model_.Cfg.BtrMapTbl[static_cast<size_t>(m)];
        if (e.IsMapped()) return "none";
        const uint8_t words = write ? BtwWords(rec) : BtrWords(rec);
        // Only the read entry of a module in an active group goes to the output area. Write
        // entries, and reads of groups that are not active, go to the input area.
        const bool out = !write && model_.IsBtGroupActive(m);
        const auto block = static_cast<uint8_t>(Pick(kBlockCount));
        // The largest offset is kBlockWords - words, so the run ends inside its block; an entry as
        // long as a block can only start at 0.
        const auto offset = static_cast<uint8_t>(Pick(kBlockWords - words + 1));
        // One try only: a taken place ends the step with nothing changed but the selection.
        if (!(out ? model_.ClxOutIsFree(words, block, offset) : model_.ClxInpIsFree(words, block, offset)))
            return "none";
        // Marks the same area that was checked above. The marks and the table entry must change
        // together, or a later search would see these words as free.
        if (out)
            model_.ClxOutMark(words, block, offset);
        else
            model_.ClxInpMark(words, block, offset);
        e = {block, offset};
        model_.Listener().UpdateModuleLabel(m);
        model_.Listener().UpdateRootLabel();
        model_.MarkModified();
        return "PlaceByHand";
    }

    RioModel& model_;
    std::mt19937& rng_;
    RandomUserHost host_;
};

}  // namespace velt::test
