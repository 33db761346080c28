/*
 * Maps the selected tree item to the context popup and double-click action that fit it. The
 * functions decode the kind and index packed in SelItem and only read the model, so a caller can
 * ask at any time. A module slot's popup also depends on whether a BT module is defined there.
 */
#include "commands/ItemActions.h"

#include "model/ItemTag.h"

namespace velt {

ItemPopup PopupForSelection(const RioModel& model) {
    const int index = TagIndex(model.SelItem);
    switch (TagKind(model.SelItem)) {
        case ItemKind::Root:
            return ItemPopup::Root;
        case ItemKind::Rack:
            return ItemPopup::Rack;
        case ItemKind::PartialRack:
            return ItemPopup::RackMg;
        case ItemKind::ModuleSlot:
            if (index >= kBtModCount) return ItemPopup::None;
            return model.BtMod(index).IsDefined() ? ItemPopup::ModuleBT : ItemPopup::ModuleDisc;
    }
    return ItemPopup::None;
}

bool CanAddPartialRack(const RioModel& model) {
    if (TagKind(model.SelItem) != ItemKind::Rack) return false;
    const int rack = TagIndex(model.SelItem);
    // The mask has one bit per I/O group, so 0xFF means that all eight are taken. The range test
    // comes first because it guards the table index.
    return rack < kRackCount && model.RackGrpMask[static_cast<size_t>(rack)] != 0xFF;
}

ItemDoubleClick DoubleClickForSelection(const RioModel& model) {
    switch (TagKind(model.SelItem)) {
        case ItemKind::Root:
            return ItemDoubleClick::ModuleProperties;
        case ItemKind::PartialRack:
            return ItemDoubleClick::ResizePartialRack;
        case ItemKind::ModuleSlot:
            return ItemDoubleClick::IoModuleProperties;
        default:
            return ItemDoubleClick::None;
    }
}

}  // namespace velt
