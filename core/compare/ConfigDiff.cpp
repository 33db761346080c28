#include "compare/ConfigDiff.h"

#include <array>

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
        auto baud = [](const RioModel& m) {
            std::string text = BaudLabel(m.Cfg.Baud);
            return text.starts_with(' ') ? text.substr(1) : text;
        };
        Add(kRootTag, "Baud", baud(a_), baud(b_));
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
        if (inA && inB)
            Entries(RackName(rack), [rack](const RioModel& m, std::vector<ItemEntry>& out) {
                AppendRackEntries(m, rack, out);
            });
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
        if (a_.BtMod(slot).IsDefined() && b_.BtMod(slot).IsDefined())
            Entries(SlotName(slot), [slot](const RioModel& m, std::vector<ItemEntry>& out) {
                AppendBtEntries(m, slot, out);
            });
    }

    // The map entries of one item present on both sides, compared entry by entry by their address text
    // (which names the kind, so a read entry that changed sides differs too).
    template <typename Append>
    void Entries(const std::string& subject, Append append) {
        std::vector<ItemEntry> ea;
        std::vector<ItemEntry> eb;
        append(a_, ea);
        append(b_, eb);
        const uint32_t tag = !ea.empty() ? ea.front().Tag : eb.front().Tag;
        // Rack entries by their kind, in label order; a BT module always has its write and its read.
        static constexpr std::array<EntryKind, 3> kRackKinds = {EntryKind::MonOut, EntryKind::MonInp,
                                                                EntryKind::ActInp};
        auto find = [](const std::vector<ItemEntry>& list, EntryKind kind) -> std::string {
            for (const ItemEntry& e : list)
                if (e.Kind == kind) return EntryAddress(e.Kind, e.Entry);
            return kAbsent;
        };
        if (TagKind(tag) == ItemKind::Rack) {
            for (EntryKind kind : kRackKinds) Add(tag, subject, find(ea, kind), find(eb, kind));
            return;
        }
        for (size_t k = 0; k < 2; ++k)
            Add(tag, subject, EntryAddress(ea[k].Kind, ea[k].Entry), EntryAddress(eb[k].Kind, eb[k].Entry));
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
