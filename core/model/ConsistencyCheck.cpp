/*
 * Rebuilds the group masks from RackTbl and the word counts from the map entries, then compares
 * both with what the model holds. The masks come first because the mode of a BT module's group,
 * taken from the derived masks, decides whether its BTR words count on the input or the output
 * side. Two UseCounter objects, one per side, collect the words and are compared with the
 * occupancy tables after the last entry. The first difference ends the check and is returned as
 * text, so a later step can rely on the earlier ones.
 */
#include "model/ConsistencyCheck.h"

#include <array>

#include "platform/Format.h"

namespace velt {
namespace {

// Masks by rack and by starting quarter, one bit per group; a quarter that starts no partial rack
// keeps 0.
struct DerivedMasks {
    std::array<uint8_t, kRackCount> RackGrp{};
    std::array<uint8_t, kRackQtrCount> QtrGrp{};
    std::array<uint8_t, kRackCount> RackAct{};
    std::array<uint8_t, kRackQtrCount> QtrAct{};
};

// The masks from RackTbl: each quarter is covered by at most one partial rack, which starts at or
// before it and whose last quarter is not before its start.
ErrorText DeriveMasks(const RioCfg& cfg, DerivedMasks& out) {
    for (unsigned r = 0; r < static_cast<unsigned>(kRackCount); ++r) {
        int coveredUntil = -1;
        for (unsigned q = 0; q < 4; ++q) {
            const uint8_t v = cfg.RackTbl[r * 4 + q];
            if (v == 0) continue;
            const unsigned e = v & kRackLastQtr;
            // coveredUntil is the last quarter of the partial rack before this one: with one over
            // quarters 0-2, a nonzero byte at quarter 1 or 2 is refused and one at quarter 3 gets
            // past this test.
            if (static_cast<int>(q) <= coveredUntil)
                return Format("RackTbl: rack %u quarter %u starts inside another partial rack", r, q);
            if (e < q) return Format("RackTbl: rack %u quarter %u ends before it starts", r, q);
            coveredUntil = static_cast<int>(e);
            uint8_t mask = 0;
            // Quarter k holds groups 2k and 2k+1, so quarters 1 to 2 give 0x0C | 0x30 = 0x3C.
            for (unsigned k = q; k <= e; ++k) mask = static_cast<uint8_t>(mask | (3u << (2 * k)));
            out.QtrGrp[r * 4 + q] = mask;
            out.RackGrp[r] = static_cast<uint8_t>(out.RackGrp[r] | mask);
            if (v & kRackActive) {
                out.QtrAct[r * 4 + q] = mask;
                out.RackAct[r] = static_cast<uint8_t>(out.RackAct[r] | mask);
            }
        }
    }
    return std::nullopt;
}

template <size_t N>
ErrorText CompareMask(const char* name, const std::array<uint8_t, N>& model,
                      const std::array<uint8_t, N>& derived) {
    for (size_t k = 0; k < N; ++k) {
        if (model[k] != derived[k])
            return Format("%s[%zu] is 0x%02X but RackTbl gives 0x%02X", name, k, model[k], derived[k]);
    }
    return std::nullopt;
}

// Counts of the map entries on each word of one side.
class UseCounter {
  public:
    explicit UseCounter(const char* side) : side_(side) {}

    // Counts the words of one mapped entry; an unmapped one adds nothing. Block and range are
    // checked before count_ is indexed, since an image can name places beyond the table.
    ErrorText Add(const MapEntry& e, unsigned words, const std::string& what) {
        if (!e.IsMapped()) return std::nullopt;
        if (e.Block >= kBlockCount)
            return Format("%s: block %u is not a scheduled block", what.c_str(), e.Block);
        // The sum is formed wider than a byte and cannot wrap: 10 words at offset 238 end at word
        // 247 and pass, at offset 250 they give 260 and fail.
        if (e.Offset + words > static_cast<unsigned>(kBlockWords))
            return Format("%s: words %u-%u run past word 247", what.c_str(), e.Offset, e.Offset + words - 1);
        for (unsigned w = 0; w < words; ++w) {
            uint8_t& c = count_[e.Block * static_cast<size_t>(kBlockWords) + e.Offset + w];
            // Entries of 10 words at offsets 0 and 9 of one block meet at word 9, whose count
            // reaches 2 and ends the check.
            if (++c > 1)
                return Format("%s: %s block %u word %u is shared", what.c_str(), side_, e.Block,
                              e.Offset + w);
        }
        return std::nullopt;
    }

    // Finds differences both ways: a word marked without an entry, and an entry whose word is not
    // marked. Counts are 0 or 1 here, as a shared word has already stopped the check.
    [[nodiscard]] ErrorText Compare(const ClxUseTable& use, const char* table) const {
        for (size_t k = 0; k < use.size(); ++k) {
            if (use[k] != count_[k])
                return Format("%s block %zu word %zu is %u but the maps give %u", table, k / kBlockWords,
                              k % kBlockWords, use[k], count_[k]);
        }
        return std::nullopt;
    }

  private:
    const char* side_;
    ClxUseTable count_{};
};

std::string RackWhat(const char* table, unsigned r) {
    return Format("%s[%02o]", table, r);
}

std::string BtWhat(const char* table, int i) {
    return Format("%s[%02o %d %d]", table, static_cast<unsigned>(BtRack(i)), BtGroup(i), BtSlot(i));
}

bool GroupBit(const std::array<uint8_t, kRackCount>& rackMask, int btModIdx) {
    return (rackMask[static_cast<size_t>(BtRack(btModIdx))] & (1u << BtGroup(btModIdx))) != 0;
}

}  // namespace

ErrorText CheckConsistency(const RioModel& model) {
    const RioCfg& cfg = model.Cfg;
    DerivedMasks d;
    if (auto m = DeriveMasks(cfg, d)) return m;
    if (auto m = CompareMask("RackGrpMask", model.RackGrpMask, d.RackGrp)) return m;
    if (auto m = CompareMask("QtrGrpMask", model.QtrGrpMask, d.QtrGrp)) return m;
    if (auto m = CompareMask("RackActMask", model.RackActMask, d.RackAct)) return m;
    if (auto m = CompareMask("QtrActMask", model.QtrActMask, d.QtrAct)) return m;

    UseCounter inp("input");
    UseCounter out("output");
    for (unsigned r = 0; r < static_cast<unsigned>(kRackCount); ++r) {
        if (auto m = inp.Add(cfg.MonInpMapTbl[r], kRackMapWords, RackWhat("MonInpMapTbl", r))) return m;
        // MonOutMapTbl counts on the input side as well; ActInpMapTbl is the one rack table on the
        // output side.
        if (auto m = inp.Add(cfg.MonOutMapTbl[r], kRackMapWords, RackWhat("MonOutMapTbl", r))) return m;
        if (auto m = out.Add(cfg.ActInpMapTbl[r], kRackMapWords, RackWhat("ActInpMapTbl", r))) return m;
    }
    for (int i = 0; i < kBtModCount; ++i) {
        const BtModRec& rec = cfg.BtModTbl[static_cast<size_t>(i)];
        if (!rec.IsDefined()) continue;
        if (rec.BtrLen > kMaxBtLen || rec.BtwLen > kMaxBtLen)
            return Format("%s: lengths %u/%u exceed 64", BtWhat("BtModTbl", i).c_str(), rec.BtrLen,
                          rec.BtwLen);
        const bool active = GroupBit(d.RackAct, i);
        // Only a missing Active is reported; one set in a group that is not active passes here and
        // is caught by CheckEditedModel.
        if (active && (rec.Flags & kBtActive) == 0)
            return Format("%s: Active is not set in an active group", BtWhat("BtModTbl", i).c_str());
        const auto k = static_cast<size_t>(i);
        if (auto m = inp.Add(cfg.BtwMapTbl[k], rec.BtwLen + 2u, BtWhat("BtwMapTbl", i))) return m;
        if (auto m = (active ? out : inp).Add(cfg.BtrMapTbl[k], rec.BtrLen + 2u, BtWhat("BtrMapTbl", i)))
            return m;
    }
    if (auto m = inp.Compare(model.ClxInpUse, "ClxInpUse")) return m;
    return out.Compare(model.ClxOutUse, "ClxOutUse");
}

// Runs the general check first, so the model's own masks are known to match RackTbl before the
// rules below read them.
ErrorText CheckEditedModel(const RioModel& model) {
    if (auto m = CheckConsistency(model)) return m;
    const RioCfg& cfg = model.Cfg;
    for (unsigned r = 0; r < static_cast<unsigned>(kRackCount); ++r) {
        const uint8_t grp = model.RackGrpMask[r];
        const uint8_t act = model.RackActMask[r];
        if (grp == 0 && cfg.MonOutMapTbl[r].IsMapped())
            return RackWhat("MonOutMapTbl", r) + ": mapped for a rack without partial racks";
        // Active groups are a subset of the configured ones, so equal masks mean that there is no
        // monitored group; this includes a rack where both are 0.
        if (grp == act && cfg.MonInpMapTbl[r].IsMapped())
            return RackWhat("MonInpMapTbl", r) + ": mapped for a rack without monitored groups";
        if (act == 0 && cfg.ActInpMapTbl[r].IsMapped())
            return RackWhat("ActInpMapTbl", r) + ": mapped for a rack without active groups";
    }
    for (int i = 0; i < kBtModCount; ++i) {
        const BtModRec& rec = cfg.BtModTbl[static_cast<size_t>(i)];
        const auto k = static_cast<size_t>(i);
        if (!rec.IsDefined()) {
            if (cfg.BtwMapTbl[k].IsMapped() || cfg.BtrMapTbl[k].IsMapped())
                return BtWhat("BtModTbl", i) + ": mapped without a BT module";
            continue;
        }
        if (!GroupBit(model.RackGrpMask, i))
            return BtWhat("BtModTbl", i) + ": BT module in an unconfigured group";
        if (((rec.Flags & kBtActive) != 0) != model.IsBtGroupActive(i))
            return BtWhat("BtModTbl", i) + ": Active differs from its group's mode";
    }
    return std::nullopt;
}

}  // namespace velt
