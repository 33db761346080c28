/*
 * Adds and removes partial racks and releases their scheduled words, keeping RackTbl, the four
 * group masks, the map entries and the occupancy tables in step. Deletion runs in a fixed order:
 * BT modules are unmapped while the masks still give their group's mode, then the masks are
 * cleared, and the remaining masks tell which rack entries have lost their use.
 */
#include "model/RackEditing.h"

namespace velt {
namespace {

// Frees a rack entry's ten words, when it is mapped, and marks it unmapped by its block byte.
void UnmapRackEntry(RioModel& model, MapEntry& e, bool outputSide) {
    if (!e.IsMapped()) return;
    if (outputSide)
        model.ClxOutUnmark(kRackMapWords, e.Block, e.Offset);
    else
        model.ClxInpUnmark(kRackMapWords, e.Block, e.Offset);
    e.Block = kUnmapped;
}

// The entry of a rack kind that no longer exists is reset in both bytes.
void ReleaseRackEntry(RioModel& model, MapEntry& e, bool outputSide) {
    UnmapRackEntry(model, e, outputSide);
    e = MapEntry{kUnmapped, kUnmapped};
}

}  // namespace

ErrorText AddRack(RioModel& model, int rack, int startQtr, int endQtr, bool active) {
    const auto r = static_cast<size_t>(rack);
    const uint8_t m = QuarterMask(startQtr, endQtr);
    // A refused add returns before anything is changed, the modified flag included.
    if ((m & model.RackGrpMask[r]) != 0) return std::string("AddRack: Rack Overlaps existing Rack");
    model.MarkModified();
    const size_t q = r * 4 + static_cast<size_t>(startQtr);
    model.Cfg.RackTbl[q] =
        static_cast<uint8_t>(kRackStart | static_cast<unsigned>(endQtr) | (active ? kRackActive : 0));
    model.QtrGrpMask[q] |= m;
    model.RackGrpMask[r] |= m;
    if (active) {
        model.QtrActMask[q] |= m;
        model.RackActMask[r] |= m;
    }
    return std::nullopt;
}

void UnmapBtModule(RioModel& model, int btModIdx) {
    const auto i = static_cast<size_t>(btModIdx);
    const BtModRec& rec = model.BtMod(btModIdx);
    // Only a defined module's entries hold words; an undefined record's leftovers (an image from the
    // module may carry them) are dropped without touching words that other entries own.
    const bool holdsWords = rec.IsDefined();
    MapEntry& btw = model.Cfg.BtwMapTbl[i];
    if (btw.IsMapped()) {
        if (holdsWords) model.ClxInpUnmark(BtwWords(rec), btw.Block, btw.Offset);
        btw.Block = kUnmapped;
    }
    MapEntry& btr = model.Cfg.BtrMapTbl[i];
    if (btr.IsMapped()) {
        // The side must match the one the words were marked on, which follows the group's mode; so
        // this has to run before that mode changes.
        if (holdsWords && model.IsBtGroupActive(btModIdx))
            model.ClxOutUnmark(BtrWords(rec), btr.Block, btr.Offset);
        if (holdsWords && !model.IsBtGroupActive(btModIdx))
            model.ClxInpUnmark(BtrWords(rec), btr.Block, btr.Offset);
        btr.Block = kUnmapped;
    }
}

// Only the block bytes are reset; the masks stay, so the rack still needs its entries.
void ClearRackMappings(RioModel& model, int rack) {
    const auto r = static_cast<size_t>(rack);
    UnmapRackEntry(model, model.Cfg.MonOutMapTbl[r], false);
    UnmapRackEntry(model, model.Cfg.MonInpMapTbl[r], false);
    UnmapRackEntry(model, model.Cfg.ActInpMapTbl[r], true);
}

void ClearPartialRackMasks(RioModel& model, int rackQtrIdx) {
    const auto q = static_cast<size_t>(rackQtrIdx);
    const auto r = static_cast<size_t>(rackQtrIdx / 4);
    // The rack masks lose this partial rack's bits while the quarter masks still hold them;
    // neighbours in the rack keep theirs, as 0xFF without 0x3C leaves 0xC3.
    model.RackGrpMask[r] = static_cast<uint8_t>(model.RackGrpMask[r] & ~model.QtrGrpMask[q]);
    model.RackActMask[r] = static_cast<uint8_t>(model.RackActMask[r] & ~model.QtrActMask[q]);
    model.Cfg.RackTbl[q] = 0;
    model.QtrGrpMask[q] = 0;
    model.QtrActMask[q] = 0;
    model.Listener().DeletePartialRackItem(rackQtrIdx);
}

void DeletePartialRack(RioModel& model, int rackQtrIdx) {
    const int r = rackQtrIdx / 4;
    // Read now, because ClearPartialRackMasks zeroes this byte.
    const int e = model.Cfg.RackTbl[static_cast<size_t>(rackQtrIdx)] & kRackLastQtr;
    model.MarkModified();
    // Each quarter has four BT positions: for rackQtrIdx 5 with last quarter 2, r is 1 and the
    // loop runs from 20 to 27.
    for (int i = rackQtrIdx * 4; i <= (r * 4 + e) * 4 + 3; ++i) {
        if (!model.BtMod(i).IsDefined()) continue;
        UnmapBtModule(model, i);
        model.Listener().DeleteModuleItem(i);
        // Cleared after the unmapping, which still needs the record to find the words.
        model.BtMod(i).Flags = 0;
    }
    ClearPartialRackMasks(model, rackQtrIdx);

    const auto rr = static_cast<size_t>(r);
    if (model.RackActMask[rr] == 0) ReleaseRackEntry(model, model.Cfg.ActInpMapTbl[rr], true);
    // Equal masks mean no monitored group remains; when both are 0, all three rack entries are
    // released.
    if (model.RackGrpMask[rr] == model.RackActMask[rr])
        ReleaseRackEntry(model, model.Cfg.MonInpMapTbl[rr], false);
    if (model.RackGrpMask[rr] == 0) {
        ReleaseRackEntry(model, model.Cfg.MonOutMapTbl[rr], false);
        model.Listener().DeleteRackItem(r);
    } else {
        model.Listener().UpdateRackLabel(r);
    }
    model.Listener().UpdateRootLabel();
}

}  // namespace velt
