#include "files/CaseFolding.h"

#include <gtest/gtest.h>

#include <vector>

namespace velt {
namespace {

// Letters of every script fold as Windows' file names compare them, one code point for one; what
// only full folding changes ("ß" to "ss") and what has no case stays as it is.
TEST(CaseFolding, FoldsEveryScriptOneCodePointForOne) {
    const std::vector<std::pair<char32_t, char32_t>> cases = {
        {U'A', U'a'},
        {U'z', U'z'},
        {U'\u00D6', U'\u00F6'},
        {U'\u00F6', U'\u00F6'},
        {U'\u0100', U'\u0101'},
        {U'\u012E', U'\u012F'},
        {U'\u0101', U'\u0101'},
        {U'\u03A3', U'\u03C3'},
        {U'\u03C2', U'\u03C3'},
        {U'\u0416', U'\u0436'},
        {U'\u212A', U'k'},
        {U'\u1E9E', U'\u00DF'},
        {U'\u00DF', U'\u00DF'},
        {U'\u0130', U'\u0130'},
        {U'\U00010400', U'\U00010428'},
        {U'\uFF21', U'\uFF41'},
        {U'1', U'1'},
        {U'\u4E2D', U'\u4E2D'},
        {U'\U0010FFFF', U'\U0010FFFF'},
    };
    for (const auto& [code, folded] : cases)
        EXPECT_EQ(static_cast<uint32_t>(folded), static_cast<uint32_t>(FoldedCodePoint(code)))
            << std::hex << static_cast<uint32_t>(code);
}

TEST(CaseFolding, NamesThatDifferOnlyInCaseFoldAlike) {
    EXPECT_EQ(FoldedCase("\xC3\x96lpumpe"), FoldedCase("\xC3\xB6LPUMPE"));  // Ölpumpe, öLPUMPE
    EXPECT_EQ(FoldedCase("\xCE\xA3\xCE\x9F\xCE\xA6"), FoldedCase("\xCF\x83\xCE\xBF\xCF\x86"));  // ΣΟΦ, σοφ
    EXPECT_NE(FoldedCase("Stra\xC3\x9F"
                         "e"),
              FoldedCase("Strasse"));
}

}  // namespace
}  // namespace velt
