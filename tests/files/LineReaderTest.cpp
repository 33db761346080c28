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

std::ostream& operator<<(std::ostream& os, const LineCase& c) {
    return os << c.name;
}

class LineReaderTest : public testing::TestWithParam<LineCase> {};

TEST_P(LineReaderTest, SplitsLinesAndPieces) {
    const LineCase& c = GetParam();
    std::istringstream in(c.input);
    LineReader reader(*in.rdbuf(), c.loneCrEndsLine);
    std::vector<std::string> lines;
    while (reader.Next()) lines.emplace_back(reader.Line());
    EXPECT_EQ(c.lines, lines);
}

const std::string k2047(2047, 'a');

INSTANTIATE_TEST_SUITE_P(
    Cases, LineReaderTest,
    testing::Values(LineCase{"Empty", "", true, {}}, LineCase{"NoFinalLineEnd", "a\nb", true, {"a", "b"}},
                    LineCase{"BlankLines", "\n\r\n\n", true, {"", "", ""}},
                    LineCase{"CrLfAndLf", "a\r\nb\nc\r\n", false, {"a", "b", "c"}},
                    LineCase{"LoneCrEndsConfigLines", "a\rb\r\rc", true, {"a", "b", "", "c"}},
                    LineCase{"LoneCrStaysInTemplateLines", "a\rb\r\nc\r", false, {"a\rb", "c"}},
                    LineCase{"ExactlyTheLimit", k2047 + "\r\nb\n", true, {k2047, "b"}},
                    LineCase{"OneOverTheLimit", k2047 + "xy\nb", true, {k2047, "xy", "b"}},
                    LineCase{"TwoPieces", k2047 + k2047 + "\n", true, {k2047, k2047}},
                    LineCase{"LimitThenLoneCrInTemplate", k2047 + "\rz\n", false, {k2047, "\rz"}},
                    LineCase{"LimitThenLoneCrInConfig", k2047 + "\rz\n", true, {k2047, "z"}}),
    [](const testing::TestParamInfo<LineCase>& param) { return param.param.name; });

TEST(LineReaderTest, LinesAcrossTheReadAheadChunks) {
    std::string text;
    std::vector<std::string> expected;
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

}  // namespace
}  // namespace velt
