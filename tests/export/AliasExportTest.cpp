/*
 * Runs ExportAliases against a scripted host that plays the user: a callback receives the export
 * dialog, edits its fields and returns true to accept or false to cancel. The script must be set
 * up before the call. A table of cases compares the whole exported file with a stored one, while
 * the separate fixture covers exports that return false: an unmapped entry, a cancelled dialog and
 * a file that cannot be opened. Each of them also checks what becomes of the output file or of the
 * remembered name in the settings.
 */
#include "export/AliasExport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "export/PlantFixture.h"
#include "support/CountingListener.h"
#include "support/ScriptedHost.h"
#include "support/TempDir.h"

namespace velt {
namespace {

using test::ReadWholeFile;
using test::ScriptedHost;
using test::TempDir;

// One row of the table: the model and settings to start from, the user's edits in the dialog, and
// the file and messages that must result.
struct AliasCase {
    // cppcheck-suppress unusedStructMember ; read by the test-name generator through param
    const char* label;
    // False leaves the model as constructed, which gives the export of an empty configuration.
    bool plant;
    bool velt2;
    // Edits made after the defaults are checked; left empty, the dialog is accepted with its
    // defaults.
    std::function<void(CExpDlg&)> fill;
    const char* expected;
    int templateMessages;  // one per section that needs the missing GONE template
};

class AliasExportFiles : public ::testing::TestWithParam<AliasCase> {};

TEST_P(AliasExportFiles, MatchExpectedFileByteForByte) {
    const AliasCase& c = GetParam();
    TempDir dir;
    auto model = std::make_unique<RioModel>();
    auto tpl = std::make_unique<BtModTpl>();
    test::CountingListener listener;
    if (c.plant) test::BuildPlant(*model);
    // Attached only after the plant is built, so that the changes made by building it are not
    // counted and the count must stay 0.
    model->SetListener(&listener);

    StartupSettings settings;
    settings.TemplatesDir = test::WritePlantTemplates(dir);
    settings.ExportFile = dir.File("old.csv");
    settings.ConnectedModuleName = "Adpt";
    settings.Velt2Module = c.velt2;

    ScriptedHost host;
    host.ExpectDialog([&](DialogState& state) {
        // The cast to a reference throws if the export opens another kind of dialog. The next two
        // checks show that the fields start from the settings.
        auto& dlg = dynamic_cast<CExpDlg&>(state);
        EXPECT_EQ(dir.File("old.csv"), dlg.FileName.Text());
        EXPECT_EQ("Adpt", dlg.MonInpBaseTag.Text());
        // A name other than the remembered old.csv, so that the later check can tell that the
        // settings took over the accepted one.
        dlg.FileName.Set(dir.File("out.csv"));
        // Calling an empty std::function would throw, hence the test first.
        if (c.fill) c.fill(dlg);
        return true;
    });
    for (int k = 0; k < c.templateMessages; ++k)
        host.Expect("Export Aliases - BT MOD Template", MsgAnswer::Ok);

    EXPECT_TRUE(ExportAliases(host, *model, settings, *tpl));
    EXPECT_TRUE(host.Done());
    // The plant cases get the same text each time, once per section concerned; with no messages
    // the loop checks nothing.
    for (const auto& q : host.asked)
        EXPECT_EQ("Unable to Open BtModule Template File GONE.BtModTpl\r\n", q.Text);
    EXPECT_EQ(dir.File("out.csv"), settings.ExportFile);
    EXPECT_EQ(test::ExpectedExport(c.expected), ReadWholeFile(dir.File("out.csv")));
    EXPECT_EQ(0, listener.modified) << "the export changes nothing in the configuration";
}

// The label ends the test's name, as in
// Sections/AliasExportFiles.MatchExpectedFileByteForByte/PlantDefaults, so it must be unique and
// use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Sections, AliasExportFiles,
    ::testing::Values(AliasCase{"EmptyVelt2", false, true, {}, "empty_velt2.csv", 0},
                      AliasCase{"EmptyFirstGeneration", false, false, {}, "empty_velt1.csv", 0},
                      AliasCase{"PlantDefaults", true, true, {}, "plant_defaults.csv", 3},
                      AliasCase{"PlantOptions", true, false,
                                [](CExpDlg& d) {
                                    // Both base tags, Mod1 and Mod2, differ from the default Adpt
                                    // and from each other, so a mix-up of sections would show in
                                    // the file.
                                    d.MonInpPrefix.Set("In_");
                                    d.MonInpBaseTag.Set("Mod1");
                                    d.MonOutPrefix.Set("Out_");
                                    d.MonOutSkipCfgWords = true;
                                    d.ActInpPrefix.Set("Act_");
                                    d.ActInpBaseTag.Set("Mod2");
                                    d.PlaceholderPrefix.Set("Ph_");
                                    d.PlaceholderBaseTag.Set("PhTag");
                                    d.PlaceholderSkipCfgWords = true;
                                },
                                "plant_options.csv", 3},
                      AliasCase{"PlantMinimal", true, true,
                                [](CExpDlg& d) {
                                    // With these three sections off, 2 template messages are
                                    // expected instead of 3.
                                    d.ActInpEnabled = false;
                                    d.PlaceholdersEnabled = false;
                                    d.DiagnosticsEnabled = false;
                                },
                                "plant_minimal.csv", 2}),
    [](const auto& p) { return std::string(p.param.label); });

class AliasExportTest : public ::testing::Test {
  protected:
    TempDir dir;
    std::unique_ptr<RioModel> model = std::make_unique<RioModel>();
    std::unique_ptr<BtModTpl> tpl = std::make_unique<BtModTpl>();
    StartupSettings settings;
    ScriptedHost host;
};

TEST_F(AliasExportTest, UnmappedEntryStopsBeforeTheDialog) {
    test::BuildPlant(*model);
    test::UnmapGoneBtw(*model);
    settings.ExportFile = dir.File("out.csv");

    // Only this message is scripted and no dialog, since the mapping check comes first and ends
    // the export.
    host.Expect("Check Scheduled Addresses", MsgAnswer::Ok);
    EXPECT_FALSE(ExportAliases(host, *model, settings, *tpl));
    ASSERT_EQ(1u, host.asked.size());
    EXPECT_EQ("BTW Data 03 7 0 Not Mapped", host.asked[0].Text);
    EXPECT_EQ(MsgIcon::Error, host.asked[0].Icon);
    EXPECT_FALSE(std::filesystem::exists(dir.File("out.csv")));
}

TEST_F(AliasExportTest, CancelWritesNothingAndKeepsTheRememberedName) {
    settings.ExportFile = dir.File("old.csv");
    host.ExpectDialog([&](DialogState& state) {
        // The name is changed before cancelling, to show that an edit in a cancelled dialog does
        // not reach the settings.
        dynamic_cast<CExpDlg&>(state).FileName.Set(dir.File("new.csv"));
        return false;
    });
    EXPECT_FALSE(ExportAliases(host, *model, settings, *tpl));
    EXPECT_EQ(dir.File("old.csv"), settings.ExportFile);
    EXPECT_FALSE(std::filesystem::exists(dir.File("new.csv")));
}

TEST_F(AliasExportTest, FileThatCannotBeWrittenIsReportedAndTheNameIsKept) {
    // The folder is never created, so opening the file fails.
    const std::string target = dir.File("missing-folder/out.csv");
    host.ExpectDialog([&](DialogState& state) {
        dynamic_cast<CExpDlg&>(state).FileName.Set(target);
        return true;
    });
    host.Expect("Export Aliases", MsgAnswer::Ok);
    EXPECT_FALSE(ExportAliases(host, *model, settings, *tpl));
    ASSERT_EQ(1u, host.asked.size());
    EXPECT_EQ("Unable to Open RSLogix5000 Alias File " + target + "\n", host.asked[0].Text);
    EXPECT_EQ(MsgIcon::None, host.asked[0].Icon);
    // Unlike after a cancel, the accepted name is remembered although the export failed.
    EXPECT_EQ(target, settings.ExportFile);
}

}  // namespace
}  // namespace velt
