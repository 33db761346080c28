/*
 * Folds one code point by binary search in the sorted runs, and a text by decoding it and folding
 * each code point in place.
 */
#include "files/CaseFolding.h"

#include <algorithm>

#include "files/Utf8Text.h"

namespace velt {

char32_t FoldedCodePoint(char32_t code) {
    const auto runs = CaseFoldingRuns();
    // The last run that starts at or before code.
    auto run = std::upper_bound(runs.begin(), runs.end(), code,
                                [](char32_t c, const CaseFoldingRun& r) { return c < r.First; });
    if (run == runs.begin()) return code;
    --run;
    const uint32_t offset = code - run->First;
    // With First 0x100, Step 2 and Count 3, 0x102 folds; 0x101 lies between members and 0x106 past
    // the last.
    if (offset % run->Step != 0 || offset / run->Step >= run->Count) return code;
    return static_cast<char32_t>(static_cast<int64_t>(code) + run->Delta);
}

std::u32string FoldedCase(std::string_view utf8) {
    std::u32string folded = Utf8CodePoints(utf8);
    for (char32_t& c : folded) c = FoldedCodePoint(c);
    return folded;
}

}  // namespace velt
