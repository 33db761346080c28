/*
 * Hands the application two argument lists in turn, first the program name alone and then a plant
 * file, and reads the outcome from the window title, the tree and the modified flag.
 */
#include "AppFixture.h"

namespace velt::apptest {
namespace {

using CommandLineTest = AppFixture;

TEST_F(CommandLineTest, TheNamedFileIsOpenedAndWithoutOneTheEmptyConfigurationStays) {
    App().OpenCommandLine({QStringLiteral("VeltAbRioCfgAdpt")});
    EXPECT_EQ(QStringLiteral("VeltAbRioCfgAdpt - NoName - Untitled"), Frame().windowTitle());
    ASSERT_EQ(1, View().topLevelItemCount());
    // The empty configuration still shows its root item, but nothing below it.
    EXPECT_EQ(0, View().topLevelItem(0)->childCount());

    App().OpenCommandLine({QStringLiteral("VeltAbRioCfgAdpt"),
                           QStringLiteral(VELT_TEST_DATA_DIR "/e2e/small-plant.changed.VeltAbRioAdpt")});
    EXPECT_EQ(QStringLiteral("VeltAbRioCfgAdpt - NoName - small-plant.changed.VeltAbRioAdpt"),
              Frame().windowTitle());
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_LT(0, View().topLevelItem(0)->childCount());
}

}  // namespace
}  // namespace velt::apptest
