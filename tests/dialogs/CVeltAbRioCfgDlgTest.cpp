/*
 * Checks the state behind the module configuration dialog: how it takes name, baud rate and flag
 * from a configuration image, which entries it accepts, and when OK refuses. Each dialog is built
 * straight from an image, and only OK needs a host, for its message.
 */
#include <gtest/gtest.h>

#include <string>

#include "dialogs/CVeltAbRioCfgDlg.h"
#include "files/QuotedText.h"
#include "support/ScriptedHost.h"

namespace velt {
namespace {

using test::ScriptedHost;

RioCfg Image(const std::string& name, uint32_t baud, uint32_t cfgFlags) {
    RioCfg cfg{};
    CopyToField(cfg.VeltName, name);
    cfg.Baud = baud;
    cfg.CfgFlags = cfgFlags;
    return cfg;
}

TEST(CVeltAbRioCfgDlgState, OpensWithTheImageAndTheSetting) {
    // The high bits around the flag are noise that must not disturb it; the second image below,
    // 0xFE, sets every other bit of the low byte and must read as off.
    const CVeltAbRioCfgDlg dlg(Image("Line 3", 2, 0xF0 | kClrActInpOnClxPrg), false);
    EXPECT_EQ("Line 3", dlg.Name.Text());
    EXPECT_EQ(31u, dlg.Name.Limit());
    EXPECT_EQ(2u, dlg.Baud());
    EXPECT_TRUE(dlg.ClrActInpOnClxPrg);
    EXPECT_FALSE(dlg.Velt2);
    EXPECT_EQ((std::vector<std::string>{"57k", "115k", "230k", "Auto"}), CVeltAbRioCfgDlg::BaudTexts());

    const CVeltAbRioCfgDlg other(Image("", 0, 0xFE), true);
    EXPECT_FALSE(other.ClrActInpOnClxPrg) << "only bit 0 counts";
    EXPECT_TRUE(other.Velt2);
}

TEST(CVeltAbRioCfgDlgState, BaudOutsideTheListOpensWithoutSelectionAndOnlyEntriesAreTaken) {
    CVeltAbRioCfgDlg dlg(Image("", 7, 0), true);
    // Baud() is empty rather than 0, since 0 is a real entry, "57k".
    EXPECT_FALSE(dlg.Baud());
    for (int bad : {-1, 4, 100}) dlg.SelectBaud(bad);
    EXPECT_FALSE(dlg.Baud());
    dlg.SelectBaud(3);
    EXPECT_EQ(3u, dlg.Baud());
}

TEST(CVeltAbRioCfgDlgState, NameTakesThirtyOneCharactersAndNoMore) {
    CVeltAbRioCfgDlg dlg(Image("Old", 0, 0), true);
    EXPECT_TRUE(dlg.Name.Set(std::string(31, 'n')));
    // A refused text is not cut to fit: the 31 characters set before stay in place.
    EXPECT_FALSE(dlg.Name.Set(std::string(32, 'x')));
    EXPECT_EQ(std::string(31, 'n'), dlg.Name.Text());
    ScriptedHost host;
    EXPECT_TRUE(dlg.OnOk(host));
    EXPECT_TRUE(host.asked.empty());
}

TEST(CVeltAbRioCfgDlgState, OverlongNameFromTheImageIsRefusedOnOk) {
    RioCfg cfg{};
    cfg.VeltName.fill('Z');  // 32 characters and no terminator, as a module may send it
    CVeltAbRioCfgDlg dlg(cfg, true);
    EXPECT_EQ(std::string(32, 'Z'), dlg.Name.Text());
    ScriptedHost host;
    host.Expect("VeltAbRioCfgAdpt", MsgAnswer::Ok);
    EXPECT_FALSE(dlg.OnOk(host));
    ASSERT_EQ(1u, host.asked.size());
    EXPECT_EQ("Please enter no more than 31 characters.", host.asked[0].Text);
    EXPECT_EQ(MsgButtons::Ok, host.asked[0].Buttons);
}

}  // namespace
}  // namespace velt
