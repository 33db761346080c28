/*
 * Compares the JSON text built by JsonString and by a JsonWriter call chain with exact expected
 * strings.
 */
#include <gtest/gtest.h>

#include <string>

#include "JsonWriter.h"

namespace velt::cli {
namespace {

TEST(JsonWriterTest, StringsEscapeEverythingJsonForbids) {
    const struct {
        std::string In;
        std::string Out;
    } cases[] = {
        {"", "\"\""},
        {"Rack 00 I/O Grp 0->7", "\"Rack 00 I/O Grp 0->7\""},
        {"say \"hi\" \\ there", "\"say \\\"hi\\\" \\\\ there\""},
        {"a\nb\rc\td", "\"a\\nb\\rc\\td\""},
        {std::string("nul\0x", 5), "\"nul\\u0000x\""},
        {"\x01\x1f\x7f", "\"\\u0001\\u001f\\u007f\""},
        {"caf\xE9 \xFF", "\"caf\\u00e9 \\u00ff\""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.Out, JsonString(c.In)) << c.In;
}

TEST(JsonWriterTest, SeparatorsFollowTheNesting) {
    // Empty containers, a nested list and a member after the list show where commas belong. The
    // tag is printed in decimal: 0x04000035 is 67108917.
    JsonWriter w;
    w.BeginObject()
        .Member("equal", false)
        .Member("count", 2)
        .Member("tag", uint32_t{0x04000035})
        .Key("list")
        .BeginArray()
        .BeginObject()
        .Member("a", "x")
        .EndObject()
        .BeginObject()
        .EndObject()
        .BeginArray()
        .EndArray()
        .Value(-1)
        .EndArray()
        .Member("last", true)
        .EndObject();
    EXPECT_EQ(
        "{\"equal\":false,\"count\":2,\"tag\":67108917,\"list\":[{\"a\":\"x\"},{},[],-1],\"last\":true}\n",
        w.Text());
}

}  // namespace
}  // namespace velt::cli
