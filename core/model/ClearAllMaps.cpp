/*
 * Zeroes both occupancy tables along with the five map tables, so no word stays counted for an
 * entry that has lost its address.
 */
#include "model/ClearAllMaps.h"

namespace velt {

void ClearAllMaps(RioModel& model) {
    model.ClxInpUse.fill(0);
    model.ClxOutUse.fill(0);
    const MapEntry unmapped{kUnmapped, kUnmapped};
    model.Cfg.MonInpMapTbl.fill(unmapped);
    model.Cfg.MonOutMapTbl.fill(unmapped);
    model.Cfg.ActInpMapTbl.fill(unmapped);
    model.Cfg.BtrMapTbl.fill(unmapped);
    model.Cfg.BtwMapTbl.fill(unmapped);
    model.MarkModified();
    model.Listener().RebuildTree();
}

}  // namespace velt
