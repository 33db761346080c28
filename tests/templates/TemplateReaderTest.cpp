/*
 * Feeds template texts to the reader and checks the record that comes out, or the exact error
 * text. The fixture's tests parse in-memory strings into one record that lives for the whole test,
 * so a second load shows whether anything of the first survives. The file tests write templates
 * into a temporary folder and load them by Type. A table of failing texts drives one parameterised
 * test, each row giving its message and line number. A result that tests false means the load
 * succeeded; otherwise it holds the message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "templates/TemplateReader.h"

namespace velt {
namespace {

// Looks at the raw bytes of the record rather than its fields, so a leftover in an unused
// parameter, select entry or alias is found too, as is a non-zero padding byte. Callers that pass
// sizeof tpl->Type to skip the Type rely on it being the first member of the record; if another
// member were put before it, they would check the wrong range.
bool AllZero(const BtModTpl& t, size_t from = 0) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&t);
    return std::all_of(bytes + from, bytes + sizeof t, [](unsigned char b) { return b == 0; });
}

// The record is on the heap because 256 parameters with 256 select entries each make it too large
// for a stack local.
class TemplateReaderTest : public testing::Test {
  protected:
    // Parses into the same tpl on each call and does not reset it first, so clearing old content
    // is left to the reader and thereby tested.
    ErrorText Load(const std::string& text, const std::string& type = "T") {
        std::istringstream in(text);
        return LoadTemplateFrom(in, type, *tpl);
    }
    std::unique_ptr<BtModTpl> tpl = std::make_unique<BtModTpl>();
};

// One text that uses each keyword in a valid way, with line endings of both kinds, mixed letter
// case and odd spacing. The numbers sit on the limits where they can: BtwLen 4 plus CfgLen 0x3C
// (60) is exactly the 64 allowed.
TEST_F(TemplateReaderTest, EveryKeywordIsStored) {
    const std::string text =
        "; A template using every keyword\r\n"
        "Desc=\"Analog input\"  Note= \"16 channels\"\r\n"
        "BtrLen=20 BtwLen=4 CfgLen=0x3C\r\n"
        "CfgForce\n"
        "CfgData[4]=0x1234 CfgData[ 63 junk ] = -1\n"
        "\n"
        "ParmDesc=\"Range\" Col=2 Row=63 Ofs=5 Mask=0x0F00 Shift=8 Select=\"0-10V\", 1 Select=\"4-20mA\",2 "
        "ParmEnd\n"
        "parmdesc=\"Scale\" BINUNS minval=-1 MaxVal=0x12345 Ofs=63 ParmEnd\n"
        "ParmDesc=\"Offset\" BinSgn MinVal=-1 MaxVal=0x8000 ParmEnd\n"
        "ParmDesc=\"Bcd\" BcdUns BcdSgn SgnOfs=6 SgnShift=15 Row=1 Col=0 ParmEnd\n"
        "MinVal=5 MaxVal=7\n"
        "AliasOut[0]=\"Ch1Cfg\", \"Channel 1 configuration\"\n"
        "AliasInp[63] = \"Status\" ,\"Status word\"\n";
    // Stops the test on an error, since a failed load leaves a cleared record and the checks below
    // would only repeat that failure.
    ASSERT_FALSE(Load(text, "1771-IFE"));
    const BtModTpl& t = *tpl;
    EXPECT_STREQ("1771-IFE", t.Type.data());
    EXPECT_STREQ("Analog input", t.Desc.data());
    EXPECT_STREQ("16 channels", t.Note.data());
    EXPECT_EQ(20, t.BtrLen);
    EXPECT_EQ(4, t.BtwLen);
    EXPECT_EQ(60, t.CfgLen);
    EXPECT_EQ(kTplCfgForce, t.Flags);
    // CfgData offsets in the text count from the start of the block, while the array starts after
    // the BtwLen words: offset 4 with BtwLen 4 is element 0, and offset 63 is element 59. The word
    // "junk" after the 63 is ignored, and -1 is kept as its low 16 bits, 0xFFFF.
    EXPECT_EQ(0x1234, t.CfgData[0]);
    EXPECT_EQ(0xFFFF, t.CfgData[59]);
    // The largest Col and Row over the parameters; both come from "Range", as "Bcd" gives only Col
    // 0 and Row 1.
    EXPECT_EQ(2, t.MaxCol);
    EXPECT_EQ(63, t.MaxRow);
    // Counts the parameters closed by ParmEnd. The MinVal and MaxVal after the last ParmEnd open a
    // fifth one that is not counted.
    EXPECT_EQ(4, t.ParmCount);

    const TplParm& range = t.Parms[0];
    // No kind keyword is given for "Range", so this also shows that Select is the default kind.
    EXPECT_EQ(static_cast<uint8_t>(ParmKind::Select), range.Kind);
    EXPECT_STREQ("Range", range.ParmDesc.data());
    EXPECT_EQ(2, range.Col);
    EXPECT_EQ(63, range.Row);
    EXPECT_EQ(1, range.Ofs) << "stored relative to BtwLen";
    EXPECT_EQ(0x0F00, range.Mask);
    EXPECT_EQ(8, range.Shift);
    ASSERT_EQ(2, range.SelCount);
    EXPECT_STREQ("0-10V", range.Selects[0].Text.data());
    EXPECT_EQ(1, range.Selects[0].Value);
    EXPECT_STREQ("4-20mA", range.Selects[1].Text.data());
    EXPECT_EQ(2, range.Selects[1].Value);

    const TplParm& scale = t.Parms[1];
    EXPECT_EQ(static_cast<uint8_t>(ParmKind::BinUns), scale.Kind);
    EXPECT_EQ(65535, scale.MinVal) << "unsigned kinds keep the low 16 bits zero-extended";
    // 0x12345 does not fit in 16 bits; its low half 0x2345 is kept and no error is raised.
    EXPECT_EQ(0x2345, scale.MaxVal);
    EXPECT_EQ(59, scale.Ofs);

    const TplParm& offset = t.Parms[2];
    EXPECT_EQ(static_cast<uint8_t>(ParmKind::BinSgn), offset.Kind);
    EXPECT_EQ(-1, offset.MinVal) << "signed kinds keep the low 16 bits sign-extended";
    // 0x8000 has the top bit of the 16 set, so sign extension turns it into -32768.
    EXPECT_EQ(-32768, offset.MaxVal);

    const TplParm& bcd = t.Parms[3];
    // The text gives BcdUns and then BcdSgn: the later kind replaces the earlier one. SgnOfs and
    // SgnShift are accepted because BcdSgn is in force by the time they are read.
    EXPECT_EQ(static_cast<uint8_t>(ParmKind::BcdSgn), bcd.Kind);
    // Relative to BtwLen like Ofs: 6 - 4 = 2.
    EXPECT_EQ(2, bcd.SgnOfs);
    EXPECT_EQ(15, bcd.SgnShift);

    // The parameter left open at the end of the text. It has no kind keyword, so its 5 and 7 are
    // read without error but not stored.
    const TplParm& open = t.Parms[4];
    EXPECT_EQ(0, open.MinVal) << "a Select parameter stores no limits";
    EXPECT_EQ(0, open.MaxVal);

    EXPECT_STREQ("Ch1Cfg", t.AliasOut[0].Name.data());
    EXPECT_STREQ("Channel 1 configuration", t.AliasOut[0].Description.data());
    EXPECT_STREQ("Status", t.AliasInp[63].Name.data());
    EXPECT_STREQ("Status word", t.AliasInp[63].Description.data());
    // An alias that the text does not mention stays an empty string.
    EXPECT_STREQ("", t.AliasInp[0].Name.data());
}

TEST_F(TemplateReaderTest, EmptyAndCommentOnlyFilesLoad) {
    for (const char* text : {"", "; only a comment\r\n\r\n   ; another\n", "\n\n\n"}) {
        // Plants a value before each load; without it, a reader that skipped the clearing for a
        // text with no commands would pass.
        tpl->BtrLen = 9;
        ASSERT_FALSE(Load(text, "XYZ"));
        EXPECT_STREQ("XYZ", tpl->Type.data());
        EXPECT_TRUE(AllZero(*tpl, sizeof tpl->Type)) << "everything but the Type is cleared";
    }
}

// The offset is converted when its line is read, not at the end of the file. CfgData[0] is read
// while BtwLen is 0 and goes to element 0; after BtwLen=4, CfgData[4] goes to 4 - 4 = 0 as well.
// The second load shows that BtwLen starts from 0 again, so offset 63 reaches element 63.
TEST_F(TemplateReaderTest, CfgDataOffsetsFollowTheBtwLenInForce) {
    ASSERT_FALSE(Load("CfgData[0]=7\nBtwLen=4\nCfgData[4]=0x1234\n"));
    EXPECT_EQ(0x1234, tpl->CfgData[0]) << "the later entry relative to BtwLen 4 overwrites element 0";
    ASSERT_FALSE(Load("CfgData[0]=7 CfgData[63]=-1\n"));
    EXPECT_EQ(7, tpl->CfgData[0]);
    EXPECT_EQ(0xFFFF, tpl->CfgData[63]);
}

TEST_F(TemplateReaderTest, ErrorClearsTheWholeRecord) {
    const ErrorText m = Load("Desc=\"x\"\nBtrLen=4\n\n;\nBtwLen=2\nCfgLen=2\nBtrLen=65\nBtrLen=1\n", "ABC");
    ASSERT_TRUE(m);
    EXPECT_EQ("Error: BtrLen Invalid '65' (0-64) - Line 7\r\n", *m);
    EXPECT_TRUE(AllZero(*tpl)) << "Type included";
}

// Fills the record before each failing or small load, so that a clear which goes by the counts of
// the new file, and not by what the record held, is caught.
TEST_F(TemplateReaderTest, ErrorAfterAFullRecordClearsEverything) {
    std::string text;
    for (int p = 0; p < kTplMaxParms; ++p) {
        text += "ParmDesc=\"p\" BinSgn MinVal=-1 Col=2 Row=9 Mask=0xFFFF\n";
        // Every fifth parameter, starting with the first, is filled to the last select entry; the
        // others get 3. Used lengths thus differ from one parameter to the next.
        for (int s = 0; s < (p % 5 == 0 ? kTplMaxSelects : 3); ++s) text += "Select=\"s\", 7\n";
        text += "ParmEnd\n";
    }
    // With 256 parameters closed, commands that belong to no parameter are still accepted; only a
    // further parameter keyword would go over the limit.
    text += "AliasOut[63]=\"a\", \"b\" CfgData[63]=5 Desc=\"d\"\n";
    ASSERT_FALSE(Load(text, "Full"));
    ASSERT_EQ(256, tpl->ParmCount);
    // A failing file after a full one, and a failing file that stops inside a parameter.
    EXPECT_TRUE(Load("Bogus"));
    EXPECT_TRUE(AllZero(*tpl));
    ASSERT_FALSE(Load(text, "Full"));
    // Col=9 is outside 0-2 and fails before any ParmEnd. The open parameter already has two select
    // entries but is not in ParmCount, so a clear that went by that count would leave them.
    EXPECT_TRUE(Load("ParmDesc=\"x\" Select=\"a\", 1 Select=\"b\", 2 Col=9"));
    EXPECT_TRUE(AllZero(*tpl));
    // A successful load after a full one leaves nothing of it behind either.
    ASSERT_FALSE(Load(text, "Full"));
    ASSERT_FALSE(Load("; nothing", "Small"));
    EXPECT_TRUE(AllZero(*tpl, sizeof tpl->Type));
    EXPECT_STREQ("Small", tpl->Type.data());
}

// The accepting side of the limits whose refusing side, one entry more, is at the end of
// TplMessageCases.
TEST_F(TemplateReaderTest, ExactlyTheRecordsCapacityIsAccepted) {
    std::string text;
    for (int p = 0; p < kTplMaxParms; ++p) text += "BinUns ParmEnd\n";
    ASSERT_FALSE(Load(text));
    EXPECT_EQ(256, tpl->ParmCount);

    std::string selects;
    for (int s = 0; s < kTplMaxSelects; ++s) selects += "Select=\"s\", " + std::to_string(s) + "\n";
    ASSERT_FALSE(Load(selects));
    // There is no ParmEnd in this text: select entries are stored in the open parameter as they
    // are read. The values run from 0 to 255, so the last entry also shows that each one landed in
    // its own place.
    EXPECT_EQ(256, tpl->Parms[0].SelCount);
    EXPECT_EQ(255, tpl->Parms[0].Selects[255].Value);
}

TEST(TemplateFiles, LoadFromTheTemplatesFolder) {
    test::TempDir dir;
    test::WriteWholeFile(dir.File("1771-IFE.BtModTpl"), "BtrLen=20\r\nBtwLen=4\r\n");
    auto tpl = std::make_unique<BtModTpl>();
    ASSERT_FALSE(LoadTemplate(dir.Path().string(), "1771-IFE", *tpl));
    EXPECT_EQ(20, tpl->BtrLen);
    EXPECT_EQ(4, tpl->BtwLen);

    // A stale value, to show that a file that cannot be opened clears the record too. Unlike after
    // a parse error, the Type asked for is kept here.
    tpl->CfgLen = 3;
    EXPECT_EQ("Unable to Open BtModule Template File XYZ.BtModTpl\r\n",
              LoadTemplate(dir.Path().string(), "XYZ", *tpl).value_or(""));
    EXPECT_STREQ("XYZ", tpl->Type.data());
    EXPECT_TRUE(AllZero(*tpl, sizeof tpl->Type));

    // A folder of the template's name is no template.
    std::filesystem::create_directory(dir.Path() / "Dir.BtModTpl");
    // On POSIX systems a folder can be opened for reading, so a successful open alone does not
    // prove that there is a template to read.
    EXPECT_EQ("Unable to Open BtModule Template File Dir.BtModTpl\r\n",
              LoadTemplate(dir.Path().string(), "Dir", *tpl).value_or(""));
}

// Each planted file is a valid template, so opening one would give no error, value_or would yield
// an empty string and the comparison would fail. The Type "." names "..BtModTpl" and ".." names
// "...BtModTpl", both plain files inside the folder, yet they are refused as well. The message is
// the same as for a missing file.
TEST(TemplateFiles, TypesThatWouldLeaveTheFolderAreNeverOpened) {
    test::TempDir dir;
    std::filesystem::create_directory(dir.Path() / "Templates");
    std::filesystem::create_directory(dir.Path() / "Templates" / "sub");
    const std::string templates = (dir.Path() / "Templates").string();
    // Files that each unsafe Type would reach if it were used as a path.
    test::WriteWholeFile(dir.File("Outside.BtModTpl"), "BtrLen=1\n");
    test::WriteWholeFile(dir.File("Templates/sub/In.BtModTpl"), "BtrLen=1\n");
    test::WriteWholeFile(dir.File("Templates/..BtModTpl"), "BtrLen=1\n");
    test::WriteWholeFile(dir.File("Templates/...BtModTpl"), "BtrLen=1\n");
    auto tpl = std::make_unique<BtModTpl>();
    for (const std::string type : {"../Outside", "sub/In", "sub\\In", ".", "..", "/etc/passwd"}) {
        EXPECT_EQ("Unable to Open BtModule Template File " + type + ".BtModTpl\r\n",
                  LoadTemplate(templates, type, *tpl).value_or(""))
            << type;
        EXPECT_FALSE(IsSafeTemplateType(type)) << type;
    }
    EXPECT_TRUE(IsSafeTemplateType(""));
    // A dot inside a longer name is accepted, unlike the bare "." and ".." above.
    EXPECT_TRUE(IsSafeTemplateType("1771-IFE.v2"));
}

struct TplMessageCase {
    std::string text;  // the file; its last line fails
    // The middle part of the message; the test adds "Error: " before it and the line number after
    // it.
    std::string message;
    // Counted from 1, and equal to the number of lines in text because the last one fails.
    unsigned lineNo;
};

// GoogleTest prints a parameter with this operator; without it, a failing case would be shown as a
// dump of the struct's bytes.
std::ostream& operator<<(std::ostream& os, const TplMessageCase& c) {
    return os << c.text;
}

class TemplateReaderMessage : public testing::TestWithParam<TplMessageCase> {};

TEST_P(TemplateReaderMessage, NamesTheLineAndClearsTheRecord) {
    const TplMessageCase& c = GetParam();
    auto tpl = std::make_unique<BtModTpl>();
    // The added line is valid. It gives the failing line its ending and shows that reading stops
    // there: going on would leave BtrLen at 1 and the record not zero.
    std::istringstream in(c.text + "\r\nBtrLen=1\r\n");
    const ErrorText m = LoadTemplateFrom(in, "T", *tpl);
    ASSERT_TRUE(m);
    EXPECT_EQ("Error: " + c.message + " - Line " + std::to_string(c.lineNo) + "\r\n", *m);
    EXPECT_TRUE(AllZero(*tpl));
}

std::vector<TplMessageCase> TplMessageCases() {
    const std::string s16(16, 's');
    const std::string s40(40, 's');
    const std::string s80(80, 's');
    const std::string s79(79, 's');
    // Holds 256 lines despite its name; the row that uses it adds the 257th, which is the one that
    // fails. selects257 works the same way.
    std::string parms257;
    for (int p = 0; p < kTplMaxParms; ++p) parms257 += "ParmEnd\n";
    std::string selects257;
    for (int s = 0; s < kTplMaxSelects; ++s) selects257 += "Select=\"s\", 1\n";
    // The quoted part shows how far the reader got. A ";" starts a comment even between quotes, so
    // "a;b" ends at 'a'. A keyword matches as a prefix: BcdUnsigned is taken as BcdUns and leaves
    // 'igned'. A number runs up to the next delimiter, so BtrLen=4BtwLen=4 leaves '=4'. Negative
    // lengths and offsets are shown as unsigned 32-bit values, -1 as 4294967295. The sum of BtwLen
    // and CfgLen is checked by whichever comes second, hence 60 + 5 = 65 in both orders.
    return {
        {"Desc=abc", "Description Open Quote Expected ''", 1},
        {"Desc=\"abc", "Description Close Quote Expected 'abc'", 1},
        {"Desc=\"a;b\"", "Description Close Quote Expected 'a'", 1},
        {"Desc=\"" + s79 + "\"\nDesc=\"" + s80 + "\"",
         "Description Text Too Long (79 chars Max) '" + s80 + "'", 2},
        {"Note=abc", "'Note' Open Quote Expected ''", 1},
        {"Note=\"abc", "'Note' Close Quote Expected 'abc'", 1},
        {"NOTE=\"" + s80 + "\"", "'Note' Text Too Long (79 chars Max) '" + s80 + "'", 1},
        {"BtrLen=x", "BtrLen Parse Error 'Invalid Decimal Numeric String x'", 1},
        {"BtrLen=-1", "BtrLen Invalid '4294967295' (0-64)", 1},
        {"BtwLen=0x", "BtwLen Parse Error 'Invalid Hex Numeric String 0x'", 1},
        {"BtwLen=65", "BtwLen Invalid '65' (0-64)", 1},
        {"CfgLen=5\nBtwLen=60", "(BtwLen + CfgLen) Invalid '65' (0-64)", 2},
        {"CfgLen=0o9", "CfgLen Parse Error 'Invalid Octal Numeric String 0o9'", 1},
        {"CfgLen=65", "CfgLen Invalid '65' (0-64)", 1},
        {"BtwLen=60\nCfgLen=5", "(BtwLen + CfgLen) Invalid '65' (0-64)", 2},
        {"CfgData[4=1", "CfgData - ']' Expected '4=1'", 1},
        {"CfgData[x]=1", "CfgData Offset Parse Error 'Invalid Decimal Numeric String x'", 1},
        {"BtwLen=4\n\nCfgData[3]=1", "CfgData Offset Invalid '3' Range: BtwLen to 63)", 3},
        {"CfgData[64]=1", "CfgData Offset Invalid '64' Range: BtwLen to 63)", 1},
        {"CfgData[-1]=1", "CfgData Offset Invalid '4294967295' Range: BtwLen to 63)", 1},
        {"CfgData[4] 5", "CfgData - '=' Expected '5'", 1},
        {"CfgData[4]=z", "CfgData Parse Error 'Invalid Decimal Numeric String z'", 1},
        {"CfgData[4]=0x10000", "CfgData Invalid '10000' (0x0000-0xffff)", 1},
        {"ParmDesc=x", "ParmDesc Open Quote Expected ''", 1},
        {"ParmDesc=\"x", "ParmDesc Close Quote Expected 'x'", 1},
        {"ParmDesc=\"" + s40 + "\"", "ParmDesc Text Too Long (39 chars Max) '" + s40 + "'", 1},
        {"Col=c", "Col Parse Error 'Invalid Decimal Numeric String c'", 1},
        {"Col=3", "Col Invalid '3' (0-2)", 1},
        {"Row=r", "Row Parse Error 'Invalid Decimal Numeric String r'", 1},
        {"Row=64", "Row Invalid '64' (0-63)", 1},
        {"Ofs=o", "Ofs Parse Error 'Invalid Decimal Numeric String o'", 1},
        {"BtwLen=4 Ofs=3", "Ofs Invalid '3' Range: BtwLen to 63", 1},
        {"Mask=m", "Mask Parse Error 'Invalid Decimal Numeric String m'", 1},
        {"Mask=0x10000", "Mask Invalid '0x10000' (0x0000-0xffff)", 1},
        {"Shift=s", "Shift Parse Error 'Invalid Decimal Numeric String s'", 1},
        {"Shift=16", "Shift Invalid '16' (0-15)", 1},
        {"Select=abc", "Select Open Quote Expected ''", 1},
        {"Select=\"abc", "Select Close Quote Expected 'abc'", 1},
        {"Select=\"" + s40 + "\", 1", "Select Text Too Long (39 chars Max) '" + s40 + "'", 1},
        {"Select=\"a\" x, 5", "Select Value Expected ', 5'", 1},
        {"Select=\"a\"", "Select Value Expected ''", 1},
        {"Select=\"a\", q", "Select Value Parse Error 'Invalid Decimal Numeric String q'", 1},
        {"Select=\"a\", 65536", "Select Value Invalid '65536' (0-65535)", 1},
        {"BinSgn MinVal=x", "MinVal Parse Error 'Invalid Decimal Numeric String x'", 1},
        {"MaxVal=", "MaxVal Parse Error 'Invalid Decimal Numeric String '", 1},
        {"BcdUns SgnOfs=5", "SgnOfs can only be specified for 'BcdSgn' Parameter", 1},
        {"SgnOfs=x", "SgnOfs can only be specified for 'BcdSgn' Parameter", 1},
        {"BcdSgn SgnOfs=x", "SgnOfs Parse Error 'Invalid Decimal Numeric String x'", 1},
        {"BtwLen=4 BcdSgn SgnOfs=3", "SgnOfs Invalid '3' Range: BtwLen to 63", 1},
        {"BinSgn SgnShift=1", "SgnShift can only be specified for 'BcdSgn' Parameter", 1},
        {"BcdSgn SgnShift=x", "SgnShift Parse Error 'Invalid Decimal Numeric String x'", 1},
        {"BcdSgn SgnShift=16", "SgnShift Invalid '16' (0-15)", 1},
        {"AliasOut[5=\"a\"", "Alias - ']' Expected '5=\"a\"'", 1},
        {"AliasInp[x]=\"a\", \"b\"", "Alias Offset Parse Error 'Invalid Decimal Numeric String x'", 1},
        {"AliasOut[64]=\"a\", \"b\"", "Alias Offset Invalid '64' (0-63)", 1},
        {"AliasOut[-1]=\"a\", \"b\"", "Alias Offset Invalid '4294967295' (0-63)", 1},
        {"AliasOut[1] \"a\"", "Alias '=' Expected '\"a\"'", 1},
        {"AliasOut[1]=a", "Alias Name Open Quote Expected ''", 1},
        {"AliasInp[1]=\"a", "Alias Name Close Quote Expected 'a'", 1},
        {"AliasOut[1]=\"" + s16 + "\", \"b\"", "Alias Name Text Too Long (15 chars Max) '" + s16 + "'", 1},
        {"AliasOut[1]=\"a\" \"b\"", "Alias Description Expected 'b\"'", 1},
        {"AliasOut[1]=\"a\", b", "Alias Description Open Quote Expected ''", 1},
        {"AliasOut[1]=\"a\", \"b", "Alias Description Close Quote Expected 'b'", 1},
        {"AliasOut[1]=\"a\", \"" + s80 + "\"", "Alias Description Text Too Long (79 chars Max) '" + s80 + "'",
         1},
        {"Bogus=1",
         "Invalid BT Module Template Main Command 'Bogus=1' (Desc=, BtrLen=, BtwLen=, CfgLen=, CfgData[)", 1},
        {"BcdUnsigned",
         "Invalid BT Module Template Main Command 'igned' (Desc=, BtrLen=, BtwLen=, CfgLen=, CfgData[)", 1},
        {"BtrLen=4BtwLen=4",
         "Invalid BT Module Template Main Command '=4' (Desc=, BtrLen=, BtwLen=, CfgLen=, CfgData[)", 1},
        // The record holds 256 parameters and 256 select entries each; a file with more is refused.
        {parms257 + "Col=1", "Parameter Count Too Large '257' (256 Max)", 257},
        {parms257 + "ParmEnd", "Parameter Count Too Large '257' (256 Max)", 257},
        {parms257 + "Select=\"s\", 1", "Parameter Count Too Large '257' (256 Max)", 257},
        {selects257 + "Select=\"s\", 1", "Select Count Too Large '257' (256 Max)", 257},
    };
}

// The cases are named by their position in the list, so a row put in the middle renumbers those
// after it.
INSTANTIATE_TEST_SUITE_P(All, TemplateReaderMessage, testing::ValuesIn(TplMessageCases()));

}  // namespace
}  // namespace velt
