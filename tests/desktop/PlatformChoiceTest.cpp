/*
 * Checks that PlatformToChoose names a platform only when running under Wine with an empty
 * variable, and otherwise returns nullopt so that the existing choice stands.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "desktop/PlatformChoice.h"

namespace velt {
namespace {

TEST(PlatformChoice, UnderWineTheFreeTypeEngineUnlessTheUserChoseAPlatform) {
    struct Case {
        // Each row sets these three in order: the two inputs, then the result.
        bool UnderWine = false;
        const char* Variable = "";
        std::optional<std::string> Chosen;
    };
    const Case cases[] = {
        {true, "", "windows:fontengine=freetype"},
        {true, "windows", std::nullopt},
        {true, "offscreen", std::nullopt},
        {false, "", std::nullopt},
        {false, "windows:fontengine=freetype", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Chosen, PlatformToChoose(c.UnderWine, c.Variable))
            << c.UnderWine << " '" << c.Variable << "'";
}

}  // namespace
}  // namespace velt
