/*
 * Runs veltcfg's configuration commands in-process on files written for each test. A model is
 * built in memory, written out with WriteConfig and handed to a command by path; the exit code,
 * the two captured streams and the files left behind are then compared. Exit code 1 stands for
 * input that fails, or for a difference found by diff, and 2 for a wrong command line. Whether the
 * template of the sample modules exists is up to each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Cli.h"
#include "files/ConfigWriter.h"
#include "model/FindUnmapped.h"
#include "model/RackEditing.h"
#include "model/TreeLabels.h"
#include "support/ModelSamples.h"
#include "support/SystemCases.h"
#include "support/TempDir.h"

namespace velt {
namespace {

// Runs veltcfg in-process on files in a temporary folder with a "Templates" folder of its own.
class ConfigCommandsTest : public testing::Test {
  protected:
    ConfigCommandsTest() {
        std::filesystem::create_directory(dir.Path() / "Templates");
        templates = (dir.Path() / "Templates").string();
    }
    // Both streams are emptied first, so they hold the output of the latest run only; check them
    // before the next call. The template folder goes in front as a global option, ahead of the
    // command.
    int Run(std::vector<std::string> args) {
        out.str("");
        err.str("");
        args.insert(args.begin(), {"--templates", templates});
        return cli::RunCli(args, dir.Path().string(), out, err, false);
    }
    std::string Put(const std::string& name, const std::string& text) {
        const std::string path = dir.File(name);
        test::WriteWholeFile(path, text);
        return path;
    }
    std::string PutModel(const std::string& name, const RioModel& model) {
        return Put(name, WriteConfig(model));
    }

    // A configuration with racks and BT modules of the template "Good", nothing mapped.
    static std::unique_ptr<RioModel> Unmapped() {
        // AddRack takes the rack, then a first and last quarter of two groups each, then whether
        // it is active: 0 to 1 gives groups 0-3, 2 to 3 gives groups 4-7. It returns something
        // false on success.
        auto model = std::make_unique<RioModel>();
        EXPECT_FALSE(AddRack(*model, 1, 0, 1, true));
        EXPECT_FALSE(AddRack(*model, 1, 2, 3, false));
        for (int i : {BtModIndex(1, 0, 0), BtModIndex(1, 7, 1)}) {
            BtModRec& rec = model->BtMod(i);
            // Only a module in an active group may be active itself: the one in group 0 gets
            // kBtActive, the one in group 7 is just defined.
            rec.Flags = kBtDefined | (model->IsBtGroupActive(i) ? kBtActive : 0);
            test::SetText(rec.Type, "Good");
            rec.BtrLen = 4;
            rec.BtwLen = 2;
        }
        return model;
    }

    test::TempDir dir;
    // The folder starts out empty, so a test that wants no template warnings has to write
    // Good.BtModTpl into it first.
    std::string templates;
    std::ostringstream out;
    std::ostringstream err;
};

// The lengths in the template equal those that Unmapped() gives its modules, 4 for BTR and 2 for
// BTW.
TEST_F(ConfigCommandsTest, CheckReadsTheFileAndItsTemplates) {
    test::WriteWholeFile(templates + "/Good.BtModTpl", "BtrLen=4 BtwLen=2\n");
    const std::string file = PutModel("plant.VeltAbRioAdpt", *Unmapped());
    EXPECT_EQ(0, Run({"check", file}));
    EXPECT_EQ("OK\n", out.str());
    EXPECT_EQ("", err.str());

    EXPECT_EQ(0, Run({"check", Put("empty.VeltAbRioAdpt", "")}))
        << "an empty file is the empty configuration";
    EXPECT_EQ("OK\n", out.str());
}

TEST_F(ConfigCommandsTest, CheckReportsTheReadersMessage) {
    const std::string file =
        Put("bad.VeltAbRioAdpt", "VELT-AB-RIO-Adapter\r\n\r\n\r\n\r\nMonRack, 63, 0, 7\r\n");
    EXPECT_EQ(1, Run({"check", file}));
    EXPECT_EQ("", out.str());
    EXPECT_EQ(
        "Parse RIO Config File: Error: Rack Number Invalid '77' (0-0o76) - Line 5\n"
        "VeltAbRioCfgAdpt: Unexpected file format.\n",
        err.str());

    EXPECT_EQ(1, Run({"check", dir.File("missing.VeltAbRioAdpt")}));
    EXPECT_EQ(
        "veltcfg: cannot open '" + dir.File("missing.VeltAbRioAdpt") + "': " + test::NoSuchFileText() + "\n",
        err.str());
    // A folder in place of a file fails with 1 too.
    EXPECT_EQ(1, Run({"check", dir.Path().string()}));
}

TEST_F(ConfigCommandsTest, MissingTemplateIsAWarningUnlessStrict) {
    const std::string file = PutModel("plant.VeltAbRioAdpt", *Unmapped());
    EXPECT_EQ(0, Run({"check", file}));
    EXPECT_EQ("OK\n", out.str());
    const std::string warning =
        "warning: BT Module Template: Unable to Open BtModule Template File Good.BtModTpl\n";
    // Both modules name the same template, and the warning is still given for each.
    EXPECT_EQ(warning + warning, err.str()) << "one warning per module";

    // With the option the first missing template ends the check: one message instead of two, no
    // "warning:" in front, and no OK.
    EXPECT_EQ(1, Run({"check", file, "--strict-templates"}));
    EXPECT_EQ("", out.str());
    EXPECT_EQ(
        "BT Module Template: Unable to Open BtModule Template File Good.BtModTpl\n"
        "VeltAbRioCfgAdpt: Unexpected file format.\n",
        err.str());
}

TEST_F(ConfigCommandsTest, ShowPrintsTheTreeIndentedByLevel) {
    test::WriteWholeFile(templates + "/Good.BtModTpl", "");
    auto model = Unmapped();
    const std::string file = PutModel("plant.VeltAbRioAdpt", *model);
    ASSERT_EQ(0, Run({"show", file}));
    // Rack 1: groups 0-3 active with a BT module in G0 S0, groups 4-7 monitored with one in G7 S1.
    const std::string expected =
        "RIO Config - [] - Auto Baud - InpTags:1 OutTags:1\n"
        "  Rack 01 - MonOut:Ix.Data[xxx] - MonInp:Ix.Data[xxx] - ActInp:Ox.Data[xxx]\n"
        "    Rack 01 I/O Grp 0->3\n"
        "      R01_G0_S0: Good - MonBTW:Ix.Data[xxx] - ActBTR:Ox.Data[xxx]\n"
        "      R01_G0_S1: Discrete\n"
        "      R01_G1_S0: Discrete\n"
        "      R01_G1_S1: Discrete\n"
        "      R01_G2_S0: Discrete\n"
        "      R01_G2_S1: Discrete\n"
        "      R01_G3_S0: Discrete\n"
        "      R01_G3_S1: Discrete\n"
        "    Rack 01 I/O Grp 4->7\n"
        "      R01_G4_S0: Discrete\n"
        "      R01_G4_S1: Discrete\n"
        "      R01_G5_S0: Discrete\n"
        "      R01_G5_S1: Discrete\n"
        "      R01_G6_S0: Discrete\n"
        "      R01_G6_S1: Discrete\n"
        "      R01_G7_S0: Discrete\n"
        "      R01_G7_S1: Good - MonBTW:Ix.Data[xxx] - MonBTR:Ix.Data[xxx]\n";
    // Each level is indented by two more spaces, and every slot of a group is listed, as Discrete
    // where no BT module is defined. The xxx stands where a mapped offset would be.
    EXPECT_EQ(expected, out.str());
    // The lines are also compared with the label functions, so that show and those functions
    // cannot drift apart.
    EXPECT_EQ(RootLabel(*model) + "\n", out.str().substr(0, out.str().find('\n') + 1));
    EXPECT_NE(std::string::npos, out.str().find("\n  " + RackLabel(*model, 1) + "\n"));
    EXPECT_NE(std::string::npos,
              out.str().find("\n      " + ModuleSlotLabel(*model, BtModIndex(1, 7, 1)) + "\n"));
}

// Text of the file reaches the terminal with its control characters escaped: a name in the tree, a
// line quoted in a message.
TEST_F(ConfigCommandsTest, FileTextIsShownWithControlCharactersEscaped) {
    // The name carries an escape sequence and a bell, which a terminal would act on; show has to
    // print them as the visible text \x1b and \x07.
    const std::string named =
        Put("named.VeltAbRioAdpt", "VELT-AB-RIO-Adapter\r\nVeltName, \"Line\x1b[2J\x07\"\r\n");
    ASSERT_EQ(0, Run({"show", named}));
    EXPECT_EQ("RIO Config - [Line\\x1b[2J\\x07] - Auto Baud - InpTags:1 OutTags:1\n", out.str());

    const std::string bad = Put("bad.VeltAbRioAdpt", "VELT-AB-RIO-Adapter\r\nBaud, \x1b]0;title\x07\r\n");
    EXPECT_EQ(1, Run({"check", bad}));
    EXPECT_EQ(
        "Parse RIO Config File: Error: Invalid Baud Rate '\\x1b]0;title\\x07' (57k, 115k, 230k or Auto) - "
        "Line 2\n"
        "VeltAbRioCfgAdpt: Unexpected file format.\n",
        err.str());

    // The same for the names that diff and blocks print: the module's name, a BT module's type.
    EXPECT_EQ(1, Run({"diff", named, Put("empty.VeltAbRioAdpt", "")}));
    EXPECT_EQ("Module name: \"Line\\x1b[2J\\x07\" / \"\"\n", out.str());
    auto model = Unmapped();
    const int slot = BtModIndex(1, 0, 0);
    // The type is given an escape sequence and the slot an entry in the BTW map, since the model
    // starts with nothing mapped. The last check makes sure that no raw escape character is left
    // anywhere in the output.
    test::SetText(model->BtMod(slot).Type, "x\x1b[2J");
    model->Cfg.BtwMapTbl[static_cast<size_t>(slot)] = {0, 0};
    ASSERT_EQ(0, Run({"blocks", PutModel("typed.VeltAbRioAdpt", *model)}));
    EXPECT_NE(std::string::npos, out.str().find("R01_G0_S0 x\\x1b[2J")) << out.str();
    EXPECT_EQ(std::string::npos, out.str().find('\x1b'));
}

TEST_F(ConfigCommandsTest, AutomapRemapAndClearMapsWriteOut) {
    test::WriteWholeFile(templates + "/Good.BtModTpl", "");
    // The text is kept to prove two things: automap leaves its input file as it was, and
    // clear-maps later brings back exactly this text, because the model had no maps to begin with.
    const std::string file = PutModel("plant.VeltAbRioAdpt", *Unmapped());
    const std::string original = test::ReadWholeFile(file);
    const std::string mapped = dir.File("mapped.VeltAbRioAdpt");

    ASSERT_EQ(0, Run({"automap", file, "-o", mapped}));
    EXPECT_EQ("", err.str());
    EXPECT_EQ(original, test::ReadWholeFile(file));
    const std::string automapped = test::ReadWholeFile(mapped);
    EXPECT_NE(std::string::npos, automapped.find("MapActBtr, 0o01, 0, 0, "));
    EXPECT_NE(std::string::npos, automapped.find("MapRackMonInp, 0o01, "));
    ASSERT_EQ(0, Run({"check", mapped}));

    const std::string cleared = dir.File("cleared.VeltAbRioAdpt");
    ASSERT_EQ(0, Run({"clear-maps", mapped, "-o", cleared}));
    EXPECT_EQ(original, test::ReadWholeFile(cleared));

    // remap may name FILE itself as OUT.
    ASSERT_EQ(0, Run({"remap", "-o", cleared, cleared}));
    // Equal text also shows that the mapping depends on the configuration alone, not on the
    // command that asked for it.
    EXPECT_EQ(automapped, test::ReadWholeFile(cleared));
}

// Twenty full racks of 16 slots make 320 modules; at 64 words each way that is 20480 words of BTR
// and as many of BTW, more than can be mapped. OUT already exists with other content, and the
// failed run must not touch it, so the mapping has to succeed before anything is written.
TEST_F(ConfigCommandsTest, AutomapThatRunsOutOfRoomLeavesOutAlone) {
    auto model = std::make_unique<RioModel>();
    for (int r = 0; r < 20; ++r) ASSERT_FALSE(AddRack(*model, r, 0, 3, false));
    for (int i = 0; i < 20 * 16; ++i) {
        BtModRec& rec = model->BtMod(i);
        rec.Flags = kBtDefined;
        test::SetText(rec.Type, "Good");
        rec.BtrLen = 64;
        rec.BtwLen = 64;
    }
    test::WriteWholeFile(templates + "/Good.BtModTpl", "");
    const std::string file = PutModel("big.VeltAbRioAdpt", *model);
    const std::string outFile = Put("out.VeltAbRioAdpt", "previous");
    EXPECT_EQ(1, Run({"automap", file, "-o", outFile}));
    EXPECT_EQ(0u, err.str().find("Map All: ")) << err.str();
    EXPECT_EQ("previous", test::ReadWholeFile(outFile));
}

// The rows are, in order: no FILE, two FILEs, an unknown option, no -o, -o without a value, -o
// without FILE, -o given twice, and -o for a command that has no output. Each has to end with 2
// and a message that starts with the program's name.
TEST_F(ConfigCommandsTest, UsageErrors) {
    const std::string file = Put("empty.VeltAbRioAdpt", "");
    for (const std::vector<std::string>& args : {std::vector<std::string>{"check"},
                                                 {"check", file, file},
                                                 {"check", file, "--bogus"},
                                                 {"automap", file},
                                                 {"automap", file, "-o"},
                                                 {"remap", "-o", "x"},
                                                 {"clear-maps", file, "-o", "a", "-o", "b"},
                                                 {"show", file, "-o", "x"}}) {
        EXPECT_EQ(2, Run(args)) << args.back();
        EXPECT_EQ(0u, err.str().find("veltcfg: ")) << err.str();
    }
    // Two of the refused lines name x as their output; no such file may have appeared in the
    // test's folder.
    EXPECT_FALSE(std::filesystem::exists(dir.File("x")));
}

}  // namespace
}  // namespace velt
