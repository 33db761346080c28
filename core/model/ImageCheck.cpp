/*
 * Bounds-checks the map entries and BT lengths of an image and returns the first violation as
 * text. Rack entries are checked whenever they are mapped, whatever RackTbl says, while BT entries
 * are checked only for defined records. It reads the configuration alone, so it can run before any
 * masks or occupancy are derived from it.
 */
#include "model/ImageCheck.h"

#include "platform/Format.h"

namespace velt {
namespace {

ErrorText CheckRackEntry(const MapEntry& e, unsigned rack, const char* table) {
    if (!e.IsMapped()) return std::nullopt;
    if (e.Block >= kBlockCount) return Format("ERROR: Rack %u %s Block(%u) > 14", rack, table, e.Block);
    // The last offset that fits is 238, as 238 + 10 = 248.
    if (e.Offset + kRackMapWords > kBlockWords)
        return Format("ERROR: Rack %u %s Offset(%u) + 10 > 248", rack, table, e.Offset);
    return std::nullopt;
}

// The caller passes the length plus 2 as words, at most 66 once its length checks have passed, so
// an entry of full length fits up to offset 182.
ErrorText CheckBtEntry(const MapEntry& e, int i, const char* table, unsigned words) {
    if (!e.IsMapped()) return std::nullopt;
    const unsigned rack = static_cast<unsigned>(BtRack(i));
    const unsigned grp = static_cast<unsigned>(BtGroup(i));
    const unsigned slot = static_cast<unsigned>(BtSlot(i));
    if (e.Block >= kBlockCount)
        return Format("ERROR: BT Module %02o %u %u %s Block(%u) > 14", rack, grp, slot, table, e.Block);
    if (e.Offset + words > static_cast<unsigned>(kBlockWords))
        return Format("ERROR: BT Module %02o %u %u %s Offset(%u) + %u > 248", rack, grp, slot, table,
                      e.Offset, words);
    return std::nullopt;
}

}  // namespace

ErrorText CheckImageBounds(const RioCfg& cfg) {
    for (unsigned r = 0; r < static_cast<unsigned>(kRackCount); ++r) {
        if (auto m = CheckRackEntry(cfg.MonInpMapTbl[r], r, "MonInpMap")) return m;
        if (auto m = CheckRackEntry(cfg.MonOutMapTbl[r], r, "MonOutMap")) return m;
        if (auto m = CheckRackEntry(cfg.ActInpMapTbl[r], r, "ActInpMap")) return m;
    }
    for (int i = 0; i < kBtModCount; ++i) {
        const BtModRec& rec = cfg.BtModTbl[static_cast<size_t>(i)];
        // Leftover entries of an undefined record hold no words and are not checked.
        if (!rec.IsDefined()) continue;
        const unsigned rack = static_cast<unsigned>(BtRack(i));
        const unsigned grp = static_cast<unsigned>(BtGroup(i));
        const unsigned slot = static_cast<unsigned>(BtSlot(i));
        // Both lengths are checked before the entries, whose ranges depend on them.
        if (rec.BtrLen > kMaxBtLen)
            return Format("ERROR: BT Module %02o %u %u BtrLen(%u) > 64", rack, grp, slot, rec.BtrLen);
        if (rec.BtwLen > kMaxBtLen)
            return Format("ERROR: BT Module %02o %u %u BtwLen(%u) > 64", rack, grp, slot, rec.BtwLen);
        if (auto m = CheckBtEntry(cfg.BtwMapTbl[static_cast<size_t>(i)], i, "BtwMap", rec.BtwLen + 2u))
            return m;
        if (auto m = CheckBtEntry(cfg.BtrMapTbl[static_cast<size_t>(i)], i, "BtrMap", rec.BtrLen + 2u))
            return m;
    }
    return std::nullopt;
}

}  // namespace velt
