#pragma once

#include <cstring>

#include "model/RioModel.h"

namespace velt::test {

// Whether two models hold the same configuration: image, derived masks and occupancy.
inline bool SameConfiguration(const RioModel& a, const RioModel& b) {
    return std::memcmp(&a.Cfg, &b.Cfg, sizeof a.Cfg) == 0 && a.RackGrpMask == b.RackGrpMask &&
           a.QtrGrpMask == b.QtrGrpMask && a.RackActMask == b.RackActMask && a.QtrActMask == b.QtrActMask &&
           a.ClxInpUse == b.ClxInpUse && a.ClxOutUse == b.ClxOutUse;
}

}  // namespace velt::test
