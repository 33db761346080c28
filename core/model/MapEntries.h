#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/RioModel.h"

namespace velt {

// The six kinds of map entry, named as the tree labels name them.
enum class EntryKind : uint8_t { MonOut, MonInp, ActInp, MonBtw, MonBtr, ActBtr };

// "MonOut", "MonInp", "ActInp", "MonBTW", "MonBTR", "ActBTR".
const char* EntryKindName(EntryKind kind);
// Whether the entry's words lie in the output blocks (ClxOutUse) rather than the input blocks.
bool IsOutputEntry(EntryKind kind);

// The address as the tree labels show it: "MonOut:I2.Data[  5]", or "MonOut:Ix.Data[xxx]" unmapped.
std::string EntryAddress(EntryKind kind, const MapEntry& entry);

// "Rack 05" and "R05_G2_S1": how the labels name a rack and a module slot.
std::string RackName(int rack);
std::string SlotName(int btModIdx);

// One map entry that an item of the tree carries, mapped or not.
struct ItemEntry {
    uint32_t Tag;  // ItemTag of the rack or module slot
    EntryKind Kind;
    MapEntry Entry;
    uint8_t Words;  // 10 for a rack entry, the length + 2 for a BT entry
};

// The entries of every item, in tree order: for each configured rack MonOut, then MonInp when it has
// monitored groups and ActInp when it has active groups; then, for each defined BT module of the rack,
// MonBTW and MonBTR or ActBTR by the side of its group.
std::vector<ItemEntry> ListItemEntries(const RioModel& model);

// The entries of one rack or one BT module, as above.
void AppendRackEntries(const RioModel& model, int rack, std::vector<ItemEntry>& out);
void AppendBtEntries(const RioModel& model, int btModIdx, std::vector<ItemEntry>& out);

}  // namespace velt
