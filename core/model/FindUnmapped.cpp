/*
 * Walks the racks and then the BT positions and words a message for the first required entry
 * without an address. The group masks decide which rack entries are required; a defined BT record
 * requires both of its entries.
 */
#include "model/FindUnmapped.h"

#include "platform/Format.h"

namespace velt {

ErrorText FindUnmapped(const RioModel& model) {
    const RioCfg& cfg = model.Cfg;
    for (unsigned r = 0; r < static_cast<unsigned>(kRackCount); ++r) {
        const uint8_t grp = model.RackGrpMask[r];
        const uint8_t act = model.RackActMask[r];
        if (grp != 0 && !cfg.MonOutMapTbl[r].IsMapped()) return Format("Rack %02o Output Not Mapped", r);
        // Differing masks mean a monitored group exists; a rack whose groups are all active needs
        // no monitored input.
        if (grp != 0 && grp != act && !cfg.MonInpMapTbl[r].IsMapped())
            return Format("Rack %02o Monitored Input Not Mapped", r);
        if (act != 0 && !cfg.ActInpMapTbl[r].IsMapped())
            return Format("Rack %02o Active Input Not Mapped", r);
    }
    for (int i = 0; i < kBtModCount; ++i) {
        if (!model.BtMod(i).IsDefined()) continue;
        const auto rack = static_cast<unsigned>(BtRack(i));
        const auto grp = static_cast<unsigned>(BtGroup(i));
        const auto slot = static_cast<unsigned>(BtSlot(i));
        if (!cfg.BtwMapTbl[static_cast<size_t>(i)].IsMapped())
            return Format("BTW Data %02o %u %u Not Mapped", rack, grp, slot);
        if (!cfg.BtrMapTbl[static_cast<size_t>(i)].IsMapped()) {
            // The same BTR entry serves both modes, so the group's mode only selects the wording.
            return model.IsBtGroupActive(i)
                       ? Format("Active BTR Data %02o %u %u Not Mapped", rack, grp, slot)
                       : Format("Monitored BTR Data %02o %u %u Not Mapped", rack, grp, slot);
        }
    }
    return std::nullopt;
}

}  // namespace velt
