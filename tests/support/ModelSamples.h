#pragma once

#include <array>
#include <random>
#include <string>

#include "model/RackEditing.h"
#include "model/RioModel.h"

namespace velt::test {

// Models built through the model's own operations, so that every invariant holds: the input of the
// round-trip tests and of the benchmarks.

// Marks and stores one map entry when its words are free; false when they are not.
inline bool TryMap(RioModel& model, MapEntry& entry, bool outputSide, uint8_t words, uint8_t block,
                   uint8_t offset) {
    if (offset + words > kBlockWords) return false;
    if (outputSide ? !model.ClxOutIsFree(words, block, offset) : !model.ClxInpIsFree(words, block, offset))
        return false;
    if (outputSide)
        model.ClxOutMark(words, block, offset);
    else
        model.ClxInpMark(words, block, offset);
    entry = MapEntry{block, offset};
    return true;
}

// The first free place for an entry, scanning the blocks in order.
inline bool MapFirstFit(RioModel& model, MapEntry& entry, bool outputSide, uint8_t words) {
    for (uint8_t b = 0; b < kBlockCount; ++b)
        for (unsigned o = 0; o + words <= kBlockWords; ++o)
            if (TryMap(model, entry, outputSide, words, b, static_cast<uint8_t>(o))) return true;
    return false;
}

template <size_t N>
void SetText(std::array<char, N>& field, const std::string& text) {
    field.fill('\0');
    for (size_t i = 0; i < text.size() && i + 1 < N; ++i) field[i] = text[i];
}

// A text that the file can carry inside double quotes: printable ASCII without '"' and a few 8-bit
// characters.
inline std::string RandomText(std::mt19937& rng, size_t maxLen) {
    static const std::string kChars =
        " !#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~"
        "\xA0\xC4\xE9\xFF";
    const size_t len = std::uniform_int_distribution<size_t>(0, maxLen)(rng);
    std::string text;
    for (size_t i = 0; i < len; ++i)
        text += kChars[std::uniform_int_distribution<size_t>(0, kChars.size() - 1)(rng)];
    return text;
}

inline void MapBtModule(RioModel& model, int i, bool firstFit, std::mt19937* rng) {
    const BtModRec& rec = model.BtMod(i);
    const bool active = model.IsBtGroupActive(i);
    auto place = [&](MapEntry& e, bool outputSide, uint8_t words) {
        if (firstFit) {
            MapFirstFit(model, e, outputSide, words);
            return;
        }
        const auto b = static_cast<uint8_t>(std::uniform_int_distribution<int>(0, kBlockCount - 1)(*rng));
        const auto o = static_cast<uint8_t>(std::uniform_int_distribution<int>(0, kBlockWords - words)(*rng));
        TryMap(model, e, outputSide, words, b, o);
    };
    place(model.Cfg.BtwMapTbl[static_cast<size_t>(i)], false, BtwWords(rec));
    place(model.Cfg.BtrMapTbl[static_cast<size_t>(i)], active, BtrWords(rec));
}

// A random configuration: partial racks of random extent and kind, BT modules in some of their
// groups, and entries mapped at random free places (some left unmapped).
inline void RandomValidModel(RioModel& model, std::mt19937& rng) {
    model.ResetConfig();
    auto chance = [&rng](int percent) { return std::uniform_int_distribution<int>(0, 99)(rng) < percent; };
    SetText(model.Cfg.VeltName, RandomText(rng, 31));
    model.Cfg.Baud = static_cast<uint32_t>(std::uniform_int_distribution<int>(0, 3)(rng));
    model.Cfg.CfgFlags = chance(50) ? kClrActInpOnClxPrg : 0;

    for (int r = 0; r < kRackCount; ++r) {
        if (!chance(40)) continue;
        int q = 0;
        while (q < 4) {
            const int last = std::uniform_int_distribution<int>(q, 3)(rng);
            if (chance(80)) AddRack(model, r, q, last, chance(50));
            q = last + 1;
        }
    }
    for (int i = 0; i < kBtModCount; ++i) {
        const auto r = static_cast<size_t>(BtRack(i));
        if ((model.RackGrpMask[r] & (1u << BtGroup(i))) == 0 || !chance(50)) continue;
        BtModRec& rec = model.BtMod(i);
        rec.Flags = kBtDefined | (model.IsBtGroupActive(i) ? kBtActive : 0);
        SetText(rec.Type, RandomText(rng, 15));
        rec.BtrLen = static_cast<uint8_t>(std::uniform_int_distribution<int>(0, kMaxBtLen)(rng));
        rec.BtwLen = static_cast<uint8_t>(std::uniform_int_distribution<int>(0, kMaxBtLen)(rng));
    }
    for (int r = 0; r < kRackCount; ++r) {
        const auto ri = static_cast<size_t>(r);
        if (model.RackGrpMask[ri] == 0) continue;
        auto place = [&](MapEntry& e, bool outputSide) {
            if (!chance(70)) return;
            TryMap(model, e, outputSide, kRackMapWords,
                   static_cast<uint8_t>(std::uniform_int_distribution<int>(0, kBlockCount - 1)(rng)),
                   static_cast<uint8_t>(
                       std::uniform_int_distribution<int>(0, kBlockWords - kRackMapWords)(rng)));
        };
        if (model.RackGrpMask[ri] != model.RackActMask[ri]) place(model.Cfg.MonInpMapTbl[ri], false);
        place(model.Cfg.MonOutMapTbl[ri], false);
        if (model.RackActMask[ri] != 0) place(model.Cfg.ActInpMapTbl[ri], true);
    }
    for (int i = 0; i < kBtModCount; ++i)
        if (model.BtMod(i).IsDefined() && chance(70)) MapBtModule(model, i, false, &rng);
}

// The template types of LargestModel.
inline constexpr std::array<const char*, 4> kLargestModelTypes = {"1771-IFE", "1771-OFE", "1771-IR",
                                                                  "1771-QB"};

// A BT module at every position of the configured racks, of the four types in turn, with short lengths.
inline void DefineEveryBtModule(RioModel& model) {
    for (int i = 0; i < kBtModCount; ++i) {
        BtModRec& rec = model.BtMod(i);
        rec.Flags = kBtDefined | (model.IsBtGroupActive(i) ? kBtActive : 0);
        SetText(rec.Type, kLargestModelTypes[static_cast<size_t>(i) % kLargestModelTypes.size()]);
        rec.BtrLen = static_cast<uint8_t>(i % 3);
        rec.BtwLen = static_cast<uint8_t>((i + 1) % 3);
    }
}

// The largest configuration file: 63 full racks (even racks active, odd racks monitored), a BT module
// at all 1008 positions, and every entry mapped that still fits, first fit in index order.
inline void LargestModel(RioModel& model) {
    model.ResetConfig();
    SetText(model.Cfg.VeltName, "LargestPlantConfiguration012345");
    for (int r = 0; r < kRackCount; ++r) AddRack(model, r, 0, 3, r % 2 == 0);
    DefineEveryBtModule(model);
    for (int r = 0; r < kRackCount; ++r) {
        const auto ri = static_cast<size_t>(r);
        if (model.RackGrpMask[ri] != model.RackActMask[ri])
            MapFirstFit(model, model.Cfg.MonInpMapTbl[ri], false, kRackMapWords);
        MapFirstFit(model, model.Cfg.MonOutMapTbl[ri], false, kRackMapWords);
        if (model.RackActMask[ri] != 0) MapFirstFit(model, model.Cfg.ActInpMapTbl[ri], true, kRackMapWords);
    }
    for (int i = 0; i < kBtModCount; ++i) MapBtModule(model, i, true, nullptr);
}

// The largest network tree: every quarter of every rack a partial rack of its own (1 root, 63 racks,
// 252 partial racks, 1008 module slots), quarters alternately monitored and active, a BT module at
// every position, mapped where it still fits.
inline void LargestTreeModel(RioModel& model) {
    model.ResetConfig();
    SetText(model.Cfg.VeltName, "LargestTree");
    for (int r = 0; r < kRackCount; ++r)
        for (int q = 0; q < 4; ++q) AddRack(model, r, q, q, (r + q) % 2 == 0);
    DefineEveryBtModule(model);
    for (int i = 0; i < kBtModCount; ++i) MapBtModule(model, i, true, nullptr);
}

}  // namespace velt::test
