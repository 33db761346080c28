/*
 * Collects what LineReader delivers through repeated calls of Next and Line and compares it with
 * the expected lines. The constructor flag decides whether a CR without LF ends a line, as in
 * configuration files, or stays in the text, as in template files. Besides the line ends
 * themselves, the cases aim at the two places where a line can be cut: the limit of 2047
 * characters and the border between two read-ahead pieces.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "files/LineReader.h"

namespace velt {
namespace {

struct LineCase {
    std::string name;
    std::string input;
    bool loneCrEndsLine;
    std::vector<std::string> lines;
};

// GoogleTest prints a parameter with this operator. Giving only the name keeps inputs of several
// thousand characters out of the output.
std::ostream& operator<<(std::ostream& os, const LineCase& c) {
    return os << c.name;
}

class LineReaderTest : public testing::TestWithParam<LineCase> {};

TEST_P(LineReaderTest, SplitsLinesAndPieces) {
    const LineCase& c = GetParam();
    std::istringstream in(c.input);
    LineReader reader(*in.rdbuf(), c.loneCrEndsLine);
    // Each line is copied into a string at once, so the comparison does not depend on how long the
    // reader keeps its buffer.
    std::vector<std::string> lines;
    while (reader.Next()) lines.emplace_back(reader.Line());
    EXPECT_EQ(c.lines, lines);
}

// A line of exactly the longest length delivered in one piece.
std::string LongestLine() {
    return std::string(2047, 'a');
}

// A line end right after 2047 characters belongs to the full piece and gives no extra blank line.
// Anything else there starts the next piece: xy in OneOverTheLimit, and the lone CR itself in a
// template, where it is ordinary text. In a configuration the same CR ends the full line. The
// names become parts of test names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineReaderTest,
    testing::Values(
        LineCase{"Empty", "", true, {}}, LineCase{"NoFinalLineEnd", "a\nb", true, {"a", "b"}},
        LineCase{"BlankLines", "\n\r\n\n", true, {"", "", ""}},
        LineCase{"CrLfAndLf", "a\r\nb\nc\r\n", false, {"a", "b", "c"}},
        LineCase{"LoneCrEndsConfigLines", "a\rb\r\rc", true, {"a", "b", "", "c"}},
        LineCase{"LoneCrStaysInTemplateLines", "a\rb\r\nc\r", false, {"a\rb", "c"}},
        LineCase{"ExactlyTheLimit", LongestLine() + "\r\nb\n", true, {LongestLine(), "b"}},
        LineCase{"OneOverTheLimit", LongestLine() + "xy\nb", true, {LongestLine(), "xy", "b"}},
        LineCase{"TwoPieces", LongestLine() + LongestLine() + "\n", true, {LongestLine(), LongestLine()}},
        LineCase{"LimitThenLoneCrInTemplate", LongestLine() + "\rz\n", false, {LongestLine(), "\rz"}},
        LineCase{"LimitThenLoneCrInConfig", LongestLine() + "\rz\n", true, {LongestLine(), "z"}}),
    [](const testing::TestParamInfo<LineCase>& param) { return param.param.name; });

TEST(LineReaderTest, LinesAcrossTheReadAheadChunks) {
    std::string text;
    std::vector<std::string> expected;
    // Line lengths repeat every 37 lines and CR LF every third, so the borders meet many different
    // positions. The text has over 100,000 characters and thus spans several 16 KB pieces.
    for (int i = 0; i < 5000; ++i) {
        expected.push_back(std::string(static_cast<size_t>(i % 37), 'x') + std::to_string(i));
        text += expected.back() + (i % 3 == 0 ? "\r\n" : "\n");
    }
    std::istringstream in(text);
    LineReader reader(*in.rdbuf(), true);
    std::vector<std::string> lines;
    while (reader.Next()) lines.emplace_back(reader.Line());
    EXPECT_EQ(expected, lines);
}

// Line ends that fall on the border of two read-ahead pieces (16 KB): a CR as the last byte of one
// piece and its LF, or the next line, in the next.
TEST(LineReaderTest, LineEndsOnThePieceBorder) {
    struct Case {
        const char* end;
        bool loneCrEndsLine;
        std::vector<std::string> tail;  // the lines after the filler, for a line of q's of length L
    };
    const Case cases[] = {
        {"\r\nz\n", true, {"Q", "z"}}, {"\r\nz\n", false, {"Q", "z"}}, {"\rz\n", true, {"Q", "z"}},
        {"\rz\n", false, {"Q\rz"}},    {"\n\r\n", true, {"Q", ""}},
    };
    const std::string filler = std::string(99, 'y') + "\n";
    for (const Case& c : cases) {
        // The end begins at index 16381 to 16384. At shift 0 a CR is the last byte of the first
        // piece and what follows it opens the second, at shift -1 the border lies one character
        // later in the end, and at shift 1 the whole end is in the second piece.
        for (int shift = -2; shift <= 1; ++shift) {
            SCOPED_TRACE(std::string(c.end) + " shift " + std::to_string(shift));
            std::string text;
            std::vector<std::string> expected;
            for (int i = 0; i < 163; ++i) {
                text += filler;
                expected.push_back(filler.substr(0, 99));
            }
            // The 163 filler lines take 16300 characters, so q is 81 to 84 long, far below the
            // length limit that would cut it.
            const std::string q(static_cast<size_t>(16383 + shift) - text.size(),
                                'q');  // its end at 16383 + shift
            text += q + c.end;
            for (std::string line : c.tail) {
                // Only the placeholder is replaced. In the template case the rest, a CR and z,
                // stays attached to the q's as one line.
                if (line.rfind('Q', 0) == 0) line.replace(0, 1, q);
                expected.push_back(line);
            }
            std::istringstream in(text);
            LineReader reader(*in.rdbuf(), c.loneCrEndsLine);
            std::vector<std::string> lines;
            while (reader.Next()) lines.emplace_back(reader.Line());
            EXPECT_EQ(expected, lines);
        }
    }
}

}  // namespace
}  // namespace velt
