// Every message of the configuration file reader, each produced by the line of a small file that
// provokes it, with the line number the message names.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "files/ConfigReader.h"
#include "support/ScriptedHost.h"

namespace velt {
namespace {

// Lines in front of the failing one (after the header): racks 010 (groups 0-3 active, 4-7
// monitored), 020 (monitored) and 030 (active); then BT modules at 010/0/0 (active group, BtrLen 10,
// BtwLen 47) and 010/4/1 (monitored group, BtrLen 3).
constexpr const char* kRacks =
    "ActRack, 0o10, 0, 3\nMonRack, 0o10, 4, 7\nMonRack, 0o20, 0, 7\nActRack, 0o30, 0, 7\n";
constexpr const char* kMods =
    "ActRack, 0o10, 0, 3\nMonRack, 0o10, 4, 7\nMonRack, 0o20, 0, 7\nActRack, 0o30, 0, 7\n"
    "BtMod, 0o10, 0, 0, BtrLen=10, BtwLen=47\nBtMod, 0o10, 4, 1, BtrLen=3\n";

// One faulty line with the text it must provoke. The test puts the header in front and a valid
// line behind.
struct MessageCase {
    // Lines that must be accepted. Each one needs its own newline at the end, since the faulty
    // line is appended directly.
    std::string context;
    std::string line;
    // The bare message; the test adds "Error: " in front and the line number behind.
    std::string message;
    unsigned lineNo;
};

// Lets GoogleTest print a case as its configuration line instead of a dump of the object's bytes.
// It has to stay in the namespace of MessageCase to be found by argument-dependent lookup.
std::ostream& operator<<(std::ostream& os, const MessageCase& c) {
    return os << c.line;
}

class ConfigReaderMessage : public testing::TestWithParam<MessageCase> {};

// Each case is read as a whole file and must end in exactly one message box. Where the context has
// defined racks or modules before the fault, comparing with a fresh model shows that they were
// cleared again, not just that the faulty line added nothing.
TEST_P(ConfigReaderMessage, ShowsTheMessageWithItsLineAndLeavesTheModelEmpty) {
    const MessageCase& c = GetParam();
    // The closing VeltName line is valid: a reader that went on after the fault would store that
    // name and fail the comparison below. Header and faulty line end in CR LF but the context in
    // LF alone, so both endings must be accepted, and no CR may appear in the quoted rest.
    std::istringstream in("VELT-AB-RIO-Adapter\r\n" + c.context + c.line + "\r\nVeltName, \"after\"\r\n");
    RioModel model;
    test::ScriptedHost host;
    host.Expect("Parse RIO Config File", MsgAnswer::Ok);
    auto tpl = std::make_unique<BtModTpl>();
    EXPECT_FALSE(ReadConfig(in, model, host, "", *tpl));
    ASSERT_EQ(1u, host.asked.size());
    EXPECT_EQ("Error: " + c.message + " - Line " + std::to_string(c.lineNo) + "\r\n", host.asked[0].Text);
    EXPECT_EQ(MsgButtons::Ok, host.asked[0].Buttons);
    EXPECT_EQ(MsgIcon::None, host.asked[0].Icon);
    EXPECT_EQ(0, host.waitDepth);

    RioModel empty;
    // memcmp covers every byte of Cfg, padding included. The group masks and the word usage lie
    // outside Cfg and are compared on their own, because leftovers there would make later racks or
    // maps seem to overlap.
    EXPECT_EQ(0, std::memcmp(&empty.Cfg, &model.Cfg, sizeof model.Cfg)) << "the model is reset";
    EXPECT_EQ(empty.RackGrpMask, model.RackGrpMask);
    EXPECT_EQ(empty.ClxInpUse, model.ClxInpUse);
    EXPECT_EQ(empty.ClxOutUse, model.ClxOutUse);
}

// Covers unknown commands, VeltName, Baud, the rack lines and BtMod. An "Expected" message for a
// missing comma quotes what follows the character found in its place: "MonRack 0o10, 0, 7" loses
// the 0 and shows 'o10, 0, 7'. A parse error quotes the text from the bad number to the end. Rack
// numbers are reported in octal, so decimal 63 appears as 77 and -1, taken as unsigned 32 bits, as
// 37777777777; groups, slots and lengths appear in decimal. A leading apostrophe gives a character
// code: 'x is 120, shown as 170.
std::vector<MessageCase> GeneralCases() {
    // One character more than the 31 allowed, the shortest name that is refused.
    const std::string name32(32, 'n');
    // One character over the limit of 15; the scanner plant's type name has exactly 15 and fits.
    const std::string type16(16, 't');
    return {
        // Line numbers count blank and comment lines.
        {"\n; comment\n   \n", "Bogus",
         "Invalid RIO Config Command 'Bogus' (VeltName, ActRack, MonRack, BtMod, "
         "MapRackMonInp, MapRackActInp, MapMonBtw, MapMonBtr, MapActBtr)",
         5},
        {"", "   Mon Rack, 1 ; comment",
         "Invalid RIO Config Command 'Mon Rack, 1 ; comment' (VeltName, ActRack, MonRack, BtMod, "
         "MapRackMonInp, MapRackActInp, MapMonBtw, MapMonBtr, MapActBtr)",
         2},
        {"", "VeltName \"x\"", "VeltName Text Expected 'x\"'", 2},
        {"", "VeltName", "VeltName Text Expected ''", 2},
        {"", "VeltName, abc", "VeltName Open Quote Expected ''", 2},
        {"", "VeltName, \"abc", "VeltName Close Quote Expected 'abc'", 2},
        {"", "VeltName, \"" + name32 + "\"", "VELT Name Too Long (31 chars Max) '" + name32 + "'", 2},
        {"", "Baud", "Baud Expected ''", 2},
        {"", "Baud: 57k", "Baud Expected ' 57k'", 2},
        {"", "Baud, 9600 ; x", "Invalid Baud Rate '9600 ; x' (57k, 115k, 230k or Auto)", 2},
        {"", "MonRack 0o10, 0, 7", "Rack Number Expected 'o10, 0, 7'", 2},
        {"", "ActRack, x, 0, 7", "Rack Number Parse Error 'Invalid Decimal Numeric String x, 0, 7'", 2},
        {"", "MonRack, 63, 0, 7", "Rack Number Invalid '77' (0-0o76)", 2},
        {"", "MonRack, 0o77, 0, 7", "Rack Number Invalid '77' (0-0o76)", 2},
        {"", "MonRack, -1, 0, 7", "Rack Number Invalid '37777777777' (0-0o76)", 2},
        {"", "MonRack, 1 0, 7", "Start I/O Group Expected ', 7'", 2},
        {"", "MonRack, 1, x, 7", "Start I/O Group Parse Error 'Invalid Decimal Numeric String x, 7'", 2},
        {"", "MonRack, 1, 1, 7", "Start I/O Group Invalid '1' (0, 2, 4, 6)", 2},
        {"", "MonRack, 1, 8, 7", "Start I/O Group Invalid '8' (0, 2, 4, 6)", 2},
        {"", "MonRack, 1, 0", "End I/O Group Expected ''", 2},
        {"", "MonRack, 1, 0, 0x", "End I/O Group Parse Error 'Invalid Hex Numeric String 0x'", 2},
        {"", "MonRack, 1, 0, 8", "End I/O Group Invalid '8' (1, 3, 5, 7)", 2},
        {"", "MonRack, 1, 0, 6", "End I/O Group Invalid '6' (1, 3, 5, 7)", 2},
        {"", "ActRack, 1, 6, 1", "Start I/O group must be less than end I/O Group", 2},
        {kRacks, "ActRack, 0o10, 2, 5", "AddRack: Rack Overlaps existing Rack", 6},
        {kRacks, "MonRack, 0o20, 6, 7", "AddRack: Rack Overlaps existing Rack", 6},

        {"", "BtMod 0o10", "BT Module Rack Number Expected 'o10'", 2},
        {"", "BtMod, 'x", "BT Module Rack Number Invalid '170' (0-0o76)", 2},
        {"", "BtMod, ", "BT Module Rack Number Parse Error 'Invalid Decimal Numeric String '", 2},
        {"", "BtMod, 0o10", "BT Module I/O Group Expected ''", 2},
        {"", "BtMod, 0o10, g", "BT Module I/O Group Parse Error 'Invalid Decimal Numeric String g'", 2},
        {"", "BtMod, 0o10, 8", "BT Module I/O Group Invalid '8' (0-7)", 2},
        {"", "BtMod, 0o10, 0; slot", "BT Module Slot Expected ''", 2},
        {"", "BtMod, 0o10, 0, s", "BT Module Slot Parse Error 'Invalid Decimal Numeric String s'", 2},
        {"", "BtMod, 0o10, 0, 2", "BT Module Slot Invalid '2' (0-1)", 2},
        {kRacks, "BtMod, 0o40, 0, 0", "BT Module is in Unconfigured Rack I/O Group", 6},
        {"", "BtMod, 0o10, 0, 0", "BT Module is in Unconfigured Rack I/O Group", 2},
        {kMods, "BtMod, 0o10, 0, 0, Type=\"x\"", "BT Module Already Defined at Location", 8},
        {kRacks, "BtMod, 0o10, 1, 0 Type=\"x\"", "BT Module Parameter Expected 'ype=\"x\"'", 6},
        {kRacks, "BtMod, 0o10, 1, 0, Type=\"x\" BtrLen=1", "BT Module Parameter Expected 'trLen=1'", 6},
        {kRacks, "BtMod, 0o10, 1, 0, Type=x", "BT Module Type Open Quote Expected ''", 6},
        {kRacks, "BtMod, 0o10, 1, 0, Type=\"abc", "BT Module Type Close Quote Expected 'abc'", 6},
        {kRacks, "BtMod, 0o10, 1, 0, Type=\"" + type16 + "\"",
         "BT Module Type Text Too Long (15 chars Max) '" + type16 + "'", 6},
        {kRacks, "BtMod, 0o10, 1, 0, BtrLen=x",
         "BT Module BtrLen Parse Error 'Invalid Decimal Numeric String x'", 6},
        {kRacks, "BtMod, 0o10, 1, 0, BtrLen=65", "BT Module BtrLen Invalid '65' (0-64)", 6},
        {kRacks, "BtMod, 0o10, 1, 0, btwlen=0o",
         "BT Module BtwLen Parse Error 'Invalid Octal Numeric String 0o'", 6},
        {kRacks, "BtMod, 0o10, 1, 0, BtwLen=-1", "BT Module BtwLen Invalid '4294967295' (0-64)", 6},
        {kRacks, "BtMod, 0o10, 1, 0, Mode=1, BtrLen=2",
         "BT Module Parameter Name Invalid 'Mode=1, BtrLen=2' (Mode=, Type=, BtrLen=, BtwLen=, BtrTme=, "
         "BtwTme=, "
         "CfgLen=)",
         6},
        {kRacks, "BtMod, 0o10, 1, 0, BtrLen =1",
         "BT Module Parameter Name Invalid 'BtrLen =1' (Mode=, Type=, BtrLen=, BtwLen=, BtrTme=, BtwTme=, "
         "CfgLen=)",
         6},
    };
}

// Covers the three rack map commands. The rows are written out instead of generated because the
// wording differs from command to command, for example "Inp Scheduled Block" beside "Input
// Scheduled Block", and a space follows the colon in some messages but not in others. The texts
// are compared exactly, so these differences are part of what is checked.
std::vector<MessageCase> RackMapCases() {
    // A rack takes ten words, so offset 238 is the last that fits, ending at word 247. In the
    // overlap rows a range at 0 covers words 0-9 and a second one at 9 shares just the last word.
    // Monitored inputs and outputs share the input side and can collide with each other.
    // MapRackMonInp needs a monitored rack and MapRackActInp an active one, while MapRackMonOut
    // takes either: active rack 0o30 gets as far as the overlap check. Mapping a rack again at the
    // same place reports "already mapped", so that check comes before the overlap.
    return {
        {kRacks, "MapRackMonInp", "MapRackMonInp: Rack Expected ''", 6},
        {kRacks, "MapRackMonInp, ?", "MapRackMonInp:Rack Parse Error 'Invalid Decimal Numeric String ?'", 6},
        {kRacks, "MapRackMonInp, 0o77, 1, 0", "MapRackMonInp:Invalid Rack '77' (0-0o76)", 6},
        {kRacks, "MapRackMonInp, 0o20 1, 0", "MapRackMonInp: Input Scheduled Block Expected ', 0'", 6},
        {kRacks, "MapRackMonInp, 0o20, z",
         "MapRackMonInp: Inp Scheduled Block Parse Error 'Invalid Decimal Numeric String z'", 6},
        {kRacks, "MapRackMonInp, 0o20, 15, 0", "MapRackMonInp: Invalid Input Scheduled Block '15' (0-14)", 6},
        {kRacks, "MapRackMonInp, 0o20, 1 2", "MapRackMonInp: Inp Scheduled Block Ofs Expected ''", 6},
        {kRacks, "MapRackMonInp, 0o20, 1, 0o9",
         "MapRackMonInp: Input Scheduled Block Ofs Parse Error 'Invalid Octal Numeric String 0o9'", 6},
        {kRacks, "MapRackMonInp, 0o20, 1, 239",
         "MapRackMonInp: Invalid Input Scheduled Block Ofs '239' (0-238)", 6},
        {kRacks, "MapRackMonInp, 0o40, 1, 0", "MapRackMonInp: Rack is not configured", 6},
        {kRacks, "MapRackMonInp, 0o30, 1, 0", "MapRackMonInp: Monitored Rack is not configured", 6},
        {std::string(kRacks) + "MapRackMonOut, 0o20, 1, 9\n", "MapRackMonInp, 0o20, 1, 0",
         "MapRackMonInp: Overlap", 7},

        {kRacks, "MapRackMonOut", "MapRackMonOut: Rack Expected ''", 6},
        {kRacks, "MapRackMonOut, ?", "MapRackMonOut:Rack Parse Error 'Invalid Decimal Numeric String ?'", 6},
        {kRacks, "MapRackMonOut, 77, 1, 0", "MapRackMonOut:Invalid Rack '115' (0-0o76)", 6},
        {kRacks, "MapRackMonOut, 0o20 1, 0", "MapRackMonOut: Input Scheduled Block Expected ', 0'", 6},
        {kRacks, "MapRackMonOut, 0o20, z",
         "MapRackMonOut: Input Scheduled Block Parse Error 'Invalid Decimal Numeric String z'", 6},
        {kRacks, "MapRackMonOut, 0o20, 15, 0", "MapRackMonOut: Invalid Input Scheduled Block '15' (0-14)", 6},
        {kRacks, "MapRackMonOut, 0o20, 1 2", "MapRackMonOut: Input Scheduled Block Ofs Expected ''", 6},
        {kRacks, "MapRackMonOut, 0o20, 1, 0xq",
         "MapRackMonOut: Input Scheduled Block Ofs Parse Error 'Invalid Hex Numeric String 0xq'", 6},
        {kRacks, "MapRackMonOut, 0o20, 1, 239",
         "MapRackMonOut: Invalid Input Scheduled Block Ofs '239' (0-238)", 6},
        {kRacks, "MapRackMonOut, 0o40, 1, 0", "MapRackMonOut: Rack is not configured", 6},
        {std::string(kRacks) + "MapRackMonInp, 0o20, 3, 0\n", "MapRackMonOut, 0o30, 3, 9",
         "MapRackMonOut: Overlap", 7},

        {kRacks, "MapRackActInp", "MapRackActInp: Rack Expected ''", 6},
        {kRacks, "MapRackActInp, ?", "MapRackActInp:Rack Parse Error 'Invalid Decimal Numeric String ?'", 6},
        {kRacks, "MapRackActInp, 0o100, 1, 0", "MapRackActInp:Invalid Rack '100' (0-0o76)", 6},
        {kRacks, "MapRackActInp, 0o30 1, 0", "MapRackActInp: Out Scheduled Block Expected ', 0'", 6},
        {kRacks, "MapRackActInp, 0o30, z",
         "MapRackActInp: Out Scheduled Block Parse Error 'Invalid Decimal Numeric String z'", 6},
        {kRacks, "MapRackActInp, 0o30, 15, 0", "MapRackActInp: Invalid Out Scheduled Block '15' (0-14)", 6},
        {kRacks, "MapRackActInp, 0o30, 1 2", "MapRackActInp: Out Scheduled Block Ofs Expected ''", 6},
        {kRacks, "MapRackActInp, 0o30, 1, x",
         "MapRackActInp: Out Scheduled Block Ofs Parse Error 'Invalid Decimal Numeric String x'", 6},
        {kRacks, "MapRackActInp, 0o30, 1, 239",
         "MapRackActInp: Invalid Out Scheduled Block Ofs '239' (0-238)", 6},
        {kRacks, "MapRackActInp, 0o40, 1, 0", "MapRackActInp: Rack is not configured", 6},
        {kRacks, "MapRackActInp, 0o20, 1, 0", "MapRackActInp: Active Rack is not configured", 6},
        {std::string(kRacks) + "MapRackActInp, 0o30, 1, 0\n", "MapRackActInp, 0o10, 1, 5",
         "MapRackActInp: Overlap", 7},

        // A second map line for a mapped entry is refused: the first range's words would stay marked.
        {std::string(kRacks) + "MapRackMonInp, 0o20, 1, 0\n", "MapRackMonInp, 0o20, 2, 0",
         "MapRackMonInp: Rack is already mapped", 7},
        {std::string(kRacks) + "MapRackMonOut, 0o20, 1, 0\n", "MapRackMonOut, 0o20, 1, 0",
         "MapRackMonOut: Rack is already mapped", 7},
        {std::string(kRacks) + "MapRackActInp, 0o30, 1, 0\n", "MapRackActInp, 0o30, 1, 100",
         "MapRackActInp: Rack is already mapped", 7},
    };
}

// The three BT map commands share their checks; each message starts with the command's keyword.
std::vector<MessageCase> BtMapCases() {
    // Filled by the loop with the shared checks for each command, then with three cases that
    // depend on the kind of group or on an earlier map line.
    std::vector<MessageCase> cases;
    struct Command {
        std::string keyword;
        // The group must suit the keyword: MapMonBtr needs the module in monitored group 4,
        // MapActBtr the one in active group 0. MapMonBtw is accepted for the active group as well.
        std::string position;  // a defined module that the command may map
        const char* lenName;
        // The lengths come from kMods: 200 + 47 + 2, 244 + 3 + 2 and 237 + 10 + 2 all give 249,
        // one past the limit of 248. Changing a length there means changing the offset here.
        unsigned overrunOffset;  // gives offset + length + 2 = 249
        // Must use the same side as the command, or there is no overlap: monitored inputs and rack
        // outputs go to the input blocks, active inputs to the output blocks.
        std::string occupier;    // a line that takes words 0-9 of block 2 on the command's side
    };
    const Command commands[] = {
        {"MapMonBtw", "0o10, 0, 0", "BtwLen", 200, "MapRackMonOut, 0o10, 2, 0\n"},
        {"MapMonBtr", "0o10, 4, 1", "BtrLen", 244, "MapRackMonInp, 0o10, 2, 0\n"},
        {"MapActBtr", "0o10, 0, 0", "BtrLen", 237, "MapRackActInp, 0o10, 2, 0\n"},
    };
    for (const Command& c : commands) {
        const std::string& k = c.keyword;
        // Ends after the slot, so a case only appends the block and offset it wants to test.
        const std::string pos = k + ", " + c.position;
        cases.push_back({kMods, k, k + ": Rack Number Expected ''", 8});
        cases.push_back(
            {kMods, k + ", r", k + ": Rack Number Parse Error 'Invalid Decimal Numeric String r'", 8});
        // Hex 3F is 63, one above the highest rack 62 (0o76), and is reported in octal as 77. The
        // rest of the line is complete, so the rack number is the only fault.
        cases.push_back({kMods, k + ", 0x3F, 0, 0, 1, 0", k + ": Rack Number Invalid '77' (0-0o76)", 8});
        // The second 0 is used up where the comma should be, which leaves nothing to quote.
        cases.push_back({kMods, k + ", 0o10 0", k + ": I/O Group Expected ''", 8});
        cases.push_back(
            {kMods, k + ", 0o10, 0o8", k + ": I/O Group Parse Error 'Invalid Octal Numeric String 0o8'", 8});
        cases.push_back({kMods, k + ", 0o10, 8", k + ": I/O Group Invalid '8' (0-7)", 8});
        // With the comma present, an empty slot is a parse error; the next case drops the comma
        // too and gets "Expected" instead.
        cases.push_back(
            {kMods, k + ", 0o10, 0, ", k + ": Slot Parse Error 'Invalid Decimal Numeric String '", 8});
        cases.push_back({kMods, k + ", 0o10, 0", k + ": Slot Expected ''", 8});
        cases.push_back({kMods, k + ", 0o10, 0, 2", k + ": Slot Invalid '2' (0-1)", 8});
        // Group 1 belongs to a configured rack but holds no module, so the rack alone is not
        // enough for a map line.
        cases.push_back({kMods, k + ", 0o10, 1, 1, 0, 0", k + ": BT Module not defined at Location", 8});
        // The semicolon starts a comment, so the 1 behind it does not count as a block and the
        // quoted rest is empty.
        cases.push_back({kMods, pos + "; 1", k + ": Scheduled Block Expected ''", 8});
        cases.push_back(
            {kMods, pos + ", b", k + ": Scheduled Block Parse Error 'Invalid Decimal Numeric String b'", 8});
        cases.push_back({kMods, pos + ", 15, 0", k + ": Scheduled Block Invalid '15' (0-14)", 8});
        cases.push_back({kMods, pos + ", 1 0", k + ": Scheduled Offset Expected ''", 8});
        cases.push_back({kMods, pos + ", 1, o",
                         k + ": Scheduled Offset Parse Error 'Invalid Decimal Numeric String o'", 8});
        // The offset's own range is checked before the sum with the length; otherwise 248 would be
        // reported as an overrun.
        cases.push_back({kMods, pos + ", 1, 248", k + ": Scheduled Offset Invalid '248' (0-247)", 8});
        // The entry needs two words more than the module's length, so an offset within 0-247 can
        // still be too high.
        cases.push_back({kMods, pos + ", 1, " + std::to_string(c.overrunOffset),
                         k + ": Scheduled Offset + " + c.lenName + " Overrun '249' (1-248)", 8});
        cases.push_back({kMods + c.occupier, pos + ", 2, 9", k + ": Overlap", 9});
        // The second line names another block, so the ranges do not touch and only the rule of one
        // map per entry can refuse it.
        cases.push_back({kMods + (pos + ", 3, 0\n"), pos + ", 4, 0", k + ": BT Module is already mapped", 9});
    }
    // The keyword decides the side of the read data, so it must match the module's group.
    cases.push_back(
        {kMods, "MapActBtr, 0o10, 4, 1, 1, 0", "MapActBtr: BT Module is not in an Active Rack I/O Group", 8});
    // The counterpart of the case above: the module in group 0 is defined, but its group is
    // active, so a monitored BTR map must be refused.
    cases.push_back({kMods, "MapMonBtr, 0o10, 0, 0, 1, 0",
                     "MapMonBtr: BT Module is not in a Monitored Rack I/O Group", 8});
    // One BTR entry per module, whichever keyword mapped it.
    cases.push_back({std::string(kMods) + "MapMonBtr, 0o10, 4, 1, 1, 0\n", "MapMonBtr, 0o10, 4, 1, 1, 100",
                     "MapMonBtr: BT Module is already mapped", 9});
    return cases;
}

// The three suites run the same test body; the prefix tells them apart in the results. Without a
// name generator, cases are named by their position, so inserting a row renumbers those after it
// in that list.
INSTANTIATE_TEST_SUITE_P(General, ConfigReaderMessage, testing::ValuesIn(GeneralCases()));
INSTANTIATE_TEST_SUITE_P(RackMaps, ConfigReaderMessage, testing::ValuesIn(RackMapCases()));
INSTANTIATE_TEST_SUITE_P(BtMaps, ConfigReaderMessage, testing::ValuesIn(BtMapCases()));

// Stands apart from the parameterised cases, which run under prefixed names such as
// General/ConfigReaderMessage, and calls ParseConfigLine directly because the model must be
// prepared by hand.
TEST(ConfigReaderMessage, GroupSearchGuardsAgainstMasksWithoutPartialRack) {
    // Only a model whose masks disagree with RackTbl reaches this check.
    RioModel model;
    // All eight groups of rack 5 count as configured although AddRack was not called, so the line
    // passes the "Unconfigured Rack I/O Group" check and fails in the search that follows.
    model.RackGrpMask[5] = 0xFF;
    std::string line = "BtMod, 0o05, 7, 1";
    // ParseConfigLine returns the bare message; "Error: " and the line number appear only in the
    // box shown by ReadConfig. A line accepted without error becomes an empty string here and
    // fails the comparison.
    EXPECT_EQ("BT Module Rack I/O Group Not Found", ParseConfigLine(line.data(), model).value_or(""));
}

}  // namespace
}  // namespace velt
