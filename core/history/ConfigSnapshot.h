#pragma once

#include <array>
#include <cstdint>

#include "model/RioModel.h"

namespace velt {

// The part of the model that the user edits: the image, the tables derived from it and the occupancy.
// What the model read from the module (GlobalDiag, BtDiagTbl, HeardRackTbl), the tree's selection
// (SelItem) and the listener are not part of it: undoing an edit must not bring back an older
// diagnostic read or move the selection.
struct ConfigSnapshot {
    RioCfg Cfg;
    std::array<uint8_t, kRackCount> RackGrpMask;
    std::array<uint8_t, kRackQtrCount> QtrGrpMask;
    std::array<uint8_t, kRackCount> RackActMask;
    std::array<uint8_t, kRackQtrCount> QtrActMask;
    ClxUseTable ClxInpUse;
    ClxUseTable ClxOutUse;

    static ConfigSnapshot Of(const RioModel& model);
    // Puts the snapshot into the model; the model keeps its listener, selection and module tables, and
    // its block summaries are recomputed.
    void ApplyTo(RioModel& model) const;

    // Whether the model holds exactly this configuration.
    [[nodiscard]] bool Matches(const RioModel& model) const;
};

}  // namespace velt
