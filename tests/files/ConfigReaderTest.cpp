/*
 * Feeds configuration text to ReadConfig through a string stream and checks what it leaves in the
 * model, which messages the host was asked and how often the tree is rebuilt. The fixture holds
 * one model, one scripted host, one template directory and one template record, and all reads of a
 * test share them. A second read therefore starts from what the first one left, and several tests
 * rely on it replacing that state. Answers have to be queued on the host before the read that asks
 * for them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>

#include "files/ConfigReader.h"
#include "support/ScriptedHost.h"
#include "support/TempDir.h"

namespace velt {
namespace {

// Builds no tree and only counts the calls, so a test can compare the number of rebuilds before
// and after a read.
class CountingListener : public ModelListener {
  public:
    void RebuildTree() override { ++rebuilds; }
    int rebuilds = 0;
};

class ConfigReaderTest : public testing::Test {
  protected:
    // Reads text; the answers to expect are scripted on host first.
    bool Read(const std::string& text) {
        std::istringstream in(text);
        return ReadConfig(in, model, host, templates.Path().string(), *tpl);
    }
    // Reads text that must fail with one message; returns that message.
    std::string ReadFailing(const std::string& text) {
        // Queued before the read, because the message is asked while ReadConfig is still running.
        host.Expect("Parse RIO Config File", MsgAnswer::Ok);
        EXPECT_FALSE(Read(text));
        // back() on an empty list is undefined, so a read that asked nothing gives an empty string
        // and the caller's comparison fails normally.
        return host.asked.empty() ? std::string() : host.asked.back().Text;
    }
    // Counts the entries that hold exactly 1. A word claimed by two mappings is still one entry,
    // so an overlap would make the total smaller than the sum of the lengths.
    static size_t UsedWords(const ClxUseTable& use) {
        return static_cast<size_t>(std::count(use.begin(), use.end(), uint8_t{1}));
    }

    RioModel model;
    test::ScriptedHost host;
    test::TempDir templates;
    std::unique_ptr<BtModTpl> tpl = std::make_unique<BtModTpl>();
};

TEST_F(ConfigReaderTest, HeaderIsComparedWholeWithoutRegardToCase) {
    EXPECT_TRUE(Read("velt-ab-rio-adapter\r\n"));
    EXPECT_TRUE(Read("VELT-AB-RIO-Adapter"));
    const std::string notAdapter =
        "Error: File is not a 'VELT-AB-RIO-Adapter' configuration file - Line 1\r\n";
    EXPECT_EQ(notAdapter, ReadFailing("VELT-AB-RIO-Adapter \r\nBaud, 57k\r\n"));
    EXPECT_EQ(notAdapter, ReadFailing(""));
    EXPECT_EQ(notAdapter, ReadFailing("\r\nVELT-AB-RIO-Adapter\r\n"));
    EXPECT_EQ("Error: File is a 'VELT-AB-RIO-Scanner' configuration file - Line 1\r\n",
              ReadFailing("Velt-Ab-Rio-Scanner\r\n"));
    EXPECT_EQ(MsgIcon::None, host.asked.back().Icon);
}

TEST_F(ConfigReaderTest, SettingsLines) {
    struct Case {
        const char* line;
        uint32_t baud;
    };
    // Case and the blanks around the comma do not matter, and a ';' directly after the rate starts
    // a comment. Automatic and 57kbaud are accepted, so text behind a known rate does not spoil
    // it.
    for (const Case& c : {Case{"Baud,  57k", 0}, Case{"baud, 115K", 1}, Case{"BAUD ,230k;", 2},
                          Case{"Baud, Automatic", 3}, Case{"Baud, 57kbaud", 0}}) {
        // The first Baud line sets 1, so an expected 0, 2 or 3 can only come from the second line:
        // the last one wins.
        ASSERT_TRUE(Read(std::string("VELT-AB-RIO-Adapter\nBaud, 115k\n") + c.line + "\n")) << c.line;
        EXPECT_EQ(c.baud, model.Cfg.Baud) << c.line;
    }
    // With a ';' in front the option is a comment and the flag stays clear. Without it, leading
    // blanks, other case and trailing words are accepted.
    ASSERT_TRUE(Read("VELT-AB-RIO-Adapter\n;ClrActInpOnClxPrg\n"));
    EXPECT_EQ(0u, model.Cfg.CfgFlags);
    ASSERT_TRUE(Read("VELT-AB-RIO-Adapter\n  clractinponclxprg and more\n"));
    EXPECT_EQ(kClrActInpOnClxPrg, model.Cfg.CfgFlags);

    // Two VeltName lines in one file. Text between the comma and the opening quote and text after
    // the closing quote is ignored, and a ';' inside the quotes belongs to the name. Line;3 has
    // six characters with its terminator at index 6, so everything from index 7 on must have been
    // cleared of the 31 x's.
    const std::string name31(31, 'x');
    ASSERT_TRUE(Read("VELT-AB-RIO-Adapter\nVeltName, junk \"" + name31 + "\" rest\nVeltName,\"Line;3\"\n"));
    EXPECT_STREQ("Line;3", model.Cfg.VeltName.data());
    EXPECT_TRUE(std::all_of(model.Cfg.VeltName.begin() + 7, model.Cfg.VeltName.end(), [](char c) {
        return c == 0;
    })) << "a shorter name leaves nothing of the longer one behind";
}

TEST_F(ConfigReaderTest, RacksModulesAndMapsKeepTheDerivedTablesAndOccupancy) {
    const std::string text =
        "VELT-AB-RIO-Adapter\r\n"
        "MonRack, 0o03, 0, 3\r\n"
        "ActRack, 0o03, 4, 7\r\n"
        "BtMod, 0o03, 0, 1   ; no parameters\r\n"
        "BtMod, 0o03, 5, 0, BtwLen=47, Type=\"1771-IFE\", BtrLen=0x40, BtrLen=2\r\n"
        "MapRackMonInp, 0o03, 0, 0\r\n"
        "MapRackMonOut, 0o03, 0, 10\r\n"
        "MapRackActInp, 0o03, 0, 0\r\n"
        "MapMonBtw, 0o03, 5, 0, 1, 199 ; Len= 49 words\r\n"
        "MapActBtr, 0o03, 5, 0, 0, 10\r\n"
        "MapMonBtr, 0o03, 0, 1, 0, 20\r\n";
    // The template directory is empty in this test, so one Ignore is queued for each of the two
    // BtMod lines.
    host.Expect("BT Module Template", MsgAnswer::Ignore);
    host.Expect("BT Module Template", MsgAnswer::Ignore);
    ASSERT_TRUE(Read(text));

    // The table has four entries for each rack, one for every second I/O group: rack 3 from group
    // 0 is 3 * 4 + 0 = 12, and from group 4 it is 3 * 4 + 2 = 14.
    EXPECT_EQ(0x81, model.Cfg.RackTbl[12]);
    EXPECT_EQ(0xC3, model.Cfg.RackTbl[14]);
    // One bit stands for each group. Both pieces together cover groups 0 to 7, and only groups 4
    // to 7 come from the ActRack line.
    EXPECT_EQ(0xFF, model.RackGrpMask[3]);
    EXPECT_EQ(0xF0, model.RackActMask[3]);

    // The BtMod line does not say whether a module is active. Group 0 lies in the MonRack piece
    // and gets only kBtDefined, while group 5 lies in the ActRack piece and gets kBtActive too.
    const BtModRec& plain = model.BtMod(BtModIndex(3, 0, 1));
    EXPECT_EQ(kBtDefined, plain.Flags);
    EXPECT_STREQ("", plain.Type.data());
    EXPECT_EQ(0, plain.BtrLen);
    EXPECT_EQ(0, plain.BtwLen);
    const BtModRec& ife = model.BtMod(BtModIndex(3, 5, 0));
    EXPECT_EQ(kBtDefined | kBtActive, ife.Flags);
    EXPECT_STREQ("1771-IFE", ife.Type.data());
    EXPECT_EQ(2, ife.BtrLen) << "a repeated parameter overwrites the earlier value";
    EXPECT_EQ(47, ife.BtwLen);

    // Input side: MonInp 0-9 and MonOut 10-19 of block 0, the BTR of 3/0/1 at 20-21, the BTW at
    // 199-247 of block 1. Output side: ActInp 0-9 and the BTR of 3/5/0 at 10-13 of block 0.
    EXPECT_EQ(10u + 10u + 2u + 49u, UsedWords(model.ClxInpUse));
    EXPECT_EQ(10u + 4u, UsedWords(model.ClxOutUse));
    // Each block has 248 words in the table. 49 words from offset 199 end at 247, the last word of
    // block 1, and offset 198 just before them stays free.
    EXPECT_EQ(1, model.ClxInpUse[248 + 247]);
    EXPECT_EQ(0, model.ClxInpUse[248 + 198]);
    EXPECT_EQ(1, model.ClxOutUse[13]);
    EXPECT_EQ(0, model.ClxOutUse[14]);
    const MapEntry btw = model.Cfg.BtwMapTbl[static_cast<size_t>(BtModIndex(3, 5, 0))];
    EXPECT_EQ(1, btw.Block);
    EXPECT_EQ(199, btw.Offset);
    EXPECT_EQ(0, model.Cfg.ActInpMapTbl[3].Block);
}

TEST_F(ConfigReaderTest, LineEndsAndLineNumbers) {
    // LF alone, CR LF and a lone CR all end a line; none of them eats a character of the next line.
    ASSERT_TRUE(Read("VELT-AB-RIO-Adapter\rMonRack, 1, 0, 7\rVeltName, \"a\"\n\rBaud, 57k\r\n"));
    EXPECT_EQ(0u, model.Cfg.Baud);
    EXPECT_STREQ("a", model.Cfg.VeltName.data());

    EXPECT_EQ("Error: BT Module is in Unconfigured Rack I/O Group - Line 4\r\n",
              ReadFailing(
                  "VELT-AB-RIO-Adapter\r\n\r\n; MonRack, 1, 0, 7\r\nBtMod, 1, 0, 0\r\nMonRack, 1, 0, 7\r\n"));
}

TEST_F(ConfigReaderTest, LinesLongerThanTheBufferAreReadInPieces) {
    // A comment line of exactly 2047 characters is one line.
    const std::string full = ";" + std::string(2046, 'x');
    EXPECT_EQ("Error: Baud Expected '' - Line 3\r\n",
              ReadFailing("VELT-AB-RIO-Adapter\r\n" + full + "\r\nBaud\r\n"));
    // One character more and the rest becomes a line of its own, which is no command.
    const std::string longer = ";" + std::string(2046, 'x') + "Bogus";
    EXPECT_EQ(
        "Error: Invalid RIO Config Command 'Bogus' (VeltName, ActRack, MonRack, BtMod, MapRackMonInp, "
        "MapRackActInp, MapMonBtw, MapMonBtr, MapActBtr) - Line 3\r\n",
        ReadFailing("VELT-AB-RIO-Adapter\r\n" + longer + "\r\nBaud\r\n"));
}

TEST_F(ConfigReaderTest, ManyLinesAreCountedBeyondSixteenBits) {
    std::string text = "VELT-AB-RIO-Adapter\n";
    for (int i = 0; i < 70000; ++i) text += "\n";
    text += "Bogus\n";
    // One header line, 70000 blank lines and then Bogus make 70002. A 16-bit counter would have
    // wrapped to 4466.
    EXPECT_NE(std::string::npos, ReadFailing(text).find(" - Line 70002\r\n"));
}

TEST_F(ConfigReaderTest, TemplateQuestionAbortFailsTheReadAndIgnoreGoesOn) {
    const std::string text =
        "VELT-AB-RIO-Adapter\nMonRack, 1, 0, 7\nBtMod, 1, 0, 0, Type=\"Missing\"\nBtMod, 1, 0, 1, "
        "Type=\"Good\"\n";
    test::WriteWholeFile(templates.File("Good.BtModTpl"), "BtrLen=4\n");

    // Only the module of type Missing asks. Good has a file, so a single answer is enough.
    host.Expect("BT Module Template", MsgAnswer::Ignore);
    ASSERT_TRUE(Read(text));
    ASSERT_EQ(1u, host.asked.size());
    EXPECT_EQ("Unable to Open BtModule Template File Missing.BtModTpl\r\n", host.asked[0].Text);
    EXPECT_EQ(MsgButtons::AbortRetryIgnore, host.asked[0].Buttons);
    EXPECT_EQ(MsgIcon::Warning, host.asked[0].Icon);
    EXPECT_STREQ("Good", tpl->Type.data()) << "the last module's template stays loaded";
    EXPECT_EQ(4, tpl->BtrLen);
    // Position 16 is module 1/0/0, the one with the missing template. Ignore keeps the module
    // although no template was loaded for it.
    EXPECT_TRUE(model.BtMod(16).IsDefined());

    host.Expect("BT Module Template", MsgAnswer::Abort);
    EXPECT_FALSE(Read(text));
    // The list of questions runs on over both reads, so 2 means that the second read asked once
    // and added no parse message after the Abort.
    EXPECT_EQ(2u, host.asked.size()) << "Abort stops at once";
    // The first read had defined this module and its rack. After the failed read neither remains,
    // so a failure leaves no old or half-read configuration behind.
    EXPECT_FALSE(model.BtMod(16).IsDefined());
    EXPECT_EQ(0, model.RackGrpMask[1]);
    EXPECT_TRUE(host.Done());
}

TEST_F(ConfigReaderTest, TreeIsRebuiltOnSuccessAndFailure) {
    CountingListener listener;
    model.SetListener(&listener);
    ASSERT_TRUE(Read("VELT-AB-RIO-Adapter\n"));
    EXPECT_EQ(1, listener.rebuilds);
    ReadFailing("VELT-AB-RIO-Adapter\nBogus\n");
    EXPECT_EQ(2, listener.rebuilds);
    // The wait state is left again after the failed read as well as after the good one, and it was
    // never entered twice at once.
    EXPECT_EQ(0, host.waitDepth);
    EXPECT_EQ(1, host.maxWaitDepth);
}

}  // namespace
}  // namespace velt
