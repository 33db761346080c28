#include "compare/ConfigDiff.h"

#include "model/ImageText.h"
#include "model/ItemTag.h"
#include "model/MapEntries.h"
#include "model/TreeLabels.h"
#include "platform/Format.h"

namespace velt {
namespace {

constexpr const char* kAbsent = "-";

class Differ {
  public:
    Differ(const RioModel& a, const RioModel& b) : a_(a), b_(b) {}

    std::vector<ConfigDifference> Run() {
        Module();
        for (int rack = 0; rack < kRackCount; ++rack) Rack(rack);
        return std::move(out_);
    }

  private:
    void Add(uint32_t tag, std::string subject, std::string a, std::string b) {
        if (a != b) out_.push_back({tag, std::move(subject), std::move(a), std::move(b)});
    }

    void Module() {
        Add(kRootTag, "Module name", '"' + FieldText(a_.Cfg.VeltName) + '"',
            '"' + FieldText(b_.Cfg.VeltName) + '"');
        Add(kRootTag, "Baud", BaudName(a_.Cfg.Baud), BaudName(b_.Cfg.Baud));
        auto flag = [](const RioModel& m) {
            return (m.Cfg.CfgFlags & kClrActInpOnClxPrg) != 0 ? "set" : "clear";
        };
        Add(kRootTag, "ClrActInpOnClxPrg", flag(a_), flag(b_));
    }

    void Rack(int rack) {
        const auto r = static_cast<size_t>(rack);
        const bool inA = a_.RackGrpMask[r] != 0;
        const bool inB = b_.RackGrpMask[r] != 0;
        if (!inA && !inB) return;
        const uint32_t tag = ItemTag(ItemKind::Rack, rack);
        Add(tag, RackName(rack), inA ? "configured" : kAbsent, inB ? "configured" : kAbsent);
        for (int q = rack * 4; q < rack * 4 + 4; ++q) PartialRack(q);
        if (inA && inB) RackEntries(rack);
        for (int slot = rack * 16; slot < rack * 16 + 16; ++slot) BtModule(slot);
    }

    // A partial rack that starts at quarter q on either side.
    void PartialRack(int q) {
        const uint8_t va = a_.Cfg.RackTbl[static_cast<size_t>(q)];
        const uint8_t vb = b_.Cfg.RackTbl[static_cast<size_t>(q)];
        if (va == vb) return;
        const uint32_t tag = ItemTag(ItemKind::PartialRack, q);
        auto kind = [](uint8_t v) { return (v & kRackActive) != 0 ? "active" : "monitored"; };
        if (va != 0 && vb != 0 && (va & kRackLastQtr) == (vb & kRackLastQtr)) {
            Add(tag, PartialRackLabel(a_, q), kind(va), kind(vb));
            return;
        }
        // The shorter one first, so the order does not depend on which side is A.
        const bool aFirst = vb == 0 || (va != 0 && (va & kRackLastQtr) < (vb & kRackLastQtr));
        if (va != 0 && aFirst) Add(tag, PartialRackLabel(a_, q), kind(va), kAbsent);
        if (vb != 0) Add(tag, PartialRackLabel(b_, q), kAbsent, kind(vb));
        if (va != 0 && !aFirst) Add(tag, PartialRackLabel(a_, q), kind(va), kAbsent);
    }

    void BtModule(int slot) {
        const bool slotA = (a_.RackGrpMask[static_cast<size_t>(BtRack(slot))] & (1u << BtGroup(slot))) != 0;
        const bool slotB = (b_.RackGrpMask[static_cast<size_t>(BtRack(slot))] & (1u << BtGroup(slot))) != 0;
        auto describe = [](const RioModel& m, int i, bool configured) -> std::string {
            if (!configured) return kAbsent;
            const BtModRec& rec = m.BtMod(i);
            if (!rec.IsDefined()) return "Discrete";
            return Format("%s BtrLen=%u BtwLen=%u", FieldText(rec.Type).c_str(), rec.BtrLen, rec.BtwLen);
        };
        const std::string a = describe(a_, slot, slotA);
        const std::string b = describe(b_, slot, slotB);
        // A discrete slot of a group that the other side lacks is told by its partial rack's line.
        if ((a == kAbsent && b == "Discrete") || (a == "Discrete" && b == kAbsent)) return;
        const uint32_t tag = ItemTag(ItemKind::ModuleSlot, slot);
        Add(tag, SlotName(slot), a, b);
        if (a_.BtMod(slot).IsDefined() && b_.BtMod(slot).IsDefined()) BtEntries(slot);
    }

    // The entries of a rack configured on both sides, by kind in label order; an entry that one side
    // does not have (MonInp of a rack without monitored groups) is "-".
    void RackEntries(int rack) {
        std::vector<ItemEntry> ea;
        std::vector<ItemEntry> eb;
        AppendRackEntries(a_, rack, ea);
        AppendRackEntries(b_, rack, eb);
        auto find = [](const std::vector<ItemEntry>& list, EntryKind kind) -> std::string {
            for (const ItemEntry& e : list)
                if (e.Kind == kind) return EntryAddress(e.Kind, e.Entry);
            return kAbsent;
        };
        for (EntryKind kind : {EntryKind::MonOut, EntryKind::MonInp, EntryKind::ActInp})
            Add(ItemTag(ItemKind::Rack, rack), RackName(rack), find(ea, kind), find(eb, kind));
    }

    // The write and the read entry of a BT module defined on both sides, by their address text, which
    // names the side too: a read entry whose group changed from monitored to active differs.
    void BtEntries(int slot) {
        std::vector<ItemEntry> ea;
        std::vector<ItemEntry> eb;
        AppendBtEntries(a_, slot, ea);
        AppendBtEntries(b_, slot, eb);
        for (size_t k = 0; k < ea.size() && k < eb.size(); ++k)
            Add(ItemTag(ItemKind::ModuleSlot, slot), SlotName(slot), EntryAddress(ea[k].Kind, ea[k].Entry),
                EntryAddress(eb[k].Kind, eb[k].Entry));
    }

    const RioModel& a_;
    const RioModel& b_;
    std::vector<ConfigDifference> out_;
};

}  // namespace

std::vector<ConfigDifference> DiffConfigs(const RioModel& a, const RioModel& b) {
    return Differ(a, b).Run();
}

}  // namespace velt
