/*
 * Exercises the state of CMapDlg, which places up to three columns of words in blocks of 248
 * words. For an enabled column the dialog lists the start offsets whose whole run is free in the
 * model on that column's side, input or output. Choosing a block rebuilds that list, choosing an
 * item sets SelectedOffset, and OK needs a selection in each enabled column. OnOk then checks Left
 * against Center and writes the chosen places into the columns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/CMapDlg.h"
#include "support/ScriptedHost.h"

namespace velt {
namespace {

using Texts = std::vector<std::string>;

// Block and offset give the place the column opens with; by default that is the very start of
// block 0.
MapColumn Col(bool enabled, unsigned words, ClxSide side, uint8_t block = 0, uint8_t offset = 0) {
    MapColumn c = MakeMapColumn("T", enabled, words, side);
    c.Block = block;
    c.Offset = offset;
    return c;
}

// Left is always enabled, and Left and Center both draw on input words, while Right uses output
// words.
CMapDlg RackDialog(const RioModel& model, bool center, bool right) {
    return CMapDlg(
        model, "Map Rack 05 Manually",
        {Col(true, 10, ClxSide::Input), Col(center, 10, ClxSide::Input), Col(right, 10, ClxSide::Output)});
}

TEST(CMapDlgState, EmptyBlockOffersEveryStartOffset) {
    RioModel model;
    struct Case {
        unsigned words;
        size_t items;
        const char* first;
        const char* last;
    };
    // A run of n words has 248 - n + 1 possible starts: 239 for 10 words, 183 for 66 and 247 for
    // 2.
    for (const Case& c : {Case{10, 239, "0-9", "238-247"}, Case{66, 183, "0-65", "182-247"},
                          Case{2, 247, "0-1", "246-247"}}) {
        CMapDlg dlg(model, "x",
                    {Col(true, c.words, ClxSide::Input), Col(false, 2, ClxSide::Input),
                     Col(false, 2, ClxSide::Output)});
        const Texts items = dlg.OffsetTexts(CMapDlg::kLeft);
        ASSERT_EQ(c.items, items.size()) << c.words;
        EXPECT_EQ(c.first, items.front());
        EXPECT_EQ(c.last, items.back());
        EXPECT_EQ(0, dlg.Column(CMapDlg::kLeft).SelectedOffset);
        EXPECT_TRUE(dlg.OkEnabled());
    }
    EXPECT_EQ(15u, CMapDlg::BlockTexts().size());
    EXPECT_EQ("14", CMapDlg::BlockTexts().back());
}

TEST(CMapDlgState, OnlyFreeRunsOfTheColumnsSideAreOffered) {
    RioModel model;
    // The arguments are word count, block and offset.
    model.ClxInpMark(3, 0, 5);  // input words 5-7 of block 0 used
    model.ClxOutMark(1, 0, 0);  // output word 0 used
    CMapDlg dlg = RackDialog(model, false, true);
    const Texts left = dlg.OffsetTexts(CMapDlg::kLeft);
    ASSERT_EQ(239u - 8u, left.size());  // starts 0-7 run into the used words; 8..238 remain
    EXPECT_EQ("8-17", left.front());
    // SelectedOffset is an index into the list of free offsets, not an offset, and -1 means that
    // nothing is selected.
    EXPECT_EQ(-1, dlg.Column(CMapDlg::kLeft).SelectedOffset) << "offset 0 is not free: no selection";
    EXPECT_FALSE(dlg.OkEnabled());
    EXPECT_EQ("1-10", dlg.OffsetTexts(CMapDlg::kRight).front());
    EXPECT_EQ(-1, dlg.Column(CMapDlg::kRight).SelectedOffset);

    dlg.SelectBlock(CMapDlg::kLeft, 1);  // a free block selects 0-9 there
    EXPECT_EQ(0, dlg.Column(CMapDlg::kLeft).SelectedOffset);
    EXPECT_EQ("0-9", dlg.OffsetTexts(CMapDlg::kLeft)[0]);
    EXPECT_FALSE(dlg.OkEnabled()) << "the enabled Right column has no selection yet";
    // Item 0 of Right is offset 1 here, because output word 0 is taken.
    dlg.SelectOffset(CMapDlg::kRight, 0);
    EXPECT_TRUE(dlg.OkEnabled());
    dlg.SelectOffset(CMapDlg::kLeft, -1);
    EXPECT_FALSE(dlg.OkEnabled());
}

TEST(CMapDlgState, FullBlockShowsAnEmptyListAndKeepsOkDisabled) {
    RioModel model;
    model.ClxInpMark(248, 3, 0);
    CMapDlg dlg(
        model, "x",
        {Col(true, 10, ClxSide::Input, 3, 0), Col(false, 2, ClxSide::Input), Col(false, 2, ClxSide::Output)});
    EXPECT_TRUE(dlg.OffsetTexts(CMapDlg::kLeft).empty());
    EXPECT_FALSE(dlg.OkEnabled());
    test::ScriptedHost host;
    // OnOk refuses by itself as well, so it does not depend on the caller having checked OkEnabled
    // first.
    EXPECT_FALSE(dlg.OnOk(host));
    EXPECT_FALSE(dlg.Accepted());
}

TEST(CMapDlgState, StartPlaceIsSelectedWhenFree) {
    RioModel model;
    CMapDlg dlg(model, "x",
                {Col(true, 10, ClxSide::Input, 4, 37), Col(true, 6, ClxSide::Input, 4, 200),
                 Col(false, 2, ClxSide::Output)});
    // The text is looked up through the selected index, so the test holds even where index and
    // offset differ.
    EXPECT_EQ("37-46", dlg.OffsetTexts(
                           CMapDlg::kLeft)[static_cast<size_t>(dlg.Column(CMapDlg::kLeft).SelectedOffset)]);
    EXPECT_EQ(
        "200-205",
        dlg.OffsetTexts(CMapDlg::kCenter)[static_cast<size_t>(dlg.Column(CMapDlg::kCenter).SelectedOffset)]);
}

TEST(CMapDlgState, DisabledColumnHasNoListsIgnoresSelectionsAndEndsUnmapped) {
    RioModel model;
    CMapDlg dlg = RackDialog(model, false, false);
    for (int col : {CMapDlg::kCenter, CMapDlg::kRight}) {
        EXPECT_TRUE(dlg.Column(col).FreeOffsetList.empty());
        // Selections on a disabled column must not fill its list, even though block 2 is entirely
        // free.
        dlg.SelectBlock(col, 2);
        dlg.SelectOffset(col, 0);
        EXPECT_TRUE(dlg.Column(col).FreeOffsetList.empty());
        EXPECT_EQ(-1, dlg.Column(col).SelectedOffset);
    }
    test::ScriptedHost host;
    ASSERT_TRUE(dlg.OnOk(host));
    EXPECT_EQ(0, dlg.Column(CMapDlg::kLeft).Block);
    // The disabled columns opened at block 0 offset 0, so OnOk has to overwrite that place with
    // kUnmapped.
    EXPECT_EQ(kUnmapped, dlg.Column(CMapDlg::kCenter).Block);
    EXPECT_EQ(kUnmapped, dlg.Column(CMapDlg::kRight).Offset);
}

// The free lists reflect only what the model has marked, so Left and Center can each pick words
// the other has just chosen; OnOk is where this is caught. With 10 words each, starts in one block
// must be at least 10 apart: 0 and 9 share word 9, while 0 and 10 just touch.
TEST(CMapDlgState, LeftAndCenterOverlappingInOneBlockAreRefused) {
    struct Case {
        int leftBlock, leftOffset, centerBlock, centerOffset;
        bool overlap;
    };
    const Case cases[] = {
        {2, 0, 2, 5, true}, {2, 0, 2, 10, false}, {2, 5, 2, 0, true}, {2, 10, 2, 0, false},
        {2, 7, 2, 7, true}, {2, 0, 3, 0, false},  {2, 9, 2, 0, true}, {2, 0, 2, 9, true},
    };
    RioModel model;
    for (const Case& c : cases) {
        CMapDlg dlg = RackDialog(model, true, false);
        // The block goes first, because choosing a block sets the offset selection anew.
        dlg.SelectBlock(CMapDlg::kLeft, c.leftBlock);
        dlg.SelectOffset(CMapDlg::kLeft, c.leftOffset);  // in an empty block item n is offset n
        dlg.SelectBlock(CMapDlg::kCenter, c.centerBlock);
        dlg.SelectOffset(CMapDlg::kCenter, c.centerOffset);
        test::ScriptedHost host;
        if (c.overlap) host.Expect("Manual Map Error", MsgAnswer::Ok);
        EXPECT_EQ(!c.overlap, dlg.OnOk(host)) << c.leftOffset << " " << c.centerOffset;
        EXPECT_EQ(!c.overlap, dlg.Accepted());
        if (c.overlap) {
            ASSERT_EQ(1u, host.asked.size());
            EXPECT_EQ("MonXxx/ClxInput Map Overlap", host.asked[0].Text);
            EXPECT_EQ(MsgIcon::Warning, host.asked[0].Icon);
            EXPECT_EQ(MsgButtons::Ok, host.asked[0].Buttons);
        } else {
            // The stored Offset is the real word offset, unlike the list index passed to
            // SelectOffset.
            EXPECT_EQ(c.centerOffset, dlg.Column(CMapDlg::kCenter).Offset);
        }
        EXPECT_TRUE(host.Done());
    }
}

TEST(CMapDlgState, OverlapCountsTheWordsOfTheEntryThatComesFirst) {
    // Both columns open in block 0, so only offsets are chosen. With Center first, its 4 words end
    // at 3, just before Left at 4; measuring with Left's 66 words there would report a false
    // overlap.
    RioModel model;
    // Left 66 words at 0 (0-65), Center 4 words at 60: overlap; Center at 0, Left at 4: no overlap.
    for (auto [lo, co, overlap] : {std::tuple{0, 60, true}, std::tuple{4, 0, false}}) {
        CMapDlg dlg(
            model, "x",
            {Col(true, 66, ClxSide::Input), Col(true, 4, ClxSide::Input), Col(false, 66, ClxSide::Output)});
        dlg.SelectOffset(CMapDlg::kLeft, lo);
        dlg.SelectOffset(CMapDlg::kCenter, co);
        test::ScriptedHost host;
        if (overlap) host.Expect("Manual Map Error", MsgAnswer::Ok);
        EXPECT_EQ(!overlap, dlg.OnOk(host)) << lo << " " << co;
    }
}

}  // namespace
}  // namespace velt
