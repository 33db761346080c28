/*
 * Checks the helpers that move a cursor through one line of text: skipping blanks, finding a quote
 * or bracket, and reading a number. They all work on a modifiable, NUL-terminated buffer and stop
 * at its terminator. SkipBlanks may also shorten the line, because it cuts off a comment it meets.
 * ParseNumber returns a message on failure and nothing on success, and hands back the value and
 * the new cursor through its arguments.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/TextScan.h"

namespace velt {
namespace {

// A line buffer as the readers hold it: modifiable and NUL-terminated.
struct Line {
    // The range copies only the characters, so the terminator that every helper relies on has to
    // be added by hand.
    explicit Line(const std::string& text) : buf(text.begin(), text.end()) { buf.push_back('\0'); }
    char* Start() { return buf.data(); }
    std::vector<char> buf;
};

TEST(SkipBlanks, StopsOnTextAndCutsAComment) {
    Line line("  ;comment");
    char* cur = line.Start();
    SkipBlanks(cur);
    EXPECT_EQ(line.Start() + 2, cur);
    // The ';' itself was overwritten with the terminator. The cursor stays at index 2, and
    // whatever reads on from there sees the end of the line.
    EXPECT_EQ('\0', *cur);

    Line tabs("\t\v\f\r\n x;y");
    cur = tabs.Start();
    SkipBlanks(cur);
    EXPECT_EQ(std::string("x;y"), cur) << "a ';' behind text is not a comment start here";
}

TEST(SkipToQuoteAndBracket, StopOnTheCharacterOrTheTerminator) {
    Line line("abc \"def\" ]");
    char* cur = line.Start();
    SkipToQuote(cur);
    EXPECT_EQ('"', *cur);
    EXPECT_EQ(4, cur - line.Start());
    // Starts on the opening quote and passes the closing one, since only the bracket or the
    // terminator stops it.
    SkipToBracket(cur);
    EXPECT_EQ(']', *cur);

    Line none("no quote here");
    cur = none.Start();
    SkipToQuote(cur);
    EXPECT_EQ('\0', *cur);
    SkipToQuote(cur);
    EXPECT_EQ('\0', *cur) << "never past the terminator";
    char* b = none.Start();
    SkipToBracket(b);
    // Both searches ran to the same terminator, so the two cursors are equal.
    EXPECT_EQ(cur, b);
}

struct NumberCase {
    std::string input;
    bool ok;
    uint32_t value;    // when ok
    std::string text;  // the message when not ok, else what the cursor stands on afterwards
};

class ParseNumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(ParseNumberTest, ReadsValueOrGivesMessage) {
    const NumberCase& c = GetParam();
    Line line(c.input);
    char* cur = line.Start();
    // A preset that no failing case may change, which shows that ParseNumber leaves the caller's
    // variable alone when it returns a message.
    uint32_t value = 0xDEADBEEF;
    const ErrorText message = ParseNumber(cur, value);
    if (c.ok) {
        ASSERT_FALSE(message) << *message;
        EXPECT_EQ(c.value, value);
        // The rest of the buffer from the cursor on, which shows where the next parameter would be
        // read.
        EXPECT_EQ(c.text, std::string(cur));
    } else {
        ASSERT_TRUE(message);
        EXPECT_EQ(c.text, *message);
        EXPECT_EQ(0xDEADBEEFu, value) << "the value is written only on success";
    }
}

// Negative input wraps to 32 bits, so -5 is 4294967291. Octal 0o76 is 7 * 8 + 6 = 62. Decimal and
// hex numbers end at the first foreign character and the cursor skips the rest of the word, so
// 12abc gives 12 and stops on the comma, while octal refuses such a word. 0x100000005 cut to 32
// bits would be 5 and pass as a small number. Messages quote the line from the number on, without
// leading blanks and without a comment that was cut off before it.
INSTANTIATE_TEST_SUITE_P(
    Forms, ParseNumberTest,
    testing::Values(NumberCase{"62", true, 62, ""}, NumberCase{"  62 , 3", true, 62, " , 3"},
                    NumberCase{"-1", true, 4294967295u, ""}, NumberCase{"-5,", true, 4294967291u, ","},
                    NumberCase{"12abc,", true, 12, ","}, NumberCase{"+5", true, 5, "+5"},
                    NumberCase{"0o17", true, 15, ""}, NumberCase{"0O17", true, 15, ""},
                    NumberCase{"0o76,1", true, 62, ",1"}, NumberCase{"0o05 , 2", true, 5, " , 2"},
                    NumberCase{"0o777777777777", true, 0xFFFFFFFFu, ""}, NumberCase{"0x1F", true, 31, ""},
                    NumberCase{"0X1f", true, 31, ""}, NumberCase{"0x1G", true, 1, ""},
                    NumberCase{"'A", true, 65, ""}, NumberCase{"'A,", true, 65, ","},
                    NumberCase{"',x", true, 44, ",x"}, NumberCase{"'\xE9", true, 0xFFFFFFE9u, "\xE9"},
                    NumberCase{"'", true, 0, ""},
                    // Values beyond 32 bits saturate so that every range check refuses them.
                    NumberCase{"4294967296", true, 0xFFFFFFFFu, ""},
                    NumberCase{"99999999999999999999999", true, 0xFFFFFFFFu, ""},
                    NumberCase{"0x100000005", true, 0xFFFFFFFFu, ""},
                    NumberCase{"-4294967301", true, 0x80000000u, ""},
                    NumberCase{"abc", false, 0, "Invalid Decimal Numeric String abc"},
                    NumberCase{"", false, 0, "Invalid Decimal Numeric String "},
                    NumberCase{"  ; 5", false, 0, "Invalid Decimal Numeric String "},
                    NumberCase{"- 5", false, 0, "Invalid Decimal Numeric String - 5"},
                    NumberCase{"0x,", false, 0, "Invalid Hex Numeric String 0x,"},
                    NumberCase{"0xG1", false, 0, "Invalid Hex Numeric String 0xG1"},
                    NumberCase{"0o18", false, 0, "Invalid Octal Numeric String 0o18"},
                    NumberCase{"0o1.5", false, 0, "Invalid Octal Numeric String 0o1.5"},
                    NumberCase{"0o,", false, 0, "Invalid Octal Numeric String 0o,"},
                    NumberCase{"0o7-", false, 0, "Invalid Octal Numeric String 0o7-"},
                    NumberCase{" 0o7a, 2", false, 0, "Invalid Octal Numeric String 0o7a, 2"}));

}  // namespace
}  // namespace velt
