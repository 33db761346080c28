/*
 * Compares the text from WriteConfig line by line with literal expectations, and checks that
 * SaveConfigFile either writes exactly that text or leaves the old file alone. Racks are added
 * with AddRack, while modules, names and mappings are put straight into the tables, so the tests
 * can also hold values that only a module image would bring. Lines are picked by index, which
 * works because the settings keep fixed places at the top.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/ConfigWriter.h"
#include "model/RackEditing.h"
#include "platform/FaultSeams.h"
#include "support/ModelSamples.h"
#include "support/TempDir.h"

namespace velt {
namespace {

// Splits at CR LF and drops the line ends. Text behind the last CR LF is reported as a failure and
// left out, and a final CR LF adds no empty element.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        EXPECT_NE(std::string::npos, end) << "every line ends with CR LF";
        if (end == std::string::npos) break;
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

TEST(ConfigWriter, EmptyConfigurationIsFifteenLines) {
    RioModel model;
    // Text stands at indexes 0, 2, 4 and 6, and the other eleven lines are blank. Sections without
    // entries still write their separators.
    const std::string expected =
        "VELT-AB-RIO-Adapter\r\n\r\nVeltName, \"\"\r\n\r\nBaud, Auto\r\n\r\n;ClrActInpOnClxPrg\r\n\r\n"
        "\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
    EXPECT_EQ(expected, WriteConfig(model));
    EXPECT_EQ(15u, Lines(WriteConfig(model)).size());
}

TEST(ConfigWriter, BaudTextsAndOptionLine) {
    struct Case {
        uint32_t baud;
        const char* line;
    };
    // 7 can only come from a module image; the file keeps "Auto", the one rate the module finds itself.
    for (const Case& c : {Case{0, "Baud,  57k"}, Case{1, "Baud, 115k"}, Case{2, "Baud, 230k"},
                          Case{3, "Baud, Auto"}, Case{7, "Baud, Auto"}, Case{0xFFFFFFFF, "Baud, Auto"}}) {
        RioModel model;
        model.Cfg.Baud = c.baud;
        EXPECT_EQ(c.line, Lines(WriteConfig(model))[4]) << c.baud;
    }
    RioModel model;
    model.Cfg.CfgFlags = kClrActInpOnClxPrg;
    // The option is always written: switched off it is a comment line, which the reader skips, and
    // switched on it loses the ';'.
    EXPECT_EQ("ClrActInpOnClxPrg", Lines(WriteConfig(model))[6]);
}

TEST(ConfigWriter, RackBtModuleAndMapLines) {
    RioModel model;
    // AddRack counts in quarters of two groups, so 2 to 3 is written as groups 4 to 7, and 0 to 3
    // as groups 0 to 7. It returns an error text, hence ASSERT_FALSE for success.
    ASSERT_FALSE(AddRack(model, 3, 2, 3, false));
    ASSERT_FALSE(AddRack(model, 8, 0, 3, true));
    test::SetText(model.Cfg.VeltName, "Line3");
    BtModRec& longType = model.BtMod(BtModIndex(3, 4, 1));
    longType.Flags = kBtDefined;
    test::SetText(longType.Type, "ABCDEFGHIJKLMNO");
    longType.BtrLen = 64;
    longType.BtwLen = 7;
    BtModRec& noType = model.BtMod(BtModIndex(8, 0, 0));
    noType.Flags = kBtDefined | kBtActive;
    noType.BtrLen = 64;
    model.Cfg.MonOutMapTbl[3] = {1, 5};
    model.Cfg.MonInpMapTbl[3] = {1, 15};
    // A rack mapping takes ten words, so 238 is the last offset that fits into a block of 248.
    model.Cfg.ActInpMapTbl[8] = {0, 238};
    model.Cfg.BtwMapTbl[static_cast<size_t>(BtModIndex(3, 4, 1))] = {2, 0};
    // 64 words plus two make 66, and 182 + 66 = 248, so this mapping ends exactly with its block.
    // The BTW above it is 7 + 2 = 9 words long.
    model.Cfg.BtrMapTbl[static_cast<size_t>(BtModIndex(3, 4, 1))] = {2, 182};
    model.Cfg.BtrMapTbl[static_cast<size_t>(BtModIndex(8, 0, 0))] = {14, 7};

    // Rack numbers are octal, so rack 8 appears as 0o10. The quoted type is padded to 18 columns,
    // which keeps the commas aligned for a 15-character type and an empty one. An unmapped
    // transfer, such as the BTW of the second module, gets no line.
    const std::vector<std::string> expected = {
        "VELT-AB-RIO-Adapter",
        "",
        "VeltName, \"Line3\"",
        "",
        "Baud, Auto",
        "",
        ";ClrActInpOnClxPrg",
        "",
        "MonRack, 0o03, 4, 7",
        "ActRack, 0o10, 0, 7",
        "",
        "BtMod, 0o03, 4, 1, Type=\"ABCDEFGHIJKLMNO\" , BtrLen=64, BtwLen= 7",
        "BtMod, 0o10, 0, 0, Type=\"\"                , BtrLen=64, BtwLen= 0",
        "",
        "MapRackMonInp, 0o03, 1,  15",
        "",
        "MapRackMonOut, 0o03, 1,   5",
        "MapRackActInp, 0o10, 0, 238",
        "",
        "",
        "MapMonBtw, 0o03, 4, 1, 2,   0 ; Len=  9 words",
        "",
        "MapMonBtr, 0o03, 4, 1, 2, 182 ; Len= 66 words",
        "MapActBtr, 0o10, 0, 0, 14,   7 ; Len= 66 words",
        "",
    };
    EXPECT_EQ(expected, Lines(WriteConfig(model)));
}

TEST(ConfigWriter, TextsFromAModuleImageCannotBreakTheFile) {
    RioModel model;
    ASSERT_FALSE(AddRack(model, 0, 0, 0, false));
    // A module image may carry names without terminator, with double quotes or with line breaks.
    model.Cfg.VeltName.fill('N');
    model.Cfg.VeltName[3] = '"';
    model.Cfg.VeltName[5] = '\n';
    BtModRec& rec = model.BtMod(0);
    rec.Flags = kBtDefined;
    // No terminator is left in the field either. The writer takes 15 characters and drops the CR
    // among them, which leaves 14.
    rec.Type.fill('T');
    rec.Type[1] = '\r';
    const std::vector<std::string> lines = Lines(WriteConfig(model));
    EXPECT_EQ("VeltName, \"NNNNNNNNNNNNNNNNNNNNNNNNNNNNN\"", lines[2]);  // 31 characters less the two dropped
    // With a single rack line at index 8 and a blank line after it, the module stands at index 10.
    EXPECT_EQ("BtMod, 0o00, 0, 0, Type=\"TTTTTTTTTTTTTT\"  , BtrLen= 0, BtwLen= 0", lines[10]);
}

TEST(SaveConfigFile, WritesTheFileAndLeavesTheOldOneOnFailure) {
    test::TempDir dir;
    RioModel model;
    ASSERT_FALSE(AddRack(model, 1, 0, 3, true));
    const std::string path = dir.File("plant.VeltAbRioAdpt");
    ASSERT_FALSE(SaveConfigFile(path, model));
    EXPECT_EQ(WriteConfig(model), test::ReadWholeFile(path));

    const ErrorText failed = SaveConfigFile(dir.File("missing/plant.VeltAbRioAdpt"), model);
    ASSERT_TRUE(failed);
    EXPECT_NE(std::string::npos, failed->find("missing/plant.VeltAbRioAdpt"));

    // A save onto that file which fails part-way, as on a full disk.
    const std::string old = test::ReadWholeFile(path);
    ASSERT_FALSE(AddRack(model, 2, 0, 3, false));
    ASSERT_FALSE(AddRack(model, 3, 0, 3, false));
    // Two more racks make the new text longer than the old one, so a limit of half the old size is
    // sure to stop the write part-way.
    const size_t limit = old.size() / 2;
    ASSERT_GT(WriteConfig(model).size(), limit);
    FailFileWritesAfter(static_cast<long long>(limit));
    const ErrorText error = SaveConfigFile(path, model);
    // Switched off before the next ASSERT, which may leave the test. Otherwise the limit would
    // stay in force for later file writes.
    FailFileWritesAfter(-1);
    ASSERT_TRUE(error);
    EXPECT_EQ(0u, error->find("Unable to write '" + path + "': write failed (")) << *error;
    EXPECT_EQ(old, test::ReadWholeFile(path)) << "the old file is damaged";
    EXPECT_EQ(std::vector<std::string>{"plant.VeltAbRioAdpt"}, dir.Names())
        << "a temporary file stayed behind";
}

}  // namespace
}  // namespace velt
