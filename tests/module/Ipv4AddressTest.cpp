/*
 * Checks which texts ParseIpv4 accepts and refuses, with the first number landing in the highest
 * byte, and that FormatIpv4 reverses it.
 */
#include <gtest/gtest.h>

#include "module/Ipv4Address.h"

namespace velt {
namespace {

TEST(Ipv4Address, DottedQuadsParse) {
    const std::vector<std::pair<std::string, uint32_t>> cases = {
        {"127.0.0.1", 0x7F000001},       {"0.0.0.0", 0},
        {"255.255.255.255", 0xFFFFFFFF}, {"192.168.1.20", 0xC0A80114},
        {"010.001.000.009", 0x0A010009},  // leading zeros are decimal
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(value, ParseIpv4(text)) << text;
        // The text with leading zeros cannot round-trip: 0x0A010009 has lost them.
        if (text.find("010") == std::string::npos) {
            EXPECT_EQ(text, FormatIpv4(value));
        }
    }
}

TEST(Ipv4Address, AnythingElseIsRefused) {
    // An octet of four digits is refused even when its value is small, as in 0004.
    for (const char* text : {"", "1.2.3", "1.2.3.4.5", "256.0.0.1", "1.2.3.256", "1..3.4", "1.2.3.4.",
                             ".1.2.3", "a.b.c.d", " 1.2.3.4", "1.2.3.4 ", "+1.2.3.4", "-1.2.3.4",
                             "1.2.3.0004", "0x7f.0.0.1", "1,2,3,4", "4294967296"})
        EXPECT_EQ(std::nullopt, ParseIpv4(text)) << text;
}

}  // namespace
}  // namespace velt
