#include "platform/VisibleText.h"

#include <gtest/gtest.h>

namespace velt {
namespace {

TEST(VisibleText, ControlCharactersAreEscapedEverythingElseKept) {
    struct Case {
        // cppcheck-suppress unusedStructMember ; read by the loop over the cases
        std::string in;
        // cppcheck-suppress unusedStructMember ; read by the loop over the cases
        std::string out;
    };
    const Case cases[] = {
        {"PRESS LINE 2", "PRESS LINE 2"},
        {"LINE3\nVELT-IP Check: fake\x1b[31m", "LINE3\\nVELT-IP Check: fake\\x1b[31m"},
        {"x\r\n\t", "x\\r\\n\\t"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\x01\x1f\x7f", "\\x01\\x1f\\x7f"},
        // Backslashes, quotes and 8-bit characters (a name in Latin-1 or UTF-8) stay as they are.
        {"C:\\Plant \"A\" \xe9\xc3\xa9", "C:\\Plant \"A\" \xe9\xc3\xa9"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.out, VisibleText(c.in)) << c.out;
    // For a window that lays out lines: line breaks and tabs stay, every other control character not.
    EXPECT_EQ("a\r\nb\t\\x1b[2J\\x7f", VisibleText("a\r\nb\t\x1b[2J\x7f", LineBreaks::Keep));
}

}  // namespace
}  // namespace velt
