#include "model/ClxAlloc.h"

#include <optional>

namespace velt {
namespace {

// The search jumps past the last used word of a tested run: no offset whose run would contain that
// word can be free, so the place found is the one that testing every offset in turn would find.
std::optional<MapEntry> FirstFit(const ClxUseTable& use, uint8_t words) {
    if (words > kBlockWords) return std::nullopt;
    for (int b = 0; b < kBlockCount; ++b) {
        const uint8_t* block = use.data() + static_cast<size_t>(b) * kBlockWords;
        int o = 0;
        while (o + words <= kBlockWords) {
            int used = -1;
            for (int w = o + words - 1; w >= o; --w) {
                if (block[w] != 0) {
                    used = w;
                    break;
                }
            }
            if (used < 0) return MapEntry{static_cast<uint8_t>(b), static_cast<uint8_t>(o)};
            o = used + 1;
        }
    }
    return std::nullopt;
}

using MarkFn = void (RioModel::*)(uint8_t, uint8_t, uint8_t);

// cppcheck-suppress constParameter ; mark is a non-const member function called on model
bool Place(RioModel& model, const ClxUseTable& use, MarkFn mark, uint8_t words, MapEntry& entry) {
    const auto place = FirstFit(use, words);
    if (!place) return false;
    (model.*mark)(words, place->Block, place->Offset);
    entry = *place;
    return true;
}

}  // namespace

bool ClxInpAlloc(RioModel& model, uint8_t words, MapEntry& entry) {
    return Place(model, model.ClxInpUse, &RioModel::ClxInpMark, words, entry);
}

bool ClxOutAlloc(RioModel& model, uint8_t words, MapEntry& entry) {
    return Place(model, model.ClxOutUse, &RioModel::ClxOutMark, words, entry);
}

}  // namespace velt
