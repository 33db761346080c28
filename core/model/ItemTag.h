#pragma once

#include <cstdint>

namespace velt {

// The kind of a tree item, kept in the top byte of its ItemTag.
enum class ItemKind : uint8_t { Root = 1, Rack = 2, PartialRack = 3, ModuleSlot = 4 };

// The 32-bit identity of a tree item: its kind in bits 31-24 and, below, the rack number (rack), the
// RackQtrIdx of the first quarter (partial rack) or the BtModIdx (module slot).
constexpr uint32_t ItemTag(ItemKind kind, int index = 0) {
    const uint32_t low = kind == ItemKind::ModuleSlot ? 0xFFFu : (kind == ItemKind::Root ? 0u : 0xFFu);
    return (static_cast<uint32_t>(kind) << 24) | (static_cast<uint32_t>(index) & low);
}

inline constexpr uint32_t kRootTag = ItemTag(ItemKind::Root);

constexpr ItemKind TagKind(uint32_t tag) {
    return static_cast<ItemKind>(tag >> 24);
}

// The rack, RackQtrIdx or BtModIdx that a tag names (0 for the root).
constexpr int TagIndex(uint32_t tag) {
    switch (TagKind(tag)) {
        case ItemKind::ModuleSlot:
            return static_cast<int>(tag & 0xFFFu);
        case ItemKind::Rack:
        case ItemKind::PartialRack:
            return static_cast<int>(tag & 0xFFu);
        default:
            return 0;
    }
}

}  // namespace velt
