/*
 * Pins the raw layout of the model: the bytes of a reset image, the word sum that seals it, and
 * the arithmetic from a BT position to rack, group and slot. Offsets are plain numbers, so a moved
 * field fails here.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "model/RioModel.h"

namespace velt {
namespace {

TEST(RioModelReset, ImageIsEmptyButForBaudAndUnmappedTables) {
    RioModel model;
    model.Cfg.RackTbl[7] = 0x83;
    model.ClxInpUse[100] = 1;
    model.ResetConfig();

    const auto bytes = ImageBytes(model.Cfg);
    for (size_t off = 0; off < kRioCfgSize; ++off) {
        uint8_t expected = 0;
        // Two maps of 1008 positions with 2 bytes per entry make 4032 bytes.
        if (off >= 24192 && off < 28224) expected = 0xFF;  // BTR and BTW maps
        // Each table holds 63 racks of 2 bytes, 126 in all; the two bytes after it must stay 0.
        for (size_t table : {28224u, 28352u, 28480u})
            if (off >= table && off < table + 126) expected = 0xFF;
        if (off == 28864) expected = 3;  // Baud "Auto"
        ASSERT_EQ(expected, bytes[off]) << "offset " << off;
    }
    EXPECT_TRUE(
        std::all_of(model.ClxInpUse.begin(), model.ClxInpUse.end(), [](uint8_t w) { return w == 0; }));
    EXPECT_EQ(3, model.GlobalDiag[0]);
}

TEST(RioModelCheckSum, PreparedImageSumsToZeroAndAnyByteChangeBreaksIt) {
    RioModel model;
    ApplyCheckSum(model.Cfg);
    EXPECT_EQ(kCheckPatternValue, model.Cfg.CheckPattern);
    EXPECT_EQ(0u, ImageWordSum(model.Cfg));
    EXPECT_TRUE(HasValidCheckSum(model.Cfg));
    for (size_t off : {0u, 1u, 28224u, 28907u, 28911u}) {
        RioCfg copy = model.Cfg;
        ImageBytes(copy)[off] ^= 0x01;
        EXPECT_FALSE(HasValidCheckSum(copy)) << "offset " << off;
    }
}

TEST(RioModelIndexes, LastPositions) {
    EXPECT_EQ(62, BtRack(1007));
    EXPECT_EQ(7, BtGroup(1007));
    EXPECT_EQ(1, BtSlot(1007));
    EXPECT_EQ(0xFF, QuarterMask(0, 3));
    EXPECT_EQ(0xF0, QuarterMask(2, 3));
    // A quarter covers two groups, so quarters 1 to 2 set bits 2 to 5.
    EXPECT_EQ(0x3C, QuarterMask(1, 2));
}

}  // namespace
}  // namespace velt
