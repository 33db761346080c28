/*
 * Lists the map entries that the configuration calls for and renders their names and addresses.
 * ListItemEntries goes rack by rack, first the rack's own entries and then those of its 16 BT
 * positions. The group masks and the BT records decide what is listed, not whether an address is
 * set.
 */
#include "model/MapEntries.h"

#include "model/ItemTag.h"
#include "platform/Format.h"

namespace velt {

const char* EntryKindName(EntryKind kind) {
    switch (kind) {
        case EntryKind::MonOut:
            return "MonOut";
        case EntryKind::MonInp:
            return "MonInp";
        case EntryKind::ActInp:
            return "ActInp";
        case EntryKind::MonBtw:
            return "MonBTW";
        case EntryKind::MonBtr:
            return "MonBTR";
        case EntryKind::ActBtr:
            return "ActBTR";
    }
    // Reached only by a value outside the enum.
    return "";
}

bool IsOutputEntry(EntryKind kind) {
    return kind == EntryKind::ActInp || kind == EntryKind::ActBtr;
}

std::string EntryAddress(EntryKind kind, const MapEntry& entry) {
    const char side = IsOutputEntry(kind) ? 'O' : 'I';
    // An unmapped entry may still hold an old offset, so neither number is shown.
    if (!entry.IsMapped()) return Format("%s:%cx.Data[xxx]", EntryKindName(kind), side);
    return Format("%s:%c%u.Data[%3u]", EntryKindName(kind), side, entry.Block, entry.Offset);
}

std::string RackName(int rack) {
    // Rack numbers are printed in octal: rack 10 reads "Rack 12".
    return Format("Rack %02o", static_cast<unsigned>(rack));
}

std::string SlotName(int btModIdx) {
    return Format("R%02o_G%u_S%u", static_cast<unsigned>(BtRack(btModIdx)),
                  static_cast<unsigned>(BtGroup(btModIdx)), static_cast<unsigned>(BtSlot(btModIdx)));
}

void AppendRackEntries(const RioModel& model, int rack, std::vector<ItemEntry>& out) {
    const auto r = static_cast<size_t>(rack);
    if (model.RackGrpMask[r] == 0) return;
    const uint32_t tag = ItemTag(ItemKind::Rack, rack);
    const auto words = static_cast<uint8_t>(kRackMapWords);
    out.push_back({tag, EntryKind::MonOut, model.Cfg.MonOutMapTbl[r], words});
    // Differing masks mean some configured group is not active: 0x0F against 0x03 leaves groups 2
    // and 3 monitored.
    if (model.RackGrpMask[r] != model.RackActMask[r])
        out.push_back({tag, EntryKind::MonInp, model.Cfg.MonInpMapTbl[r], words});
    if (model.RackActMask[r] != 0) out.push_back({tag, EntryKind::ActInp, model.Cfg.ActInpMapTbl[r], words});
}

void AppendBtEntries(const RioModel& model, int btModIdx, std::vector<ItemEntry>& out) {
    const BtModRec& rec = model.BtMod(btModIdx);
    if (!rec.IsDefined()) return;
    const auto i = static_cast<size_t>(btModIdx);
    const uint32_t tag = ItemTag(ItemKind::ModuleSlot, btModIdx);
    out.push_back({tag, EntryKind::MonBtw, model.Cfg.BtwMapTbl[i], BtwWords(rec)});
    // One BTR table serves both modes, so the kind, and with it the side, comes from the group's
    // mode at the time of the call.
    out.push_back({tag, model.IsBtGroupActive(btModIdx) ? EntryKind::ActBtr : EntryKind::MonBtr,
                   model.Cfg.BtrMapTbl[i], BtrWords(rec)});
}

std::vector<ItemEntry> ListItemEntries(const RioModel& model) {
    std::vector<ItemEntry> entries;
    for (int rack = 0; rack < kRackCount; ++rack) {
        AppendRackEntries(model, rack, entries);
        for (int m = rack * 16; m < rack * 16 + 16; ++m) AppendBtEntries(model, m, entries);
    }
    return entries;
}

}  // namespace velt
