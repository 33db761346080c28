#include "model/BtModuleEditing.h"

#include <cstring>

namespace velt {

void StoreBtModRec(RioModel& model, int btModIdx, const BtModRec& work) {
    BtModRec& stored = model.BtMod(btModIdx);
    if (std::memcmp(&work, &stored, sizeof work) == 0) return;
    const auto i = static_cast<size_t>(btModIdx);
    const bool active = model.IsBtGroupActive(btModIdx);
    // Only a defined module's entries hold words; an undefined record's leftovers (an image from the
    // module may carry them) are unmapped, so they never start to count without their words marked.
    const bool holdsWords = stored.IsDefined();
    const bool discrete = work.Flags == 0;

    MapEntry& btw = model.Cfg.BtwMapTbl[i];
    if ((!holdsWords || discrete || work.BtwLen != stored.BtwLen) && btw.IsMapped()) {
        if (holdsWords) model.ClxInpUnmark(BtwWords(stored), btw.Block, btw.Offset);
        btw.Block = kUnmapped;
    }
    MapEntry& btr = model.Cfg.BtrMapTbl[i];
    if ((!holdsWords || discrete || work.BtrLen != stored.BtrLen) && btr.IsMapped()) {
        if (holdsWords && active) model.ClxOutUnmark(BtrWords(stored), btr.Block, btr.Offset);
        if (holdsWords && !active) model.ClxInpUnmark(BtrWords(stored), btr.Block, btr.Offset);
        btr.Block = kUnmapped;
    }
    stored = work;
    // Active is set in an active group, also on a slot made discrete. It is cleared elsewhere: a record
    // may carry a stale Active from a partial rack deleted while the slot was discrete.
    if (active)
        stored.Flags |= kBtActive;
    else
        stored.Flags &= ~kBtActive;
}

}  // namespace velt
