#include "model/RioModel.h"

#include <algorithm>
#include <cstring>

#include "model/FieldText.h"
#include "model/ImageCheck.h"
#include "platform/Format.h"

namespace velt {
namespace {

size_t WordIndex(uint8_t block, uint8_t offset) {
    return static_cast<size_t>(block) * kBlockWords + offset;
}

bool RangeIsFree(const ClxUseTable& use, uint8_t count, uint8_t block, uint8_t offset) {
    const size_t first = WordIndex(block, offset);
    return std::all_of(use.begin() + static_cast<std::ptrdiff_t>(first),
                       use.begin() + static_cast<std::ptrdiff_t>(first + count),
                       [](uint8_t w) { return w == 0; });
}

void FillRange(ClxUseTable& use, uint8_t count, uint8_t block, uint8_t offset, uint8_t value) {
    const size_t first = WordIndex(block, offset);
    std::fill_n(use.begin() + static_cast<std::ptrdiff_t>(first), count, value);
}

// Marks an entry while the occupancy is rebuilt from an image; an image whose entries share a word
// is refused, since unmapping either entry later would free the other one's words.
ErrorText MarkOnce(ClxUseTable& use, uint8_t count, const MapEntry& e, const char* side) {
    if (!RangeIsFree(use, count, e.Block, e.Offset)) {
        for (uint8_t w = 0; w < count; ++w) {
            if (use[WordIndex(e.Block, static_cast<uint8_t>(e.Offset + w))] != 0)
                return Format("ERROR: Scheduled %s Block %u Word %u mapped twice", side, e.Block,
                              static_cast<unsigned>(e.Offset + w));
        }
    }
    FillRange(use, count, e.Block, e.Offset, 1);
    return std::nullopt;
}

constexpr MapEntry kUnmappedEntry{kUnmapped, kUnmapped};

// Brings an image from the module to the form a file carries, so that the module, the saved file and
// the tree agree and a saved upload reads back to the same image: only what a file names is kept.
// Texts are cleaned as the writer cleans them; a Baud without a name is Auto; bits and bytes without a
// meaning (reserved fields, unknown flags, the offset of an unmapped entry) are cleared.
void NormaliseImage(RioCfg& cfg) {
    cfg.Baud = KnownBaud(cfg.Baud);
    cfg.CfgFlags &= kClrActInpOnClxPrg;
    cfg.Reserved1.fill(0);
    cfg.Reserved2.fill(0);
    cfg.Reserved3.fill(0);
    cfg.Reserved4 = 0;
    MakeFieldQuotable(cfg.VeltName, kVeltNameChars);
    for (uint8_t& v : cfg.RackTbl)
        if (v != 0) v = static_cast<uint8_t>(kRackStart | (v & (kRackActive | kRackLastQtr)));
    for (auto* table : {&cfg.MonInpMapTbl, &cfg.MonOutMapTbl, &cfg.ActInpMapTbl})
        for (MapEntry& e : *table)
            if (!e.IsMapped()) e = kUnmappedEntry;
    for (auto* table : {&cfg.BtrMapTbl, &cfg.BtwMapTbl})
        for (MapEntry& e : *table)
            if (!e.IsMapped()) e = kUnmappedEntry;
    for (BtModRec& rec : cfg.BtModTbl) {
        if (!rec.IsDefined()) continue;
        MakeFieldQuotable(rec.Type, kBtTypeChars);
        rec.Reserved.fill(0);
    }
}

}  // namespace

RioModel::RioModel() : listener_(&NullModelListener()) {
    ResetConfig();
}

void RioModel::TakeModuleReads(const RioModel& from) {
    GlobalDiag = from.GlobalDiag;
    BtDiagTbl = from.BtDiagTbl;
    HeardRackTbl = from.HeardRackTbl;
}

void RioModel::ResetConfig() {
    MarkModified();
    std::memset(&Cfg, 0, sizeof Cfg);
    Cfg.Baud = kBaudAuto;
    for (auto& rec : BtDiagTbl) rec.fill(0);
    GlobalDiag.fill(0);
    GlobalDiag[0] = static_cast<uint8_t>(kBaudAuto);
    const MapEntry unmapped{kUnmapped, kUnmapped};
    Cfg.MonInpMapTbl.fill(unmapped);
    Cfg.MonOutMapTbl.fill(unmapped);
    Cfg.ActInpMapTbl.fill(unmapped);
    Cfg.BtrMapTbl.fill(unmapped);
    Cfg.BtwMapTbl.fill(unmapped);
    ClxInpUse.fill(0);
    ClxOutUse.fill(0);
    RackGrpMask.fill(0);
    QtrGrpMask.fill(0);
    RackActMask.fill(0);
    QtrActMask.fill(0);
}

ErrorText RioModel::BuildRioConfig() {
    if (auto bad = CheckImageBounds(Cfg)) return bad;

    MarkModified();
    NormaliseImage(Cfg);
    RackGrpMask.fill(0);
    QtrGrpMask.fill(0);
    RackActMask.fill(0);
    QtrActMask.fill(0);
    ClxInpUse.fill(0);
    ClxOutUse.fill(0);

    for (unsigned r = 0; r < static_cast<unsigned>(kRackCount); ++r) {
        unsigned q = 0;
        for (;;) {
            const size_t first = r * 4 + q;
            const uint8_t v = Cfg.RackTbl[first];
            if (v == 0) {
                if (q == 3) break;
                ++q;
                continue;
            }
            const unsigned e = v & kRackLastQtr;
            if (e < q) return Format("ERROR: Rack %u EndModGrp(%u) < ModGrp(%u)", r, e, q);
            for (unsigned k = q + 1; k <= e; ++k) {
                if (Cfg.RackTbl[r * 4 + k] != 0)
                    return Format("ERROR: Rack %u I/O Group overlap @ %u", r, k * 2);
            }
            const uint8_t mask = QuarterMask(static_cast<int>(q), static_cast<int>(e));
            QtrGrpMask[first] |= mask;
            RackGrpMask[r] |= mask;
            if (v & kRackActive) {
                QtrActMask[first] |= mask;
                RackActMask[r] |= mask;
            }
            if (e == 3) break;
            q = e + 1;
        }

        // A rack entry for a kind of partial rack the rack does not have carries no data: like the
        // address left on a position without a BT module, it is dropped (the file could not name it).
        const bool monitored = RackGrpMask[r] != RackActMask[r];
        const bool configured = RackGrpMask[r] != 0;
        const bool active = RackActMask[r] != 0;
        if (!monitored) Cfg.MonInpMapTbl[r] = kUnmappedEntry;
        if (!configured) Cfg.MonOutMapTbl[r] = kUnmappedEntry;
        if (!active) Cfg.ActInpMapTbl[r] = kUnmappedEntry;
        if (const MapEntry& e = Cfg.MonInpMapTbl[r]; e.IsMapped())
            if (auto m = MarkOnce(ClxInpUse, kRackMapWords, e, "Input")) return m;
        if (const MapEntry& e = Cfg.MonOutMapTbl[r]; e.IsMapped())
            if (auto m = MarkOnce(ClxInpUse, kRackMapWords, e, "Input")) return m;
        if (const MapEntry& e = Cfg.ActInpMapTbl[r]; e.IsMapped())
            if (auto m = MarkOnce(ClxOutUse, kRackMapWords, e, "Output")) return m;
    }

    for (int i = 0; i < kBtModCount; ++i) {
        BtModRec& rec = BtMod(i);
        if (!rec.IsDefined()) {
            // A position without a BT module has no data. An address left in its entries would be taken
            // over, never marked, by a module defined there later; it is dropped here.
            rec = BtModRec{};
            Cfg.BtwMapTbl[static_cast<size_t>(i)] = kUnmappedEntry;
            Cfg.BtrMapTbl[static_cast<size_t>(i)] = kUnmappedEntry;
            continue;
        }
        // A BT module outside every partial rack would change sides when a partial rack is later
        // added over it, and its words would then be released from the wrong table.
        if ((RackGrpMask[static_cast<size_t>(BtRack(i))] & (1u << BtGroup(i))) == 0)
            return Format("ERROR: BT Module %02o %u %u is in Unconfigured Rack I/O Group",
                          static_cast<unsigned>(BtRack(i)), static_cast<unsigned>(BtGroup(i)),
                          static_cast<unsigned>(BtSlot(i)));
        const bool active = IsBtGroupActive(i);
        // Active follows the module's group, as every edit keeps it.
        rec.Flags = kBtDefined | (active ? kBtActive : 0u);
        if (const MapEntry& e = Cfg.BtwMapTbl[static_cast<size_t>(i)]; e.IsMapped())
            if (auto m = MarkOnce(ClxInpUse, BtwWords(rec), e, "Input")) return m;
        if (const MapEntry& e = Cfg.BtrMapTbl[static_cast<size_t>(i)]; e.IsMapped()) {
            if (auto m = active ? MarkOnce(ClxOutUse, BtrWords(rec), e, "Output")
                                : MarkOnce(ClxInpUse, BtrWords(rec), e, "Input"))
                return m;
        }
    }
    return std::nullopt;
}

bool RioModel::ClxInpIsFree(uint8_t count, uint8_t block, uint8_t offset) const {
    return RangeIsFree(ClxInpUse, count, block, offset);
}
bool RioModel::ClxOutIsFree(uint8_t count, uint8_t block, uint8_t offset) const {
    return RangeIsFree(ClxOutUse, count, block, offset);
}
void RioModel::ClxInpMark(uint8_t count, uint8_t block, uint8_t offset) {
    FillRange(ClxInpUse, count, block, offset, 1);
}
void RioModel::ClxOutMark(uint8_t count, uint8_t block, uint8_t offset) {
    FillRange(ClxOutUse, count, block, offset, 1);
}
void RioModel::ClxInpUnmark(uint8_t count, uint8_t block, uint8_t offset) {
    FillRange(ClxInpUse, count, block, offset, 0);
}
void RioModel::ClxOutUnmark(uint8_t count, uint8_t block, uint8_t offset) {
    FillRange(ClxOutUse, count, block, offset, 0);
}

bool ClxBlockHasUse(const ClxUseTable& use, int block) {
    const auto first = use.begin() + static_cast<std::ptrdiff_t>(block) * kBlockWords;
    return std::any_of(first, first + kBlockWords, [](uint8_t w) { return w != 0; });
}

uint8_t ClxHighBlock(const ClxUseTable& use) {
    for (int b = kBlockCount - 1; b >= 1; --b)
        if (ClxBlockHasUse(use, b)) return static_cast<uint8_t>(b);
    return 0;
}

void RioModel::RecomputeClxSummaries() {
    ClxInpHighBlock = ClxHighBlock(ClxInpUse);
    ClxOutHighBlock = ClxHighBlock(ClxOutUse);
    for (int b = 0; b < kBlockCount; ++b)
        ClxBlockUsed[static_cast<size_t>(b)] =
            (ClxBlockHasUse(ClxInpUse, b) || ClxBlockHasUse(ClxOutUse, b)) ? 1u : 0u;
}

}  // namespace velt
