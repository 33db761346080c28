/*
 * Checks that DesktopAsksForUsage answers yes only when the first argument is exactly --help or
 * -h; in a later place, or as the start of a longer word, the same text counts as an ordinary
 * argument.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/DesktopUsage.h"

namespace velt {
namespace {

TEST(DesktopUsage, AskedForByHOrHelpFirstWhereTheProgramReadsItsOptions) {
    struct Case {
        std::vector<std::string> Args;
        bool Asks;
    };
    const Case cases[] = {
        {{"--help"}, true},
        {{"-h"}, true},
        {{"--help", "plant.VeltAbRioAdpt"}, true},
        {{}, false},
        {{"plant.VeltAbRioAdpt"}, false},
        {{"--plant"}, false},
        // The inventory or file of those options, whatever it is called.
        {{"--plant", "--help"}, false},
        {{"plant.VeltAbRioAdpt", "-h"}, false},
        {{"--helpful.VeltAbRioAdpt"}, false},
    };
    for (const Case& c : cases) {
        std::string shown;
        // The quotes keep argument boundaries visible in the failure message.
        for (const auto& a : c.Args) shown += "'" + a + "' ";
        EXPECT_EQ(c.Asks, DesktopAsksForUsage(c.Args)) << shown;
    }
}

}  // namespace
}  // namespace velt
