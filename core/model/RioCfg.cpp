/*
 * Seals and checks the configuration image by making its word sum wrap to zero.
 */
#include "model/RioCfg.h"

#include "platform/LittleEndian.h"

namespace velt {

uint32_t ImageWordSum(const RioCfg& cfg) {
    return WordSum(ImageBytes(cfg));
}

void ApplyCheckSum(RioCfg& cfg) {
    cfg.CheckPattern = kCheckPatternValue;
    // The sum covers this field too, so it is zeroed first.
    cfg.CheckSum = 0;
    cfg.CheckSum = 0u - ImageWordSum(cfg);
}

bool HasValidCheckSum(const RioCfg& cfg) {
    return cfg.CheckPattern == kCheckPatternValue && ImageWordSum(cfg) == 0;
}

}  // namespace velt
