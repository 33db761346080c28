#include "history/ConfigSnapshot.h"

#include <cstring>

namespace velt {

ConfigSnapshot ConfigSnapshot::Of(const RioModel& model) {
    return ConfigSnapshot{model.Cfg,        model.RackGrpMask, model.QtrGrpMask, model.RackActMask,
                          model.QtrActMask, model.ClxInpUse,   model.ClxOutUse};
}

void ConfigSnapshot::ApplyTo(RioModel& model) const {
    model.Cfg = Cfg;
    model.RackGrpMask = RackGrpMask;
    model.QtrGrpMask = QtrGrpMask;
    model.RackActMask = RackActMask;
    model.QtrActMask = QtrActMask;
    model.ClxInpUse = ClxInpUse;
    model.ClxOutUse = ClxOutUse;
    model.RecomputeClxSummaries();
}

bool ConfigSnapshot::Matches(const RioModel& model) const {
    // The image has no padding (its layout is fixed byte for byte), so its bytes compare as a whole.
    return std::memcmp(&Cfg, &model.Cfg, sizeof Cfg) == 0 && RackGrpMask == model.RackGrpMask &&
           QtrGrpMask == model.QtrGrpMask && RackActMask == model.RackActMask &&
           QtrActMask == model.QtrActMask && ClxInpUse == model.ClxInpUse && ClxOutUse == model.ClxOutUse;
}

}  // namespace velt
