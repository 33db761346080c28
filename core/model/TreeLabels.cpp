/*
 * Turns the configuration model into the text, icon index and nesting level of each line of the
 * network tree. ListTree walks RackTbl in quarter order and calls the label and icon functions for
 * the items it emits; these only read the model. They combine the image with the group masks and
 * occupancy tables, so those must match the image, as they do after BuildRioConfig succeeds.
 * Indexes are not range-checked here.
 */
#include "model/TreeLabels.h"

#include <cstring>

#include "model/FieldText.h"
#include "platform/Format.h"

namespace velt {
namespace {

// "I2.Data[  5]" or "Ix.Data[xxx]", behind the caller's prefix.
std::string MapText(const char* prefix, char side, const MapEntry& e) {
    if (!e.IsMapped()) return Format("%s%cx.Data[xxx]", prefix, side);
    return Format("%s%c%u.Data[%3u]", prefix, side, e.Block, e.Offset);
}

}  // namespace

std::string RootLabel(const RioModel& model) {
    // Indexed by the low two bits of Baud, which keeps the lookup inside the four texts.
    static constexpr const char* kBaudTexts[] = {" 57k", "115k", "230k", "Auto"};
    // Highest used block plus one: block 2 gives InpTags:3, and an empty table still gives 1.
    // Scanning the table here avoids depending on RecomputeClxSummaries having run.
    const std::string inpTags = Format("InpTags:%u", ClxHighBlock(model.ClxInpUse) + 1u);
    const std::string outTags = Format("OutTags:%u", ClxHighBlock(model.ClxOutUse) + 1u);
    return Format("RIO Config - [%s] - %s Baud - %s %s", FieldText(model.Cfg.VeltName).c_str(),
                  kBaudTexts[model.Cfg.Baud & 3u], inpTags.c_str(), outTags.c_str());
}

std::string RackLabel(const RioModel& model, int rack) {
    const auto r = static_cast<size_t>(rack);
    const std::string out = MapText("MonOut:", 'I', model.Cfg.MonOutMapTbl[r]);
    // The masks differ when some partial rack is not active. With groups 0xFF and active 0x0F the
    // rack has both kinds, so both addresses are shown.
    const std::string monInp = model.RackGrpMask[r] == model.RackActMask[r]
                                   ? ""
                                   : MapText(" - MonInp:", 'I', model.Cfg.MonInpMapTbl[r]);
    const std::string actInp =
        model.RackActMask[r] == 0 ? "" : MapText(" - ActInp:", 'O', model.Cfg.ActInpMapTbl[r]);
    return Format("Rack %02o - %s%s%s", static_cast<unsigned>(rack), out.c_str(), monInp.c_str(),
                  actInp.c_str());
}

std::string PartialRackLabel(const RioModel& model, int rackQtrIdx) {
    // The index must be the quarter where the partial rack starts. Index 5 with last quarter 2
    // reads "Rack 01 I/O Grp 2->5".
    const unsigned last = model.Cfg.RackTbl[static_cast<size_t>(rackQtrIdx)] & kRackLastQtr;
    return Format("Rack %02o I/O Grp %u->%u", static_cast<unsigned>(rackQtrIdx / 4),
                  static_cast<unsigned>(rackQtrIdx % 4) * 2, last * 2 + 1);
}

std::string ModuleSlotLabel(const RioModel& model, int btModIdx) {
    const auto rack = static_cast<unsigned>(BtRack(btModIdx));
    const auto grp = static_cast<unsigned>(BtGroup(btModIdx));
    const auto slot = static_cast<unsigned>(BtSlot(btModIdx));
    const BtModRec& rec = model.BtMod(btModIdx);
    if (!rec.IsDefined()) return Format("R%02o_G%u_S%u: Discrete", rack, grp, slot);
    const auto i = static_cast<size_t>(btModIdx);
    const std::string write = MapText("MonBTW:", 'I', model.Cfg.BtwMapTbl[i]);
    // BTR words of an active group lie on the output side, otherwise on the input side, the same
    // choice BuildRioConfig makes when marking them.
    const std::string read = model.IsBtGroupActive(btModIdx)
                                 ? MapText("ActBTR:", 'O', model.Cfg.BtrMapTbl[i])
                                 : MapText("MonBTR:", 'I', model.Cfg.BtrMapTbl[i]);
    return Format("R%02o_G%u_S%u: %s - %s - %s", rack, grp, slot, FieldText(rec.Type).c_str(), write.c_str(),
                  read.c_str());
}

int PartialRackIcon(uint8_t qtrGrpMask) {
    // Each quarter owns two mask bits, so 0x3C is quarters 1 to 2. Quarter 0 alone (0x03) takes
    // the default, as does any mask not listed.
    switch (qtrGrpMask) {
        case 0x0C:
            return 2;
        case 0x0F:
            return 3;
        case 0x30:
            return 4;
        case 0x3C:
            return 5;
        case 0x3F:
            return 6;
        case 0xC0:
            return 7;
        case 0xF0:
            return 8;
        case 0xFC:
            return 9;
        case 0xFF:
            return 10;
        default:
            return 1;
    }
}

int RackIconIndex(const RioModel& model, int rack) {
    // One active partial rack is enough, even if the others are monitored.
    return model.RackActMask[static_cast<size_t>(rack)] != 0 ? kIconActiveRack : kIconMonitoredRack;
}

int PartialRackIconIndex(const RioModel& model, int rackQtrIdx) {
    const auto q = static_cast<size_t>(rackQtrIdx);
    // QtrActMask is filled only at the starting quarter. An active 0x3C gives 5 + 13 = 18.
    return PartialRackIcon(model.QtrGrpMask[q]) +
           (model.QtrActMask[q] != 0 ? kActivePartialRackIconShift : 0);
}

int ModuleSlotIconIndex(const RioModel& model, int btModIdx) {
    return model.BtMod(btModIdx).IsDefined() ? kIconBtSlot : kIconDiscreteSlot;
}

int FirstSlotOfPartialRack(int rackQtrIdx) {
    return rackQtrIdx * 4;
}

int LastSlotOfPartialRack(const RioModel& model, int rackQtrIdx) {
    const int rack = rackQtrIdx / 4;
    const int last = model.Cfg.RackTbl[static_cast<size_t>(rackQtrIdx)] & kRackLastQtr;
    // Four slots per quarter, last one included: index 5 ending at quarter 2 gives (4 + 2) * 4 + 3
    // = 27, so its slots run from 20 to 27.
    return (rack * 4 + last) * 4 + 3;
}

std::vector<TreeItem> ListTree(const RioModel& model) {
    std::vector<TreeItem> items;
    items.push_back({kRootTag, 0, RootLabel(model), kIconRoot});
    int lastRack = -1;
    for (int q = 0; q < kRackQtrCount; ++q) {
        // Zero marks a quarter that is unused or covered by an earlier partial rack; a rack with
        // only zeros gets no item.
        if (model.Cfg.RackTbl[static_cast<size_t>(q)] == 0) continue;
        const int rack = q / 4;
        // Quarters come in rack order, so a changed rack number means its first partial rack, and
        // the rack item is added once, ahead of its children.
        if (rack != lastRack) {
            items.push_back(
                {ItemTag(ItemKind::Rack, rack), 1, RackLabel(model, rack), RackIconIndex(model, rack)});
            lastRack = rack;
        }
        items.push_back({ItemTag(ItemKind::PartialRack, q), 2, PartialRackLabel(model, q),
                         PartialRackIconIndex(model, q)});
        for (int m = FirstSlotOfPartialRack(q); m <= LastSlotOfPartialRack(model, q); ++m)
            items.push_back({ItemTag(ItemKind::ModuleSlot, m), 3, ModuleSlotLabel(model, m),
                             ModuleSlotIconIndex(model, m)});
    }
    return items;
}

}  // namespace velt
