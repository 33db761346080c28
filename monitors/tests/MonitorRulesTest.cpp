/*
 * Checks the rules by which raw bytes and words become values and text, with no window or module
 * involved. Byte arrays are filled at fixed offsets, wrapped in a snapshot and read back through
 * its accessors; a second snapshot of altered bytes then shows which words count as changed. The
 * word formats and the trend's scale are checked on plain numbers.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "BtSnapshot.h"
#include "DiagSnapshot.h"
#include "TrendHistory.h"
#include "WordFormat.h"
#include "platform/LittleEndian.h"

namespace velt::mon {
namespace {

// Counter word n lies at byte 2n, so word 29 is at 58. From byte 60 on, rack r takes four bytes:
// its first mask at 60 + 4r and its second at 62 + 4r, with bit p standing for position p.
std::array<uint8_t, kGlobalDiagBytes> DiagBytes() {
    std::array<uint8_t, kGlobalDiagBytes> bytes{};
    bytes[0] = 2;                         // 230.4 kbaud
    PutLe16(bytes, 2, 0x1234);            // counter word 1
    PutLe16(bytes, 58, 0xBEEF);           // the last counter word, just before the masks
    PutLe16(bytes, 60 + 4 * 3, 0x0021);   // rack 3, first mask: positions 0 and 5
    PutLe16(bytes, 62 + 4 * 3, 0x0030);   // rack 3, second mask: positions 4 and 5
    PutLe16(bytes, 62 + 4 * 62, 0x8000);  // rack 62 (octal 76), second mask: position 15
    return bytes;
}

// Bit 5 is set in both masks of rack 3 (0x0021 and 0x0030), hence Both. Position 15 prints as 7/1
// because 15 / 2 = 7, remainder 1.
TEST(DiagSnapshot, ReadsBaudCountersAndBothMasks) {
    const DiagSnapshot s(DiagBytes());
    EXPECT_EQ("230.4 kbaud", BaudText(s.BaudIndex()));
    EXPECT_EQ(0x1234, s.CounterWord(1));
    EXPECT_EQ(0xBEEF, s.CounterWord(kCounterWords - 1));
    EXPECT_EQ(HeardMark::First, s.Heard(3, 0));
    EXPECT_EQ(HeardMark::Second, s.Heard(3, 4));
    EXPECT_EQ(HeardMark::Both, s.Heard(3, 5));
    EXPECT_EQ(HeardMark::None, s.Heard(3, 1));
    EXPECT_EQ(HeardMark::None, s.Heard(2, 0));
    EXPECT_EQ(HeardMark::Second, s.Heard(62, 15));
    EXPECT_STREQ("1+2", HeardMarkText(s.Heard(3, 5)));
    EXPECT_STREQ("", HeardMarkText(HeardMark::None));
    EXPECT_EQ("76", RackText(62));
    EXPECT_EQ("7/1", PositionText(15));
    EXPECT_EQ("unknown (7)", BaudText(7));
}

TEST(DiagSnapshot, ChangedCountersAreThoseThatDiffer) {
    auto bytes = DiagBytes();
    // This snapshot has to keep its own bytes, since the array is altered below before the two are
    // compared. Word 1 then goes from 0x1234 to 0x1334.
    const DiagSnapshot before(bytes);
    EXPECT_TRUE(before.ChangedCounters(before).empty());
    bytes[3] = 0x13;   // high byte of word 1
    bytes[58] = 0xF0;  // low byte of word 29
    bytes[60] = 0xFF;  // a mask: not a counter
    const DiagSnapshot after(bytes);
    EXPECT_EQ((std::vector<int>{1, 29}), after.ChangedCounters(before));
}

TEST(DiagSnapshot, ShortReadLeavesZeros) {
    const std::vector<uint8_t> few{1, 0, 5};
    // Three bytes reach only the low half of word 1; the absent high half counts as 0, so the word
    // reads 5.
    const DiagSnapshot s(few);
    EXPECT_EQ(1, s.BaudIndex());
    EXPECT_EQ(5, s.CounterWord(1));
    EXPECT_EQ(0, s.FirstMask(0));
}

TEST(BtSnapshot, RecordFieldsAndWords) {
    std::vector<uint8_t> bytes(kBtReadingBytes, 0);
    bytes[0] = 4;                           // smallest BTW length
    bytes[1] = 8;                           // largest BTW length
    bytes[2] = 64;                          // BTR length
    PutLe16(bytes, 10, 21);                 // BTW update time
    PutLe16(bytes, 18, 300);                // BTR update time
    PutLe16(bytes, kBtDiagBytes, 0xA5A5);   // word 0
    PutLe16(bytes, kBtDiagBytes + 126, 7);  // word 63
    const BtSnapshot s(bytes);
    EXPECT_EQ(4, s.BtwMinLen());
    EXPECT_EQ(8, s.BtwMaxLen());
    EXPECT_EQ(64, s.BtrLen());
    EXPECT_EQ(21, s.BtwUpdateMs());
    EXPECT_EQ(300, s.BtrUpdateMs());
    EXPECT_EQ(0xA5A5, s.Word(0));
    EXPECT_EQ(7, s.Word(63));

    bytes[kBtDiagBytes + 2] = 1;  // word 1
    PutLe16(bytes, 10, 22);       // an update time is not a word
    EXPECT_EQ((std::vector<int>{1}), BtSnapshot(bytes).ChangedWords(s));
    // The index is 16 * rack + 2 * group + slot: 53 = 16 * 3 + 2 * 2 + 1 and 1007 = 16 * 62 + 2 *
    // 7 + 1. It is printed in hex, the rack in octal.
    EXPECT_EQ("0035 (rack 03, group 2, slot 1)", BtModuleText(53));
    EXPECT_EQ("03ef (rack 76, group 7, slot 1)", BtModuleText(1007));
}

TEST(WordFormat, ThreeFormsAndChanges) {
    struct Case {
        uint16_t Word;
        const char* Decimal;
        const char* Hex;
        const char* Binary;
    };
    const Case cases[] = {
        {0, "0", "0x0000", "0000 0000 0000 0000"},
        {0x1234, "4660", "0x1234", "0001 0010 0011 0100"},
        {0x8001, "32769", "0x8001", "1000 0000 0000 0001"},
        {0xFFFF, "65535", "0xFFFF", "1111 1111 1111 1111"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.Decimal, DecimalText(c.Word));
        EXPECT_EQ(c.Hex, HexText(c.Word));
        EXPECT_EQ(c.Binary, BinaryText(c.Word));
    }
    // The step is taken modulo 65536 and read as a signed 16-bit number: 2 - 65535 = -65533 wraps
    // to 3. A step of exactly half the range, 0x8000 to 0, comes out negative.
    EXPECT_EQ("", DeltaText(5, 5));
    EXPECT_EQ("+3", DeltaText(5, 8));
    EXPECT_EQ("-3", DeltaText(8, 5));
    EXPECT_EQ("+3", DeltaText(65535, 2));  // a counter that wrapped
    EXPECT_EQ("-32768", DeltaText(0x8000, 0));
}

TEST(TrendHistory, KeepsTheNewestAndScalesAboveThem) {
    TrendHistory h(3);
    EXPECT_EQ(20, h.ScaleTop());
    for (const uint16_t t : std::initializer_list<uint16_t>{20, 25, 30, 35})
        h.Add({t, static_cast<uint16_t>(t / 5)});
    // Four samples went into room for three, so the 20 has dropped out; the highest value left,
    // 35, gives a top of 40.
    ASSERT_EQ(3u, h.Samples().size());
    EXPECT_EQ(25, h.Samples().front().BtwMs);
    EXPECT_EQ(35, h.Samples().back().BtwMs);
    EXPECT_EQ(40, h.ScaleTop());
    // The 40 is the sample's second value, so the scale has to look at both.
    h.Add({5, 40});
    EXPECT_EQ(60, h.ScaleTop());  // 40 sits below the top, not on it
}

}  // namespace
}  // namespace velt::mon
