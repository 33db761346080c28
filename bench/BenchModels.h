#pragma once

#include <random>

#include "model/RackEditing.h"
#include "model/RioModel.h"

namespace velt::bench {

// The largest configuration: 63 full monitored racks and a BT module of 64 read and 64 write words at
// every one of the 1008 positions, nothing mapped. Most of its entries cannot fit the scheduled blocks.
inline RioModel LargestModel() {
    RioModel model;
    for (int r = 0; r < kRackCount; ++r) (void)AddRack(model, r, 0, 3, false);
    for (int i = 0; i < kBtModCount; ++i) {
        BtModRec& rec = model.BtMod(i);
        rec.Type = {'B', 'T', '-', 'M', 'o', 'd', 'u', 'l', 'e'};
        rec.BtrLen = kMaxBtLen;
        rec.BtwLen = kMaxBtLen;
        rec.Flags = kBtDefined;
    }
    return model;
}

// A typical plant: 16 full racks (every fourth one active) with 64 BT modules of 4 to 20 words,
// four per rack, nothing mapped.
inline RioModel TypicalModel() {
    RioModel model;
    std::mt19937 rng(16);
    for (int r = 0; r < 16; ++r) {
        const bool active = r % 4 == 3;
        (void)AddRack(model, r, 0, 3, active);
        for (int k = 0; k < 4; ++k) {
            BtModRec& rec = model.BtMod(BtModIndex(r, 2 * k, k % 2));
            rec.BtrLen = static_cast<uint8_t>(4 + rng() % 17);
            rec.BtwLen = static_cast<uint8_t>(4 + rng() % 17);
            rec.Flags = kBtDefined | (active ? kBtActive : 0u);
        }
    }
    return model;
}

}  // namespace velt::bench
