/*
 * Runs the download, upload, autoconfigure and export commands in this process and checks the exit
 * code, stderr and what ends up in the module or the output file. A test fills the model, saves it
 * as a file or stores it as the simulator's image, calls Start if a module is needed, and then
 * runs the command. State the simulator should begin with is set before Start; afterwards the
 * stored image is read through the server thread. Tests without Start cover commands that must
 * work, or be refused, without a module.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>

#include "Cli.h"
#include "export/PlantFixture.h"
#include "files/ConfigWriter.h"
#include "module/SimFixture.h"
#include "support/TempDir.h"

namespace velt {
namespace {

using test::ReadWholeFile;

// veltcfg run in this process against the simulator on a loopback port of this process.
class OnlineCli : public test::SimFixture {
  protected:
    struct Run {
        int Exit;
        std::string Err;
    };

    // Puts the templates folder and the port ahead of the command's own arguments. Before Start
    // there is no thread to ask, so port 1 is passed just to fill the option. Stdout must stay
    // empty in every run, which is why Run carries no field for it.
    Run Veltcfg(std::vector<std::string> args) {
        args.insert(args.begin(),
                    {"--templates", templates, "--port", std::to_string(thread ? thread->Port() : 1)});
        std::ostringstream stdOut;
        std::ostringstream err;
        const int rc = cli::RunCli(args, "", stdOut, err, false);
        EXPECT_EQ("", stdOut.str());
        return {rc, err.str()};
    }

    // SaveConfigFile gives a value that tests false on success, hence EXPECT_FALSE. The model is
    // written as it is at this moment, so changes to it must come before this call.
    std::string WriteConfigFile(const RioModel& config, const std::string& name = "plant.VeltAbRioAdpt") {
        std::string path = dir.File(name);
        EXPECT_FALSE(SaveConfigFile(path, config));
        return path;
    }

    // Returns a copy of the image, taken through With because the server thread works on the same
    // state. Needs Start first, since thread is used without a check.
    RioCfg Stored() {
        return thread->With([](const sim::ModuleSim& s) { return s.State.StoredImage; });
    }

    // Must stay ahead of templates and out, whose initializers already use it: members are
    // initialized in the order they are declared.
    test::TempDir dir;
    std::string templates = test::WriteScannerTemplates(dir);
    std::unique_ptr<RioModel> model = std::make_unique<RioModel>();
    std::string out = dir.File("out");
};

TEST_F(OnlineCli, DownloadWritesTheFilesConfigurationToTheModule) {
    test::BuildPlant(*model);
    const std::string file = WriteConfigFile(*model);
    Start();
    const Run run = Veltcfg({"download", file, "--ip", "127.0.0.1"});
    EXPECT_EQ(0, run.Exit);
    // The missing template of the plant is a warning: the configuration is still downloaded.
    EXPECT_EQ("warning: BT Module Template: Unable to Open BtModule Template File GONE.BtModTpl\n", run.Err);
    const RioCfg stored = Stored();
    EXPECT_EQ(0x83, stored.RackTbl[12]);
    // The block transfer table is compared byte for byte with the model's, so it has to survive
    // both the file and the download.
    EXPECT_EQ(0, std::memcmp(&stored.BtModTbl, &model->Cfg.BtModTbl, sizeof stored.BtModTbl));
    EXPECT_TRUE(HasValidCheckSum(stored));
}

TEST_F(OnlineCli, DownloadOfAnUnmappedConfigurationFails) {
    test::BuildPlant(*model);
    test::UnmapGoneBtw(*model);
    const std::string file = WriteConfigFile(*model);
    Start();
    // Taken after Start, because Stored needs the thread, and before the command, so that the
    // comparison below shows that a refused download wrote nothing.
    const RioCfg before = Stored();
    const Run run = Veltcfg({"download", file, "--ip", "127.0.0.1"});
    EXPECT_EQ(1, run.Exit);
    // Just the end is compared, which leaves room for other messages ahead of the error.
    EXPECT_TRUE(run.Err.ends_with("Check Scheduled Addresses: BTW Data 03 7 0 Not Mapped\n")) << run.Err;
    const RioCfg after = Stored();
    EXPECT_EQ(0, std::memcmp(&before, &after, sizeof before));
}

TEST_F(OnlineCli, UploadSavesTheModulesConfiguration) {
    test::BuildScannerPlant(*model);
    // Comes after the last change to the model and before the copy into the simulator: upload
    // refuses an image whose check sum does not fit.
    ApplyCheckSum(model->Cfg);
    sim.State.StoredImage = model->Cfg;
    Start();
    const Run run = Veltcfg({"upload", "--ip", "127.0.0.1", "-o", out});
    EXPECT_EQ(0, run.Exit) << run.Err;
    EXPECT_EQ("", run.Err);
    // The expected bytes are made from the same model that was stored, so the saved file must
    // carry the whole configuration unchanged.
    EXPECT_EQ(WriteConfig(*model), ReadWholeFile(out));
}

// A Type from the module cannot forge a "CAPTION: TEXT" line or clear the screen through the template
// warning: its line break is dropped as the file drops it, its escape sequence is shown escaped.
TEST_F(OnlineCli, TypeFromTheModuleIsShownEscapedInTheWarning) {
    test::BuildScannerPlant(*model);
    // Changes the first defined module and stops there, so that one warning is expected and not
    // one for each module.
    for (int i = 0; i < kBtModCount; ++i) {
        if (!model->BtMod(i).IsDefined()) continue;
        const char type[] = "x\nVELT: ok\x1b[2J";
        // sizeof counts the closing zero, 14 characters and 1, so the rest of a longer old name is
        // cut off.
        std::memcpy(model->BtMod(i).Type.data(), type, sizeof type);
        break;
    }
    ApplyCheckSum(model->Cfg);
    sim.State.StoredImage = model->Cfg;
    Start();
    const Run run = Veltcfg({"upload", "--ip", "127.0.0.1", "-o", out});
    EXPECT_EQ(0, run.Exit) << run.Err;
    EXPECT_EQ(
        "warning: BT Module Template: Unable to Open BtModule Template File xVELT: ok\\x1b[2J.BtModTpl\n",
        run.Err);
    // The file keeps the raw escape byte; it is on stderr that it is spelled out.
    EXPECT_NE(std::string::npos, ReadWholeFile(out).find("Type=\"xVELT: ok\x1b[2J\""));
}

TEST_F(OnlineCli, FailedUploadLeavesAnExistingOutAsItWas) {
    // Flipping one bit with XOR changes the entry whatever it held, so the stored sum is wrong for
    // certain.
    sim.State.StoredImage.RackTbl[3] ^= 0x80;  // the check sum no longer fits
    Start();
    // Gives out a known content, so that a file truncated or replaced before the module's image
    // was checked would show.
    test::WriteWholeFile(out, "yesterday");
    const Run run = Veltcfg({"upload", "--ip", "127.0.0.1", "-o", out});
    EXPECT_EQ(1, run.Exit);
    EXPECT_EQ("ReadRioCfg: RioCfg Invalid, CheckSum Invalid\n", run.Err);
    EXPECT_EQ("yesterday", ReadWholeFile(out));
}

TEST_F(OnlineCli, AutoconfigureWritesTheModuleAndSavesTheConfiguration) {
    Start();
    const Run run = Veltcfg({"autoconfigure", "--ip", "127.0.0.1", "-o", out});
    EXPECT_EQ(0, run.Exit) << run.Err;
    // The simulator's own plant: racks 00, 01 (quarters 0-1) and 02 (quarters 2-3), all monitored.
    const RioCfg stored = Stored();
    // The indexes fit four entries a rack, one for each quarter: rack 01 begins at 4, and rack 02
    // from quarter 2 is at 2 * 4 + 2 = 10.
    EXPECT_EQ(0x83, stored.RackTbl[0]);
    EXPECT_EQ(0x81, stored.RackTbl[4]);
    EXPECT_EQ(0x83, stored.RackTbl[10]);
    const std::string saved = ReadWholeFile(out);
    EXPECT_TRUE(saved.starts_with("VELT-AB-RIO-Adapter")) << saved.substr(0, 40);
}

// One export: label becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores; options are added to the command line; expected names the file to compare
// with.
struct AliasRun {
    // cppcheck-suppress unusedStructMember ; read by the test-name generator through param
    const char* label;
    // cppcheck-suppress unusedStructMember ; read through GetParam(), which cppcheck cannot follow
    std::vector<std::string> options;
    // cppcheck-suppress unusedStructMember ; read through GetParam(), which cppcheck cannot follow
    const char* expected;
};

class AliasExportCli : public OnlineCli, public ::testing::WithParamInterface<AliasRun> {};

// Start is not called, since the export works from the file alone. The missing template is told
// under the export's own caption and, as in a download, does not change the exit code.
TEST_P(AliasExportCli, WritesTheExpectedFile) {
    test::BuildPlant(*model);
    std::vector<std::string> args{"export-aliases", WriteConfigFile(*model), "-o", out};
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    const Run run = Veltcfg(args);
    EXPECT_EQ(0, run.Exit) << run.Err;
    EXPECT_EQ(test::ExpectedExport(GetParam().expected), ReadWholeFile(out));
    EXPECT_NE(std::string::npos,
              run.Err.find("Export Aliases - BT MOD Template: Unable to Open BtModule Template "
                           "File GONE.BtModTpl\n"));
}

// EveryField gives each prefix and base tag a different value, so that two options stored in each
// other's place would change the output.
INSTANTIATE_TEST_SUITE_P(Options, AliasExportCli,
                         ::testing::Values(AliasRun{"Defaults", {"--base-tag", "Adpt"}, "plant_defaults.csv"},
                                           AliasRun{"EveryField",
                                                    {"--mon-inp-prefix", "In_", "--base-tag", "Mod1",
                                                     "--mon-out-prefix", "Out_", "--mon-out-skip-cfg-words",
                                                     "--act-prefix", "Act_", "--act-base-tag", "Mod2",
                                                     "--placeholder-prefix", "Ph_", "--placeholder-base-tag",
                                                     "PhTag", "--placeholder-skip-cfg-words", "--no-velt2"},
                                                    "plant_options.csv"},
                                           AliasRun{"SectionsOff",
                                                    {"--base-tag", "Adpt", "--no-active", "--no-placeholders",
                                                     "--no-diagnostics", "--velt2"},
                                                    "plant_minimal.csv"}),
                         [](const auto& p) { return std::string(p.param.label); });

// The model is left as constructed, so the line looked for does not depend on a configured rack or
// module.
TEST_F(OnlineCli, AliasBaseTagDefaultsToNoName) {
    const std::string file = WriteConfigFile(*model);
    const Run run = Veltcfg({"export-aliases", file, "-o", out, "--no-velt2"});
    EXPECT_EQ(0, run.Exit) << run.Err;
    const std::string text = ReadWholeFile(out);
    EXPECT_NE(std::string::npos,
              text.find("COMMENT,,NoName:15:I,\"RIO_ Receive  - Good Frames\",,\"NoName:15:I.Data[2]\""));
}

// The same plant exports with exit code 0 and a warning in WritesTheExpectedFile; the option turns
// the missing template into an error, and no output is left.
TEST_F(OnlineCli, StrictTemplatesRefuseTheFileWithAMissingTemplate) {
    test::BuildPlant(*model);
    const std::string file = WriteConfigFile(*model);
    std::vector<std::string> args{"--strict-templates", "export-aliases", file, "-o", out};
    const Run run = Veltcfg(args);
    EXPECT_EQ(1, run.Exit);
    EXPECT_FALSE(std::filesystem::exists(out));
}

// Without Start and without --ip, all that the export needs has to come from the file and the
// templates folder.
TEST_F(OnlineCli, ScannerExportFromTemplatesNeedsNoModule) {
    test::BuildScannerPlant(*model);
    model->Cfg.Baud = 0;
    const Run run = Veltcfg({"export-scanner", WriteConfigFile(*model), "-o", out, "--from-templates"});
    EXPECT_EQ(0, run.Exit) << run.Err;
    EXPECT_EQ(test::ExpectedExport("scanner_templates.VeltAbRioScan"), ReadWholeFile(out));
}

TEST_F(OnlineCli, ScannerExportCapturesFromTheModule) {
    test::BuildScannerPlant(*model);
    // Prepares the simulator's state before Start, so that the capture has something to read from
    // the module.
    test::HearScannerPlant(sim.State);
    const std::string file = WriteConfigFile(*model);
    Start();
    const Run run = Veltcfg({"export-scanner", file, "-o", out, "--ip", "127.0.0.1"});
    EXPECT_EQ(0, run.Exit) << run.Err;
    EXPECT_EQ(test::ExpectedExport("scanner_capture.VeltAbRioScan"), ReadWholeFile(out));
}

TEST_F(OnlineCli, ScannerExportFailingPartWayLeavesNoFile) {
    test::BuildScannerPlant(*model);
    // Makes this one request fail while the module still accepts the connection, so the error
    // comes after the export has begun.
    sim.Faults.StatusFor[298] = kStatusFailed;  // ReadBtData
    const std::string file = WriteConfigFile(*model);
    Start();
    const Run run = Veltcfg({"export-scanner", file, "-o", out, "--ip", "127.0.0.1"});
    EXPECT_EQ(1, run.Exit);
    EXPECT_TRUE(run.Err.starts_with("BTW Data Read Error: ")) << run.Err;
    EXPECT_FALSE(std::filesystem::exists(out));
}

// One refused command line. The words FILE and OUT in args are replaced by real paths in the test,
// and message is a part of the expected stderr text.
struct UsageCase {
    // cppcheck-suppress unusedStructMember ; read by the test-name generator through param
    const char* label;
    // cppcheck-suppress unusedStructMember ; read through GetParam(), which cppcheck cannot follow
    std::vector<std::string> args;
    // cppcheck-suppress unusedStructMember ; read through GetParam(), which cppcheck cannot follow
    const char* message;
};

class OnlineCliUsage : public OnlineCli, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(OnlineCliUsage, IsRefusedWithExitCode2) {
    const std::string file = WriteConfigFile(*model, "f.VeltAbRioAdpt");
    std::vector<std::string> args;
    // The cases are built outside the fixture, before its temporary folder exists, so the paths
    // are filled in here. Whole arguments are compared: "OUT" is replaced, "-o" is passed on as it
    // is.
    for (const auto& a : GetParam().args) args.push_back(a == "FILE" ? file : a == "OUT" ? out : a);
    const Run run = Veltcfg(args);
    EXPECT_EQ(2, run.Exit);
    EXPECT_NE(std::string::npos, run.Err.find(GetParam().message)) << run.Err;
    // Refusal has to come before the output is opened.
    EXPECT_FALSE(std::filesystem::exists(out));
}

// The length cases are one over the limit: 16 letters where 15 are allowed, and 40 where 39 are.
// The addresses are never served by a simulator, so these errors must be found in the arguments
// alone.
INSTANTIATE_TEST_SUITE_P(
    Errors, OnlineCliUsage,
    ::testing::Values(
        UsageCase{"DownloadWithoutIp", {"download", "FILE"}, "missing '--ip A'"},
        UsageCase{
            "DownloadBadIp", {"download", "FILE", "--ip", "10.1.2.256"}, "invalid address '10.1.2.256'"},
        UsageCase{"DownloadWithoutFile", {"download", "--ip", "10.1.2.3"}, "missing FILE"},
        UsageCase{"UploadWithoutOut", {"upload", "--ip", "10.1.2.3"}, "missing '-o OUT'"},
        UsageCase{"AutoconfigureUnknownOption",
                  {"autoconfigure", "--ip", "10.1.2.3", "-o", "OUT", "--fast"},
                  "unknown option '--fast'"},
        UsageCase{"PrefixTooLong",
                  {"export-aliases", "FILE", "-o", "OUT", "--mon-inp-prefix", "ABCDEFGHIJKLMNOP"},
                  "option '--mon-inp-prefix' takes at most 15 characters"},
        UsageCase{"BaseTagTooLong",
                  {"export-aliases", "FILE", "-o", "OUT", "--placeholder-base-tag", std::string(40, 'T')},
                  "option '--placeholder-base-tag' takes at most 39 characters"},
        UsageCase{"BothGenerations",
                  {"export-aliases", "FILE", "-o", "OUT", "--velt2", "--no-velt2"},
                  "give either '--velt2' or '--no-velt2'"},
        UsageCase{"ScannerWithoutSource",
                  {"export-scanner", "FILE", "-o", "OUT"},
                  "give either '--from-templates' or '--ip A'"},
        UsageCase{"ScannerWithBothSources",
                  {"export-scanner", "FILE", "-o", "OUT", "--from-templates", "--ip", "10.1.2.3"},
                  "give either '--from-templates' or '--ip A'"}),
    [](const auto& p) { return std::string(p.param.label); });

}  // namespace
}  // namespace velt
