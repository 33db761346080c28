/*
 * Runs the I/O module properties command on a rack model while a scripted host plays the user in
 * the dialog. A test prepares a slot, lets Run select it and queue the dialog edit, then compares
 * the module record, the map tables, the word use tables and the listener calls with what they
 * were or should be. The recurring question is which block transfer mappings survive an edit and
 * whether the freed words match. TearDown adds two checks to every test: all queued dialogs were
 * used, and the model is still consistent.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/DialogCommands.h"
#include "dialogs/CModCfgDlg.h"
#include "model/ConsistencyCheck.h"
#include "model/ItemTag.h"
#include "model/RackEditing.h"
#include "support/BtModuleEdit.h"
#include "support/ModelCompare.h"
#include "support/ModelSamples.h"
#include "support/RecordingListener.h"
#include "support/ScriptedHost.h"
#include "support/TempDir.h"

namespace velt {
namespace {

using Calls = std::vector<std::string>;

constexpr int kMon = BtModIndex(6, 2, 0);  // slot 100, monitored group
constexpr int kAct = BtModIndex(7, 5, 1);  // active group

class IoModuleProperties : public ::testing::Test {
  protected:
    // Also called by hand from the table test, so it must work on a freshly reset model. AnaIn8
    // and Other have equal lengths, which lets a test change the type alone. Their BtwLen 4 and
    // CfgLen 6 add up to the write length of 10 that the first test expects.
    void SetUp() override {
        ASSERT_FALSE(AddRack(model, 6, 0, 3, false));
        ASSERT_FALSE(AddRack(model, 7, 0, 3, true));
        test::WriteWholeFile(dir.File("AnaIn8.BtModTpl"), "BtrLen=10\nBtwLen=4\nCfgLen=6\n");
        test::WriteWholeFile(dir.File("Other.BtModTpl"), "BtrLen=10\nBtwLen=4\nCfgLen=6\n");
        test::WriteWholeFile(dir.File("BT-Module.BtModTpl"), "BtrLen=64\nBtwLen=64\nCfgLen=0\n");
        settings.TemplatesDir = dir.Path().string();
    }
    // A mapped BT module: BTW at input block 1 word 0, BTR at block 2 word 0 on its group's side.
    void MappedModule(int m, const char* type, uint8_t btr, uint8_t btw) {
        test::StoreBtModule(model, m, type, btr, btw);
        const auto i = static_cast<size_t>(m);
        // BTW goes to the input side in both kinds of group; only BTR changes sides. A failed
        // ASSERT here leaves just this helper, the calling test goes on.
        ASSERT_TRUE(test::TryMap(model, model.Cfg.BtwMapTbl[i], false, BtwWords(model.BtMod(m)), 1, 0));
        ASSERT_TRUE(test::TryMap(model, model.Cfg.BtrMapTbl[i], model.IsBtGroupActive(m),
                                 BtrWords(model.BtMod(m)), 2, 0));
    }
    // Runs the command on slot m with a dialog in which the user makes the edit and presses OK.
    void Run(int m, const std::function<void(CModCfgDlg&)>& edit, bool ok = true) {
        // The command takes its slot from the selection, not from a parameter.
        model.SelItem = ItemTag(ItemKind::ModuleSlot, m);
        // Attached only now, after the slot was prepared, so the recorded calls are those of the
        // command.
        model.SetListener(&calls);
        // Capturing edit by reference is fine because the callback runs inside the command call
        // below, before Run returns. The returned value stands for OK or Cancel.
        host.ExpectDialog([&, ok](DialogState& state) {
            // The cast is to a reference, so a dialog of another type throws instead of passing
            // unnoticed.
            edit(dynamic_cast<CModCfgDlg&>(state));
            return ok;
        });
        OnIoModuleProperties(model, host, settings, *tpl);
    }
    // Done() catches a queued dialog or message that never came up.
    void TearDown() override {
        EXPECT_TRUE(host.Done());
        EXPECT_FALSE(CheckEditedModel(model));
    }

    test::TempDir dir;
    RioModel model;
    StartupSettings settings;
    test::RecordingListener calls;
    test::ScriptedHost host;
    std::unique_ptr<BtModTpl> tpl = std::make_unique<BtModTpl>();
};

TEST_F(IoModuleProperties, DiscreteSlotBecomesABtModuleWithTheProposedLengths) {
    Run(kMon, [&](CModCfgDlg& d) { d.SelectType(1, host); });
    const BtModRec& rec = model.BtMod(kMon);
    EXPECT_STREQ("AnaIn8", rec.Type.data());
    EXPECT_EQ(10, rec.BtrLen);
    EXPECT_EQ(10, rec.BtwLen);
    // Equality, not a bit test: the Active flag must not be set in a monitored group.
    EXPECT_EQ(kBtDefined, rec.Flags);
    EXPECT_EQ((Calls{"UpdateModuleLabel 100", "UpdateRootLabel", "MarkModified"}), calls.calls);
}

TEST_F(IoModuleProperties, OkWithoutChangeStillMarksModifiedAndRefreshes) {
    MappedModule(kMon, "AnaIn8", 10, 10);
    const RioModel before = model;
    Run(kMon, [](CModCfgDlg&) {});
    // Compares the whole configuration byte for byte, so a change in unused bytes would fail too.
    EXPECT_EQ(0, std::memcmp(&before.Cfg, &model.Cfg, sizeof before.Cfg));
    EXPECT_EQ((Calls{"UpdateModuleLabel 100", "UpdateRootLabel", "MarkModified"}), calls.calls);
}

// The edit is really made in the dialog, so this shows that it stays there until OK. The use table
// is compared as well, since unmapping would clear words in it.
TEST_F(IoModuleProperties, CancelChangesNothing) {
    MappedModule(kMon, "AnaIn8", 10, 10);
    const RioModel before = model;
    Run(
        kMon, [&](CModCfgDlg& d) { d.SelectType(0, host); }, false);
    EXPECT_EQ(0, std::memcmp(&before.Cfg, &model.Cfg, sizeof before.Cfg));
    EXPECT_EQ(before.ClxInpUse, model.ClxInpUse);
    EXPECT_TRUE(calls.calls.empty());
}

// Which entries a change unmaps, and how many words it frees, counted with the stored lengths.
TEST_F(IoModuleProperties, ChangedLengthsUnmapTheirEntriesWithTheOldLength) {
    struct Case {
        const char* what;
        int slot;
        std::function<void(CModCfgDlg&, test::ScriptedHost&)> edit;
        // Whether each mapping is expected to survive the edit.
        bool btwKept, btrKept;
    };
    const Case cases[] = {
        {"type only, case differs", kMon, [](CModCfgDlg&, test::ScriptedHost&) {}, true, true},
        {"other type, same lengths", kMon,
         [](CModCfgDlg& d, test::ScriptedHost& h) {
             d.SelectType(2, h);  // Other
             // Choosing a type proposes its template's lengths. Setting 6 and 8 puts the stored
             // ones back, so both mappings must survive the new type.
             d.SelectMapBtrLen(6);
             d.SelectMapBtwLen(8);
         },
         true, true},
        {"BTW length only", kMon, [](CModCfgDlg& d, test::ScriptedHost&) { d.SelectMapBtwLen(3); }, false,
         true},
        {"BTR length only", kMon, [](CModCfgDlg& d, test::ScriptedHost&) { d.SelectMapBtrLen(0); }, true,
         false},
        {"made discrete", kMon, [](CModCfgDlg& d, test::ScriptedHost& h) { d.SelectType(0, h); }, false,
         false},
        {"active, made discrete", kAct, [](CModCfgDlg& d, test::ScriptedHost& h) { d.SelectType(0, h); },
         false, false},
        {"active, BTR length", kAct, [](CModCfgDlg& d, test::ScriptedHost&) { d.SelectMapBtrLen(1); }, true,
         false},
    };
    for (const Case& c : cases) {
        // The framework has already run SetUp once and earlier cases leave their mappings behind,
        // so each pass clears the model before the racks are added again.
        model.ResetConfig();
        SetUp();
        const bool active = c.slot == kAct;
        MappedModule(c.slot, active ? "bt-module" : "anain8", 6, 8);  // BTW 10 words, BTR 8 words
        const RioModel before = model;
        Run(c.slot, [&](CModCfgDlg& d) { c.edit(d, host); });
        const auto i = static_cast<size_t>(c.slot);
        EXPECT_EQ(c.btwKept, model.Cfg.BtwMapTbl[i].IsMapped()) << c.what;
        EXPECT_EQ(c.btrKept, model.Cfg.BtrMapTbl[i].IsMapped()) << c.what;
        // BTR words of an active group are counted in the output table, those of a monitored group
        // in the input table.
        const ClxUseTable& btrUse = active ? model.ClxOutUse : model.ClxInpUse;
        const ClxUseTable& btrBefore = active ? before.ClxOutUse : before.ClxInpUse;
        // Twelve words reach past both mappings (10 and 8), so words behind their ends are checked
        // too. After "BTW length only" all 10 old words must be 0; freeing by the new length of 3
        // would leave some in use.
        for (size_t w = 0; w < 12; ++w) {
            EXPECT_EQ(c.btwKept ? before.ClxInpUse[kBlockWords + w] : 0, model.ClxInpUse[kBlockWords + w])
                << c.what << " BTW word " << w;
            EXPECT_EQ(c.btrKept ? btrBefore[2 * size_t{kBlockWords} + w] : 0,
                      btrUse[2 * size_t{kBlockWords} + w])
                << c.what << " BTR word " << w;
        }
        EXPECT_FALSE(CheckEditedModel(model)) << c.what;
        EXPECT_EQ(active, (model.BtMod(c.slot).Flags & kBtActive) != 0) << c.what;
        calls.calls.clear();
    }
}

TEST_F(IoModuleProperties, SlotOfAnActiveGroupMadeDiscreteKeepsActive) {
    MappedModule(kAct, "BT-Module", 4, 4);
    Run(kAct, [&](CModCfgDlg& d) { d.SelectType(0, host); });
    const BtModRec& rec = model.BtMod(kAct);
    // Active belongs to the group, so it stays when the module's own data is cleared.
    EXPECT_EQ(kBtActive, rec.Flags);
    EXPECT_EQ('\0', rec.Type[0]);
    EXPECT_EQ(0, rec.BtrLen);
    // No other module is mapped, so both tables must be zero throughout. ASSERT stops at the first
    // used word instead of reporting each one.
    for (uint8_t u : model.ClxOutUse) ASSERT_EQ(0, u);
    for (uint8_t u : model.ClxInpUse) ASSERT_EQ(0, u);
}

TEST_F(IoModuleProperties, StaleActiveOfADeletedRackIsNotCarriedIntoAMonitoredGroup) {
    Run(kAct, [&](CModCfgDlg& d) { d.SelectType(1, host); });
    Run(kAct, [&](CModCfgDlg& d) { d.SelectType(0, host); });  // made discrete in an active group: Active
    // Makes sure the old flag is really there; without it the rest would pass and prove nothing.
    ASSERT_EQ(kBtActive, model.BtMod(kAct).Flags);
    DeletePartialRack(model, 7 * 4);
    ASSERT_FALSE(AddRack(model, 7, 0, 3, false));
    Run(kAct, [&](CModCfgDlg& d) { d.SelectType(1, host); });
    // Equality again: a leftover Active flag from the deleted rack would make this fail.
    EXPECT_EQ(kBtDefined, model.BtMod(kAct).Flags);
}

TEST_F(IoModuleProperties, MissingTemplateAnsweredWithOkMakesTheSlotDiscrete) {
    MappedModule(kMon, "Gone", 2, 2);
    // Queued ahead of the dialog that Run adds. No template named Gone exists, and the edit itself
    // does nothing, so the change to discrete comes from this answer.
    host.Expect("Set Module Type", MsgAnswer::Ok);
    Run(kMon, [](CModCfgDlg&) {});
    EXPECT_FALSE(model.BtMod(kMon).IsDefined());
    EXPECT_FALSE(model.Cfg.BtwMapTbl[kMon].IsMapped());
    EXPECT_FALSE(model.Cfg.BtrMapTbl[kMon].IsMapped());
}

TEST_F(IoModuleProperties, StaleOrForeignSelectionDoesNothing) {
    MappedModule(kMon, "AnaIn8", 10, 10);
    const RioModel before = model;
    model.SetListener(&calls);
    // A slot in rack 8, which was never added, then two tags that are not module slots.
    for (uint32_t tag :
         {ItemTag(ItemKind::ModuleSlot, BtModIndex(8, 0, 0)), ItemTag(ItemKind::Rack, 6), kRootTag}) {
        model.SelItem = tag;
        // Called directly, because Run would queue a dialog that never opens and TearDown would
        // then fail.
        OnIoModuleProperties(model, host, settings, *tpl);
    }
    EXPECT_TRUE(host.asked.empty());
    EXPECT_TRUE(test::SameConfiguration(before, model));
    EXPECT_EQ(Calls{}, calls.calls);
}

}  // namespace
}  // namespace velt
