/*
 * Exercises the state of the module properties dialog without a window: which types it offers for
 * a slot, which lengths and times it shows, and what record OK leaves behind. The fixture writes
 * template files to a temporary folder, fills a model with one monitored and one active rack, and
 * opens dialogs over both. The dialogs of a test share one template record, so a template loaded
 * through one is still there for the next. Messages are announced to the scripted host before the
 * call that raises them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/CModCfgDlg.h"
#include "model/RackEditing.h"
#include "support/BtModuleEdit.h"
#include "support/ScriptedHost.h"
#include "support/TempDir.h"

namespace velt {
namespace {

using Texts = std::vector<std::string>;

constexpr int kSlot100 = 100;                     // rack 6, group 2, slot 0: monitored
// The index is rack * 16 + group * 2 + slot: 7 * 16 + 5 * 2 + 1 = 123, just as slot 100 is 6 * 16
// + 2 * 2 + 0.
constexpr int kActiveSlot = BtModIndex(7, 5, 1);  // rack 7 is active

bool IsZero(const BtModRec& rec) {
    // Comparing bytes also catches leftovers that a check by field could pass over, such as
    // characters of an old type name behind its terminator.
    const BtModRec zero{};
    return std::memcmp(&rec, &zero, sizeof zero) == 0;
}

class CModCfgDlgState : public ::testing::Test {
  protected:
    void SetUp() override {
        // AddRack gives a result that tests false on success. The last argument makes rack 6
        // monitored and rack 7 active.
        ASSERT_FALSE(AddRack(model, 6, 0, 3, false));
        ASSERT_FALSE(AddRack(model, 7, 0, 3, true));
        Put("AnaIn8", "BtrLen=10\nBtwLen=4\nCfgLen=6\n");
        Put("Counter2", "BtrLen=0\nBtwLen=3\nCfgLen=0\n");
        Put("BT-Module", "BtrLen=64\nBtwLen=64\nCfgLen=0\n");
        Put("Broken", "BtrLen=99\n");
        // Heard of slot 100: BTW 5-7 words, BTR 9 words, BTW every 40 ms, BTR every 300 ms.
        auto& diag = model.BtDiagTbl[kSlot100];
        diag[0] = 5;
        diag[1] = 7;
        diag[2] = 9;
        diag[10] = 40;
        // The BTR time spans two bytes, low byte first: 0x2C + 0x01 * 256 = 44 + 256 = 300 ms.
        diag[18] = 0x2C;
        diag[19] = 0x01;
    }
    void Put(const std::string& type, const std::string& text) {
        test::WriteWholeFile(dir.File(type + ".BtModTpl"), text);
    }
    std::unique_ptr<CModCfgDlg> Open(int slot) {
        auto dlg = std::make_unique<CModCfgDlg>(model, slot, dir.Path().string(), *tpl);
        dlg->Open(host);
        return dlg;
    }
    // Fails a test whose announced message never came, so an Expect also proves that the message
    // was raised.
    void TearDown() override { EXPECT_TRUE(host.Done()); }

    test::TempDir dir;
    RioModel model;
    test::ScriptedHost host;
    // Owned by the fixture, not by a dialog, so the last loaded template outlives the dialog that
    // loaded it.
    std::unique_ptr<BtModTpl> tpl = std::make_unique<BtModTpl>();
};

TEST_F(CModCfgDlgState, CaptionNamesRackGroupAndSlotInOctal) {
    EXPECT_EQ("I/O Module Properties - R06_G2_S0", Open(kSlot100)->Caption());
    EXPECT_EQ("I/O Module Properties - R07_G5_S1", Open(kActiveSlot)->Caption());
    // The caption needs only the index, so this dialog is never opened: 1007 = 62 * 16 + 7 * 2 +
    // 1, and rack 62 is 76 in octal.
    EXPECT_EQ("I/O Module Properties - R76_G7_S1", CModCfgDlg(model, 1007, "", *tpl).Caption());
}

TEST_F(CModCfgDlgState, TypeListIsDiscreteThenTheTemplatesByNameSkippingOnlyTemplateFiles) {
    std::filesystem::create_directory(dir.File("Folder.BtModTpl"));
    Put("Notes", "");  // "Notes.BtModTpl" is a template; these are not:
    test::WriteWholeFile(dir.File("readme.txt"), "");
    test::WriteWholeFile(dir.File("Lower.btmodtpl"), "");
    test::WriteWholeFile(dir.File(".BtModTpl"), "");
    auto dlg = Open(kSlot100);
    // Names sort by character code, not by alphabet: the 'T' of BT-Module (0x54) comes before the
    // 'r' of Broken (0x72).
    EXPECT_EQ((Texts{"Discrete", "AnaIn8", "BT-Module", "Broken", "Counter2", "Notes"}), dlg->TypeList());
    EXPECT_TRUE(dlg->IsDiscreteSelected());
    EXPECT_FALSE(dlg->MapEnabled());
}

TEST_F(CModCfgDlgState, NamesOfSixteenCharactersAreSkippedWithOneMessageEach) {
    Put(std::string(15, 'F'), "BtrLen=1\n");
    Put(std::string(16, 'S'), "BtrLen=1\n");
    Put(std::string(40, 'L'), "BtrLen=1\n");
    host.Expect("Load BT Module Templates", MsgAnswer::Ok);
    host.Expect("Load BT Module Templates", MsgAnswer::Ok);
    auto dlg = Open(kSlot100);
    EXPECT_EQ((Texts{"Discrete", "AnaIn8", "BT-Module", "Broken", "Counter2", std::string(15, 'F')}),
              dlg->TypeList());
    ASSERT_EQ(2u, host.asked.size());
    EXPECT_EQ("BT Module Template File Name too long (15 chars max)", host.asked[0].Text);
    EXPECT_EQ(MsgIcon::Warning, host.asked[0].Icon);
}

TEST_F(CModCfgDlgState, ActiveGroupOffersOnlyTheGenericType) {
    Put(std::string(20, 'L'), "");  // not even listed, so no message
    auto dlg = Open(kActiveSlot);
    EXPECT_EQ((Texts{"Discrete", "BT-Module"}), dlg->TypeList());
    // Entry 1 is BT-Module in this short list but AnaIn8 in that of a monitored slot, so an index
    // holds only for the list of its own dialog.
    dlg->SelectType(1, host);
    EXPECT_EQ(64, dlg->MapBtrLen());
    EXPECT_EQ(64, dlg->MapBtwLen());
}

TEST_F(CModCfgDlgState, DefinedTypeIsFoundIgnoringCaseAndItsTemplateShown) {
    test::StoreBtModule(model, kSlot100, "ANAIN8", 12, 7);
    auto dlg = Open(kSlot100);
    EXPECT_EQ(1, dlg->SelectedType());
    EXPECT_TRUE(dlg->MapEnabled());
    EXPECT_EQ(12, dlg->MapBtrLen()) << "the stored lengths, not the template's";
    EXPECT_EQ(7, dlg->MapBtwLen());
    const auto& n = dlg->Shown();
    EXPECT_EQ(10, n.TplBtrLen);
    EXPECT_EQ(4, n.TplBtwLen);
    // The template's 4 BTW words plus its 6 configuration words.
    EXPECT_EQ(10, n.TplCfgBtwLen);
    EXPECT_EQ(9, n.HeardBtrLen);
    EXPECT_EQ(5, n.HeardMinBtwLen);
    EXPECT_EQ(7, n.HeardMaxBtwLen);
    EXPECT_EQ(300, n.BtrUpdTime);
    EXPECT_EQ(40, n.BtwUpdTime);

    dlg->OnOk();
    EXPECT_STREQ("AnaIn8", dlg->Working().Type.data()) << "stored in the form of the list entry";
    EXPECT_EQ(12, dlg->Working().BtrLen);
    EXPECT_EQ(7, dlg->Working().BtwLen);
}

TEST_F(CModCfgDlgState, TypeWithoutTemplateIsReportedOnceAndShownAsDiscrete) {
    test::StoreBtModule(model, kSlot100, "Gone", 3, 3);
    host.Expect("Set Module Type", MsgAnswer::Ok);
    auto dlg = Open(kSlot100);
    ASSERT_EQ(1u, host.asked.size());
    EXPECT_EQ("Module Template Not Found", host.asked[0].Text);
    EXPECT_EQ(MsgIcon::Warning, host.asked[0].Icon);
    EXPECT_TRUE(dlg->IsDiscreteSelected());
    EXPECT_FALSE(dlg->MapEnabled());
    EXPECT_FALSE(dlg->Working().IsDefined());
    dlg->OnOk();
    EXPECT_TRUE(IsZero(dlg->Working()));
}

TEST_F(CModCfgDlgState, TypeNamedLikeTheDiscreteEntryIsNotTakenForIt) {
    test::StoreBtModule(model, kSlot100, "discrete", 3, 3);
    // The search for a stored type ignores case, so it has to leave out entry 0; otherwise
    // "discrete" would select that entry silently.
    host.Expect("Set Module Type", MsgAnswer::Ok);
    EXPECT_TRUE(Open(kSlot100)->IsDiscreteSelected());
}

TEST_F(CModCfgDlgState, ChoosingATemplateProposesItsLengthsAndEnablesTheMap) {
    auto dlg = Open(kSlot100);
    dlg->SelectType(1, host);  // AnaIn8: BTR 10, BTW 4, CFG 6
    EXPECT_TRUE(dlg->MapEnabled());
    EXPECT_EQ(10, dlg->MapBtrLen());
    // The proposal leaves room for the configuration words: 4 + 6 = 10, not the bare BTW length of
    // 4.
    EXPECT_EQ(10, dlg->MapBtwLen());
    EXPECT_EQ(10, dlg->Shown().TplBtrLen);
    EXPECT_EQ(4, dlg->Shown().TplBtwLen);
    EXPECT_EQ(10, dlg->Shown().TplCfgBtwLen);
    EXPECT_EQ(300, dlg->Shown().BtrUpdTime);

    dlg->SelectType(4, host);  // Counter2: no BTR data, so no BTR update time
    EXPECT_EQ(0, dlg->Shown().BtrUpdTime);
    EXPECT_EQ(40, dlg->Shown().BtwUpdTime);
    dlg->SelectMapBtrLen(2);
    dlg->SelectMapBtwLen(64);
    dlg->SelectMapBtwLen(65);  // not an entry
    dlg->OnOk();
    const BtModRec& w = dlg->Working();
    EXPECT_STREQ("Counter2", w.Type.data());
    EXPECT_EQ(2, w.BtrLen);
    EXPECT_EQ(64, w.BtwLen);
    EXPECT_EQ(kBtDefined, w.Flags);
}

TEST_F(CModCfgDlgState, DiscreteGreysTheMapAndKeepsTheNumbers) {
    auto dlg = Open(kSlot100);
    dlg->SelectType(1, host);
    dlg->SelectType(0, host);
    EXPECT_FALSE(dlg->MapEnabled());
    EXPECT_EQ(10, dlg->Shown().TplBtrLen);
    dlg->SelectMapBtrLen(3);  // greyed: ignored
    EXPECT_EQ(10, dlg->MapBtrLen());
    dlg->OnOk();
    EXPECT_TRUE(IsZero(dlg->Working()));
}

TEST_F(CModCfgDlgState, DiscreteSlotShowsTheLastLoadedTemplate) {
    auto discrete = Open(kSlot100);
    // The slot was heard with a BTR every 300 ms, but the template record is still empty and its
    // BTR length of 0 suppresses the time.
    EXPECT_EQ(0, discrete->Shown().BtrUpdTime) << "nothing loaded yet";
    Open(kSlot100)->SelectType(1, host);  // leaves AnaIn8 in the template record
    auto again = Open(kSlot100);
    EXPECT_EQ(10, again->Shown().TplBtrLen);
    EXPECT_EQ(300, again->Shown().BtrUpdTime);
    EXPECT_EQ(40, again->Shown().BtwUpdTime);
}

TEST_F(CModCfgDlgState, TemplateThatFailsToLoadIsReportedAndTheMapStaysUsable) {
    auto dlg = Open(kSlot100);
    // Announced only now because opening the dialog lists Broken without loading it.
    host.Expect("Load BT Module Template", MsgAnswer::Ok);
    dlg->SelectType(3, host);  // Broken
    ASSERT_EQ(1u, host.asked.size());
    EXPECT_EQ(MsgIcon::Warning, host.asked[0].Icon);
    EXPECT_EQ(0, dlg->Shown().TplBtrLen);
    EXPECT_EQ(0, dlg->MapBtrLen());
    EXPECT_TRUE(dlg->MapEnabled());
    dlg->SelectMapBtrLen(8);
    dlg->OnOk();
    EXPECT_STREQ("Broken", dlg->Working().Type.data());
    EXPECT_EQ(8, dlg->Working().BtrLen);
}

TEST_F(CModCfgDlgState, MissingTemplatesFolderListsOnlyDiscrete) {
    auto dlg = std::make_unique<CModCfgDlg>(model, kSlot100, dir.File("nowhere"), *tpl);
    dlg->Open(host);
    EXPECT_EQ(Texts{"Discrete"}, dlg->TypeList());
    // An entry's number is its length in words, so lengths 0 to 64 make 65 entries.
    EXPECT_EQ(65u, CModCfgDlg::MapLenTexts().size());
    EXPECT_EQ("64", CModCfgDlg::MapLenTexts().back());
}

}  // namespace
}  // namespace velt
