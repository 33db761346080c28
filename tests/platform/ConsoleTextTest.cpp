/*
 * Runs a table of byte strings, from plain ASCII to malformed UTF-8, through ConsoleText and
 * compares each result with the UTF-16 text expected for it.
 */
#include <gtest/gtest.h>

#include "platform/Console.h"

namespace velt {
namespace {

struct ConsoleCase {
    const char* What;
    std::string Bytes;
    // In UTF-16 units, so U+1F527 takes two of them: D83D DD27.
    std::u16string Shown;
};

// A console line holds UTF-8 from the system and Latin-1 from files and the module, side by side.
TEST(ConsoleText, Utf8WhereValidLatin1Elsewhere) {
    // Each byte outside a valid sequence becomes the character of its own value: the overlong C0
    // AF gives U+00C0 U+00AF, not a slash.
    const std::vector<ConsoleCase> cases = {
        {"ASCII", "veltcfg: OK\n", u"veltcfg: OK\n"},
        {"a UTF-8 path", "C:\\J\xC3\xBCrgen\\Linie 3", u"C:\\J\u00fcrgen\\Linie 3"},
        {"a Latin-1 name", "Name 'K\xFChlung'", u"Name 'K\u00fchlung'"},
        {"both in one line", "'J\xC3\xBCrgen': K\xFChlung", u"'J\u00fcrgen': K\u00fchlung"},
        {"three bytes", "\xE2\x80\x93", u"\u2013"},
        {"four bytes, a surrogate pair", "\xF0\x9F\x94\xA7", u"\U0001F527"},
        {"a cut sequence", "\xC3", u"\u00c3"},
        {"an overlong form", "\xC0\xAF", u"\u00c0\u00af"},
        {"an encoded surrogate", "\xED\xA0\x80", u"\u00ed\u00a0\u0080"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\u00f4\u0090\u0080\u0080"},
        {"a lead byte before ASCII", "\xE9t\xE9", u"\u00e9t\u00e9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // A failure here prints neither text, so the trace has to name the row.
        EXPECT_TRUE(c.Shown == ConsoleText(c.Bytes));
    }
}

}  // namespace
}  // namespace velt
