/*
 * Runs the scanner configuration export against a simulated module and compares the file, the
 * requests sent and the messages shown with fixed expectations. The fixture fills the model, the
 * template folder and the simulator's state with one plant; a test then picks the data source
 * through a scripted dialog. Faults, dialog answers and expected message boxes have to be in place
 * before ExportScanner runs, because the export meets them during that call. The failure cases
 * share one parameterised body, while the last test calls BuildScannerFile directly and checks the
 * text without dialog or file.
 */
#include "export/ScannerExport.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "export/PlantFixture.h"
#include "platform/LittleEndian.h"
#include "support/OnlineFixture.h"

namespace velt {
namespace {

using test::ReadWholeFile;

class ScannerExportTest : public test::OnlineTest {
  protected:
    ScannerExportTest() {
        test::BuildScannerPlant(*model);
        test::WriteScannerTemplates(dir);
        test::HearScannerPlant(sim.State);
        // Differs from Target(), so a test can tell whether the export stored the name chosen in
        // the dialog or kept the remembered one.
        settings.ScanExportFile = dir.File("old.VeltAbRioScan");
        // Cleared last, so that the zero checked after an export does not count changes made by
        // this setup.
        listener.modified = 0;
    }

    // Scripts one dialog: checks what the export offers (the remembered file and an online
    // capture), then enters Target() and the wanted source and accepts by returning true. The cast
    // to a reference throws std::bad_cast if another kind of dialog comes up.
    void ExpectDialog(ScanSource source) {
        host.ExpectDialog([this, source](DialogState& state) {
            auto& dlg = dynamic_cast<CExpMasDlg&>(state);
            EXPECT_EQ(dir.File("old.VeltAbRioScan"), dlg.FileName.Text());
            EXPECT_EQ(ScanSource::CaptureOnline, dlg.Source);
            dlg.FileName.Set(Target());
            dlg.Source = source;
            return true;
        });
    }
    std::string Target() const { return dir.File("out.VeltAbRioScan"); }
};

TEST_F(ScannerExportTest, DefaultsFromTemplatesNeedNoModule) {
    // Index 0 is the fixed rate 57k, so the expected file does not depend on the detected rate in
    // GlobalDiag.
    model->Cfg.Baud = 0;
    Start();
    ExpectDialog(ScanSource::Templates);
    auto c = Ctx();
    EXPECT_TRUE(ExportScanner(c));

    EXPECT_TRUE(host.asked.empty());
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(Target(), settings.ScanExportFile);
    EXPECT_EQ(test::ExpectedExport("scanner_templates.VeltAbRioScan"), ReadWholeFile(Target()));
    EXPECT_EQ(0, listener.modified);
}

TEST_F(ScannerExportTest, CaptureReadsTimesAndConfigurationWordsFromTheModule) {
    Start();
    ExpectDialog(ScanSource::CaptureOnline);
    auto c = Ctx();
    EXPECT_TRUE(ExportScanner(c));

    EXPECT_TRUE(host.asked.empty());
    // The start is the module index times 64 words: 53 * 64 = 3392 and 169 * 64 = 10816. Module 90
    // is defined too but sits in an active rack, and no request may name it.
    EXPECT_EQ((std::vector<std::string>{"Identify", "ReadGlobalDiag", "ReadModuleDiag index=53",
                                        "ReadBtData start=3392 count=64 area=2", "ReadModuleDiag index=169",
                                        "ReadBtData start=10816 count=64 area=2"}),
              Requests());
    EXPECT_EQ(test::ExpectedExport("scanner_capture.VeltAbRioScan"), ReadWholeFile(Target()));
    // The rack is shown in octal: index 169 = 10 * 16 + 4 * 2 + 1 is rack 10, group 4, slot 1,
    // hence "12 4 1".
    EXPECT_EQ((std::vector<std::string>{"Identifying the module at 127.0.0.1", "Reading BT module 03 2 1",
                                        "Reading BT module 12 4 1"}),
              host.progress);
    EXPECT_EQ(25, GetLe16(model->BtDiagTbl[53], 18)) << "the diagnostic records read stay in the model";
    EXPECT_NE(0u, link->ConnectedIp()) << "the export leaves the connection open";
    EXPECT_EQ(0, host.waitDepth);
    EXPECT_EQ(0, listener.modified);
}

struct ScanFailure {
    // cppcheck-suppress unusedStructMember ; read by the test-name generator through param
    const char* label;
    // Called before Start(). A plain function pointer takes only lambdas without captures, so the
    // simulator and the template folder come in as arguments.
    void (*setup)(sim::ModuleSim&, const std::string& templatesDir);
    const char* caption;
};

// WithParamInterface adds the parameter alone; TestWithParam would bring a second testing::Test
// base beside the fixture's own.
class ScannerExportFailure : public ScannerExportTest, public ::testing::WithParamInterface<ScanFailure> {};

TEST_P(ScannerExportFailure, LeavesNoNewFileAndTheOldOneAsItWas) {
    const ScanFailure& f = GetParam();
    f.setup(sim, settings.TemplatesDir);
    Start();
    test::WriteWholeFile(Target(), "the scanner file of yesterday\r\n");
    ExpectDialog(ScanSource::CaptureOnline);
    host.Expect(f.caption, MsgAnswer::Ok);
    auto c = Ctx();
    EXPECT_FALSE(ExportScanner(c));

    ASSERT_EQ(1u, host.asked.size());
    EXPECT_EQ(MsgIcon::Error, host.asked[0].Icon);
    EXPECT_EQ("the scanner file of yesterday\r\n", ReadWholeFile(Target()));
    // Two entries are expected in the folder, Templates and the target file; one is taken off for
    // Templates. The iterator does not descend, so the template removed by one case does not
    // change the count.
    EXPECT_EQ(1u, std::distance(std::filesystem::directory_iterator(dir.Path()), {}) - 1)
        << "no temporary file is left beside it";
    // The accepted name is remembered although the export failed; only a cancelled dialog keeps
    // the old one.
    EXPECT_EQ(Target(), settings.ScanExportFile);
    EXPECT_EQ(0, host.waitDepth);
}

// The first four cases follow the order of the requests in a capture, so each one stops the export
// a step later than the one before.
INSTANTIATE_TEST_SUITE_P(
    PartWay, ScannerExportFailure,
    ::testing::Values(
        ScanFailure{"Identification",
                    [](sim::ModuleSim& s, const std::string&) { s.Faults.StatusFor[257] = 0x0300; },
                    "VELT-IP Check"},
        ScanFailure{"GlobalDiag",
                    [](sim::ModuleSim& s, const std::string&) { s.Faults.StatusFor[300] = 0x0600; },
                    "Read Global Diagnostic Counters"},
        ScanFailure{"ModuleDiag",
                    [](sim::ModuleSim& s, const std::string&) { s.Faults.StatusFor[303] = 0x0600; },
                    "Read Module Diag"},
        ScanFailure{"BtwData",
                    [](sim::ModuleSim& s, const std::string&) { s.Faults.StatusFor[298] = 0x0600; },
                    "BTW Data Read Error"},
        // The second module's template is missing: the first module's line is never written alone.
        ScanFailure{"Template",
                    [](sim::ModuleSim&, const std::string& templates) {
                        std::filesystem::remove(templates + "/ABCDEFGHIJKLMNO.BtModTpl");
                    },
                    "BT Module Template"}),
    [](const auto& p) { return std::string(p.param.label); });

TEST_F(ScannerExportTest, FileThatCannotBeWrittenIsReported) {
    Start();
    const std::string target = dir.File("missing-folder/out.VeltAbRioScan");
    host.ExpectDialog([&](DialogState& state) {
        auto& dlg = dynamic_cast<CExpMasDlg&>(state);
        // The folder is not created anywhere, so opening the file fails. ExpectDialog() cannot be
        // used here because it enters Target().
        dlg.FileName.Set(target);
        dlg.Source = ScanSource::Templates;
        return true;
    });
    host.Expect("Export Aliases", MsgAnswer::Ok);
    auto c = Ctx();
    EXPECT_FALSE(ExportScanner(c));
    ASSERT_EQ(1u, host.asked.size());
    EXPECT_EQ("Unable to Open Export Scanner Configuration File " + target + "\n", host.asked[0].Text);
    EXPECT_EQ(MsgIcon::None, host.asked[0].Icon);
}

TEST_F(ScannerExportTest, CancelWritesNothing) {
    Start();
    host.ExpectDialog([](DialogState&) { return false; });
    auto c = Ctx();
    EXPECT_FALSE(ExportScanner(c));
    EXPECT_EQ(dir.File("old.VeltAbRioScan"), settings.ScanExportFile);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(ScannerExportTest, EmptyConfigurationAndBaudTexts) {
    Start();
    model->ResetConfig();
    auto c = Ctx();
    EXPECT_EQ(test::ExpectedExport("scanner_empty.VeltAbRioScan"),
              BuildScannerFile(c, ScanSource::Templates));

    struct BaudCase {
        // cppcheck-suppress unusedStructMember ; read in the loop below; cppcheck loses a braced list's type
        uint32_t baud;
        // cppcheck-suppress unusedStructMember ; read in the loop below; cppcheck loses a braced list's type
        uint8_t detected;
        // cppcheck-suppress unusedStructMember ; read in the loop below; cppcheck loses a braced list's type
        const char* line;
    };
    // Indexes 0 to 2 give their own text whatever was detected. Index 3 takes the detected rate:
    // {3, 1} gives 115k. Index 7 must not be treated like 3, so {7, 1} gives Auto although 1 has a
    // text.
    for (const auto& b :
         {BaudCase{0, 3, "Baud,  57k"}, BaudCase{1, 3, "Baud, 115k"}, BaudCase{2, 3, "Baud, 230k"},
          BaudCase{3, 1, "Baud, 115k"}, BaudCase{3, 3, "Baud, Auto"},
          // Indexes without a text, from an uploaded image or the module's counters.
          BaudCase{7, 1, "Baud, Auto"}, BaudCase{3, 9, "Baud, Auto"}}) {
        model->Cfg.Baud = b.baud;
        model->GlobalDiag[0] = b.detected;
        const auto text = BuildScannerFile(c, ScanSource::Templates);
        ASSERT_TRUE(text);
        const std::string start = std::string("VELT-AB-RIO-Scanner\r\n\r\n") + b.line + "\r\n";
        // Only the head of the text is compared. The detected index is widened to unsigned because
        // a uint8_t would be streamed as a character.
        EXPECT_EQ(start, text->substr(0, start.size())) << b.baud << " " << unsigned{b.detected};
    }
}

}  // namespace
}  // namespace velt
