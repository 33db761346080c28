#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace velt {

// Code points First, First + Step, ... (Count of them), each folding to itself plus Delta.
struct CaseFoldingRun {
    uint32_t First;
    uint16_t Step;
    uint16_t Count;
    int32_t Delta;
};
// Unicode's simple case folding, sorted by First (CaseFoldingTable.cpp, generated).
std::span<const CaseFoldingRun> CaseFoldingRuns();

// A code point as Unicode's simple case folding gives it: one code point for one, so "Ö" and "ö",
// "Σ", "σ" and "ς" or the Kelvin sign and "k" fold alike. The same on every system.
char32_t FoldedCodePoint(char32_t code);

// The text's code points folded: two names that Windows would take as one file name (it ignores
// case for every letter) fold to the same text.
std::u32string FoldedCase(std::string_view utf8);

}  // namespace velt
