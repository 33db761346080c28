/*
 * Turns the tag in SelItem into a table index, or into nothing when the item is of another kind,
 * out of range or no longer configured. Each function checks kind and range before it reads a
 * table, and that order must stay.
 */
#include "commands/Selection.h"

#include "model/ItemTag.h"

namespace velt {

std::optional<int> SelectedRack(const RioModel& model) {
    const int r = TagIndex(model.SelItem);
    if (TagKind(model.SelItem) != ItemKind::Rack || r >= kRackCount) return std::nullopt;
    if (model.RackGrpMask[static_cast<size_t>(r)] == 0) return std::nullopt;
    return r;
}

std::optional<int> SelectedPartialRack(const RioModel& model) {
    const int q = TagIndex(model.SelItem);
    if (TagKind(model.SelItem) != ItemKind::PartialRack || q >= kRackQtrCount) return std::nullopt;
    // A zero entry means that no partial rack starts at this quarter, even if another run covers
    // it.
    if (model.Cfg.RackTbl[static_cast<size_t>(q)] == 0) return std::nullopt;
    return q;
}

std::optional<int> SelectedBtModule(const RioModel& model) {
    const int i = TagIndex(model.SelItem);
    if (TagKind(model.SelItem) != ItemKind::ModuleSlot || i >= kBtModCount) return std::nullopt;
    if (!model.BtMod(i).IsDefined()) return std::nullopt;
    return i;
}

std::optional<int> SelectedModuleSlot(const RioModel& model) {
    const int i = TagIndex(model.SelItem);
    if (TagKind(model.SelItem) != ItemKind::ModuleSlot || i >= kBtModCount) return std::nullopt;
    // Tests the group's bit instead of the module record, so a discrete slot passes too.
    if ((model.RackGrpMask[static_cast<size_t>(BtRack(i))] & (1u << BtGroup(i))) == 0) return std::nullopt;
    return i;
}

}  // namespace velt
