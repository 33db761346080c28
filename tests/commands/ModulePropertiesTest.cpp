/*
 * Checks the properties command, which edits name, baud rate, VELT2 setting and the clear-inputs
 * flag in one dialog. Run scripts that dialog, applies the test's edit and ends it with OK or
 * Cancel. The VELT2 setting is kept in the startup settings and the other three values in the
 * model's Cfg, so the tests look at both. The recorded calls show how many values changed: one
 * MarkModified for each, followed by one update of the root label.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "commands/DialogCommands.h"
#include "dialogs/CVeltAbRioCfgDlg.h"
#include "files/QuotedText.h"
#include "model/TreeLabels.h"
#include "support/RecordingListener.h"
#include "support/ScriptedHost.h"

namespace velt {
namespace {

using Calls = std::vector<std::string>;

class ModuleProperties : public ::testing::Test {
  protected:
    void SetUp() override {
        CopyToField(model.Cfg.VeltName, "Plant");
        model.Cfg.Baud = 1;
        // 0x100 is a bit this dialog does not edit; the tests use it to see that the other flags
        // survive.
        model.Cfg.CfgFlags = 0x100;
        settings.Velt2Module = true;
        model.SetListener(&rec);
    }
    // Runs the command with a dialog in which the user makes the edit and presses OK (or Cancel).
    void Run(const std::function<void(CVeltAbRioCfgDlg&)>& edit, bool ok = true) {
        host.ExpectDialog([&, ok](DialogState& state) {
            auto& dlg = dynamic_cast<CVeltAbRioCfgDlg&>(state);
            edit(dlg);
            // Cancel skips OnOk altogether. A refused OK gives false as well, so the command then
            // sees a cancelled dialog.
            return ok && dlg.OnOk(host);
        });
        OnModuleProperties(model, host, settings);
        EXPECT_TRUE(host.Done());
    }

    RioModel model;
    StartupSettings settings;
    test::RecordingListener rec;
    test::ScriptedHost host;
};

TEST_F(ModuleProperties, OkWithoutChangeOnlyRefreshesTheRootLabel) {
    const RioCfg before = model.Cfg;
    Run([](CVeltAbRioCfgDlg&) {});
    EXPECT_EQ(Calls{"UpdateRootLabel"}, rec.calls);
    EXPECT_EQ(0, std::memcmp(&before, &model.Cfg, sizeof before));
    EXPECT_TRUE(settings.Velt2Module);
}

TEST_F(ModuleProperties, CancelChangesNothingAndLeavesTheTreeAlone) {
    const RioCfg before = model.Cfg;
    Run(
        [](CVeltAbRioCfgDlg& d) {
            d.Name.Set("Other");
            d.SelectBaud(3);
            d.Velt2 = false;
            d.ClrActInpOnClxPrg = true;
        },
        false);
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_EQ(0, std::memcmp(&before, &model.Cfg, sizeof before));
    EXPECT_TRUE(settings.Velt2Module);
}

TEST_F(ModuleProperties, EachChangeMarksModifiedOnceInTheFixedOrder) {
    struct Case {
        const char* what;
        std::function<void(CVeltAbRioCfgDlg&)> edit;
        int marks;
    };
    // The first case differs from the stored "Plant" in the case of one letter, which already
    // counts as a change.
    const Case cases[] = {
        {"case of one letter", [](CVeltAbRioCfgDlg& d) { d.Name.Set("plant"); }, 1},
        {"baud", [](CVeltAbRioCfgDlg& d) { d.SelectBaud(3); }, 1},
        {"VELT2 only", [](CVeltAbRioCfgDlg& d) { d.Velt2 = false; }, 1},
        {"clear inputs", [](CVeltAbRioCfgDlg& d) { d.ClrActInpOnClxPrg = true; }, 1},
        {"all four",
         [](CVeltAbRioCfgDlg& d) {
             d.Name.Set("New");
             d.SelectBaud(0);
             d.Velt2 = false;
             d.ClrActInpOnClxPrg = true;
         },
         4},
    };
    for (const Case& c : cases) {
        // The framework calls SetUp once per test, so it is called again here to put the four
        // values back before each case. Otherwise an earlier edit would be the stored value and no
        // longer count as a change.
        SetUp();
        rec.calls.clear();
        Run(c.edit);
        Calls expected(static_cast<size_t>(c.marks), "MarkModified");
        expected.push_back("UpdateRootLabel");
        EXPECT_EQ(expected, rec.calls) << c.what;
    }
}

TEST_F(ModuleProperties, StoresTheFieldsAndTouchesOnlyBitZeroOfCfgFlags) {
    Run([](CVeltAbRioCfgDlg& d) {
        // 31 characters fill positions 0 to 30 and leave position 31 for the terminator.
        d.Name.Set(std::string(31, 'N'));
        d.SelectBaud(3);
        d.Velt2 = false;
        d.ClrActInpOnClxPrg = true;
    });
    EXPECT_EQ(std::string(31, 'N'), std::string(model.Cfg.VeltName.data()));
    EXPECT_EQ('\0', model.Cfg.VeltName[31]);
    EXPECT_EQ(3u, model.Cfg.Baud);
    // 0x100 with bit 0 set is 0x101; clearing the flag in the second run gives 0x100 again.
    EXPECT_EQ(0x101u, model.Cfg.CfgFlags);
    EXPECT_FALSE(settings.Velt2Module);
    EXPECT_NE(std::string::npos, RootLabel(model).find("- Auto Baud -")) << RootLabel(model);

    rec.calls.clear();
    Run([](CVeltAbRioCfgDlg& d) { d.ClrActInpOnClxPrg = false; });
    EXPECT_EQ(0x100u, model.Cfg.CfgFlags);
}

// A quote cannot stand in the file's quoted name: it is left out of the image as the file leaves it out,
// and a name that is the old one once cleaned is no change.
TEST_F(ModuleProperties, NameIsStoredAsTheFileCarriesIt) {
    // Both quotes go and the rest stays, digits and space included.
    Run([](CVeltAbRioCfgDlg& d) { d.Name.Set("Line \"3\""); });
    EXPECT_EQ("Line 3", FieldText(model.Cfg.VeltName));
    EXPECT_EQ((Calls{"MarkModified", "UpdateRootLabel"}), rec.calls);
    rec.calls.clear();
    // The name is cleaned before it is compared. Without the quote it equals the stored name, so
    // there is no mark.
    Run([](CVeltAbRioCfgDlg& d) { d.Name.Set("Line 3\""); });
    EXPECT_EQ(Calls{"UpdateRootLabel"}, rec.calls);
}

TEST_F(ModuleProperties, BaudOutsideTheListStaysWhenNothingIsChosen) {
    // 9 matches no entry of the baud list, so the dialog opens with nothing chosen, and OK must
    // then leave the stored value alone.
    model.Cfg.Baud = 9;
    Run([](CVeltAbRioCfgDlg&) {});
    EXPECT_EQ(9u, model.Cfg.Baud);
    EXPECT_EQ(Calls{"UpdateRootLabel"}, rec.calls);
}

TEST_F(ModuleProperties, OverlongNameKeepsTheDialogOpenUntilItIsShortened) {
    // With every byte filled there is no terminator, and the name is too long for the dialog to
    // accept.
    model.Cfg.VeltName.fill('Q');
    host.Expect("VeltAbRioCfgAdpt", MsgAnswer::Ok);
    Run([&](CVeltAbRioCfgDlg& d) {
        // This first OnOk uses up the scripted message box. The second one, made by Run after the
        // edit, stores the short name.
        EXPECT_FALSE(d.OnOk(host));
        d.Name.Set("Short");
    });
    EXPECT_EQ("Short", std::string(model.Cfg.VeltName.data()));
    EXPECT_EQ((Calls{"MarkModified", "UpdateRootLabel"}), rec.calls);
}

}  // namespace
}  // namespace velt
