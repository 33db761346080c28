/*
 * Runs AutoConfigure against a simulated module and checks both ends: the requests sent and the
 * configuration left in the model and the module. The command reads the heard racks, the detected
 * baud rate and the lengths of heard BT modules, builds and maps a configuration from them, and
 * only then starts edits and writes the image. Tests that need heard data or faults put them into
 * sim before Start, and the stored image is read back through Stored. Further cases cover the
 * question about unsaved changes and a failure at each step before writing.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "export/PlantFixture.h"
#include "files/ConfigWriter.h"
#include "model/ConsistencyCheck.h"
#include "model/TreeLabels.h"
#include "module/OnlineCommands.h"
#include "support/OnlineFixture.h"

namespace velt {
namespace {

using test::OnlineTest;

// A module that hears only what each test gives it.
class AutoConfigureTest : public OnlineTest {
  protected:
    // The base fixture is constructed first, so these fills replace whatever it put into the
    // simulator's tables.
    AutoConfigureTest() {
        sim.State.HeardRackTbl.fill(0);
        sim.State.GlobalDiag.fill(0);
        for (auto& rec : sim.State.BtDiagTbl) rec.fill(0);
    }
    // The image is copied out inside the With callback, so callers compare a snapshot and not the
    // simulator's live state.
    RioCfg Stored() {
        return thread->With([](const sim::ModuleSim& s) { return s.State.StoredImage; });
    }
};

TEST_F(AutoConfigureTest, HeardFullRackWithOneBtModuleIsBuiltMappedAndWritten) {
    // Index 12 is rack 3 * 4 + quarter 0. In 0xC3, 0x80 marks the entry as used, 0x40 as active,
    // and the low bits give the last quarter, 3.
    sim.State.HeardRackTbl[12] = 0xC3;  // rack 3, full, heard as active
    sim.State.GlobalDiag[0] = 2;        // 230.4 kbaud detected
    // 53 = 3 * 16 + 2 * 2 + 1.
    sim.State.SetHeardBt(53, 2, 6, 5);  // rack 3, group 2, slot 1: BTW 2-6 words, BTR 5 words
    Start();
    auto c = Ctx();
    EXPECT_TRUE(AutoConfigure(c));

    EXPECT_TRUE(host.asked.empty());
    // The order matters: all reads come before StartEdits, so a failed read cannot leave the
    // module half written. Only the position where a BT module was heard is queried.
    EXPECT_EQ(Concat({{"Identify", "ReadHeardRioCfg", "ReadGlobalDiag", "ReadModuleDiag index=53",
                       "StartEdits", "ClearRioConfig"},
                      ImageWrites(),
                      {"EndRioEdits"}}),
              Requests());

    EXPECT_EQ(0x83, model->Cfg.RackTbl[12]) << "a heard rack becomes a monitored rack";
    const BtModRec& bt = model->BtMod(53);
    EXPECT_STREQ("BT-Module", bt.Type.data());
    EXPECT_EQ(5, bt.BtrLen);
    // The write length was heard as a range of 2 to 6 words; the larger value is kept so the
    // longest transfer fits.
    EXPECT_EQ(6, bt.BtwLen);
    EXPECT_EQ(kBtDefined, bt.Flags);
    for (int i = 0; i < kBtModCount; ++i) {
        if (i != 53) {
            EXPECT_FALSE(model->BtMod(i).IsDefined()) << i;
        }
    }
    // AutoMap's first fit: monitored inputs, outputs, then the module's write and read data.
    EXPECT_EQ(0, model->Cfg.MonInpMapTbl[3].Block);
    EXPECT_EQ(0, model->Cfg.MonInpMapTbl[3].Offset);
    EXPECT_EQ(10, model->Cfg.MonOutMapTbl[3].Offset);
    // The 6-word write data starts at 20 and the read data at 28, so the entry takes two words
    // more than its data.
    EXPECT_EQ(20, model->Cfg.BtwMapTbl[53].Offset);
    EXPECT_EQ(28, model->Cfg.BtrMapTbl[53].Offset);
    EXPECT_EQ(2u, model->Cfg.Baud);
    EXPECT_EQ(sim.State.Identity.Name, std::string(model->Cfg.VeltName.data()))
        << "the configuration keeps the module's name";
    EXPECT_STRNE("", model->Cfg.VeltName.data());

    // The comparison covers the whole image, so the check pattern and sum in the model must also
    // match what the module stored.
    const RioCfg stored = Stored();
    EXPECT_EQ(0, std::memcmp(&stored, &model->Cfg, sizeof stored))
        << "the module holds the new configuration";
    EXPECT_EQ(1, doc.untitled);
    EXPECT_GE(listener.rootLabels, 1);
    EXPECT_GE(listener.rebuilds, 2);  // the new document, then the built configuration
    // The command closes its connection when it is done, and a wait depth of 0 shows that each
    // wait it began was also ended.
    EXPECT_EQ(0u, link->ConnectedIp());
    EXPECT_EQ(0, host.waitDepth);
}

TEST_F(AutoConfigureTest, NoHeardRacksWritesAnEmptyConfigurationWithTheDetectedBaud) {
    sim.State.GlobalDiag[0] = 1;
    Start();
    auto c = Ctx();
    EXPECT_TRUE(AutoConfigure(c));
    // With no rack heard there is no position to query, so ReadModuleDiag is missing, yet the
    // empty image is still written in full.
    EXPECT_EQ(Concat({{"Identify", "ReadHeardRioCfg", "ReadGlobalDiag", "StartEdits", "ClearRioConfig"},
                      ImageWrites(),
                      {"EndRioEdits"}}),
              Requests());
    const RioCfg stored = Stored();
    EXPECT_EQ(1u, stored.Baud);
    EXPECT_TRUE(std::all_of(stored.RackTbl.begin(), stored.RackTbl.end(), [](uint8_t v) { return v == 0; }));
}

// A detected rate without a name is stored as Auto, so the module, the saved file and the tree agree.
class AutoConfigureBaud : public AutoConfigureTest, public ::testing::WithParamInterface<uint8_t> {};

TEST_P(AutoConfigureBaud, DetectedRateWithoutANameIsStoredAsAuto) {
    sim.State.GlobalDiag[0] = GetParam();
    Start();
    auto c = Ctx();
    ASSERT_TRUE(AutoConfigure(c));
    EXPECT_EQ(kBaudAuto, Stored().Baud);
    EXPECT_EQ(kBaudAuto, model->Cfg.Baud);
    EXPECT_NE(std::string::npos, RootLabel(*model).find("Auto Baud"));
    EXPECT_NE(std::string::npos, WriteConfig(*model).find("Baud, Auto\r\n"));
}

// 4 and 0xC0 have zero in their low two bits, which the root label would show as 57k. They pass
// only if the whole detected value is judged before it is stored.
INSTANTIATE_TEST_SUITE_P(Detected, AutoConfigureBaud, ::testing::Values(3, 4, 0xC0, 0xFF));

struct SaveAnswer {
    // cppcheck-suppress unusedStructMember ; read by the test-name generator through param
    const char* label;
    MsgAnswer answer;
    // What the fake document reports when asked to save; it has no effect on the rows that never
    // save. The next two fields are expected results: the number of saves and whether the command
    // goes on.
    bool saveSucceeds;
    int saves;
    bool goesOn;
};

class AutoConfigureSaveQuestion : public AutoConfigureTest,
                                  public ::testing::WithParamInterface<SaveAnswer> {};

TEST_P(AutoConfigureSaveQuestion, ModifiedConfigurationIsOfferedForSavingFirst) {
    const SaveAnswer& a = GetParam();
    Start();
    test::BuildPlant(*model);
    // Both copies are taken before the command runs, so that a stopped run can be shown to have
    // changed neither the model nor the module.
    const RioCfg plant = model->Cfg;
    const RioCfg moduleBefore = Stored();
    doc.modified = true;
    doc.saveSucceeds = a.saveSucceeds;
    host.Expect("VeltAbRioCfgAdpt", a.answer);
    auto c = Ctx();
    EXPECT_EQ(a.goesOn, AutoConfigure(c));

    ASSERT_FALSE(host.asked.empty());
    EXPECT_EQ("Save changes to Plant.VeltAbRioAdpt?", host.asked[0].Text);
    EXPECT_EQ(MsgButtons::YesNoCancel, host.asked[0].Buttons);
    EXPECT_EQ(a.saves, doc.saves);
    // On the way on, only the fact that requests were sent is checked; the result of the
    // configuration is not compared in this test.
    if (a.goesOn) {
        EXPECT_FALSE(Requests().empty());
        return;
    }
    EXPECT_TRUE(Requests().empty()) << "the module is not touched";
    EXPECT_EQ(0, std::memcmp(&plant, &model->Cfg, sizeof plant)) << "the configuration is kept";
    const RioCfg moduleAfter = Stored();
    EXPECT_EQ(0, std::memcmp(&moduleBefore, &moduleAfter, sizeof moduleAfter));
    // No new document was begun, so the open one keeps its name.
    EXPECT_EQ(0, doc.untitled);
}

INSTANTIATE_TEST_SUITE_P(Answers, AutoConfigureSaveQuestion,
                         ::testing::Values(SaveAnswer{"Cancel", MsgAnswer::Cancel, true, 0, false},
                                           SaveAnswer{"YesSavesThenGoesOn", MsgAnswer::Yes, true, 1, true},
                                           SaveAnswer{"YesButSaveFails", MsgAnswer::Yes, false, 1, false},
                                           SaveAnswer{"NoDiscards", MsgAnswer::No, true, 0, true}),
                         [](const auto& p) { return std::string(p.param.label); });

struct AutoFailure {
    // cppcheck-suppress unusedStructMember ; read by the test-name generator through param
    const char* label;
    // A plain function pointer, so the lambdas in the table cannot capture anything and work only
    // on the simulator passed in.
    void (*setup)(sim::ModuleSim&);
    const char* caption;
    const char* lastRequest;
    bool staysConnected;
    bool emptyAfter;  // the model is an empty configuration afterwards
};

class AutoConfigureFailure : public AutoConfigureTest, public ::testing::WithParamInterface<AutoFailure> {};

TEST_P(AutoConfigureFailure, ShowsTheStepsCaptionAndStops) {
    const AutoFailure& f = GetParam();
    sim.State.HeardRackTbl[12] = 0x83;
    sim.State.SetHeardBt(53, 2, 6, 5);
    // The case's setup must come after the common heard data and before Start. HeardLengthTooLong,
    // for example, overwrites one byte of the record that SetHeardBt has just filled.
    f.setup(sim);
    Start();
    host.Expect(f.caption, MsgAnswer::Ok);
    auto c = Ctx();
    EXPECT_FALSE(AutoConfigure(c));

    ASSERT_EQ(1u, host.asked.size());
    EXPECT_EQ(MsgIcon::Error, host.asked[0].Icon);
    const auto requests = Requests();
    ASSERT_FALSE(requests.empty());
    // The last request shows where the command stopped. The BuildRioConfig and Map All cases fail
    // without a request of their own, so there it is the final read.
    EXPECT_EQ(f.lastRequest, requests.back());
    for (const auto& r : requests) EXPECT_NE("StartEdits", r) << "nothing is written to the module";
    EXPECT_EQ(f.staysConnected, link->ConnectedIp() != 0);
    EXPECT_EQ(0, host.waitDepth);
    // Failures before the build leave the emptied model. A length refused by BuildRioConfig does
    // too, while a mapping failure keeps the racks.
    if (f.emptyAfter) {
        EXPECT_EQ(0, model->Cfg.RackTbl[12]);
    } else {
        EXPECT_EQ(0x83, model->Cfg.RackTbl[12]) << "the model keeps what was built so far";
    }
    // Whatever is kept, the tables derived from the image match it.
    EXPECT_EQ(std::nullopt, CheckConsistency(*model));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, AutoConfigureFailure,
    ::testing::Values(
        AutoFailure{"ReadHeardRioCfg", [](sim::ModuleSim& s) { s.Faults.StatusFor[290] = kStatusFailed; },
                    "Read Heard Rio Config", "ReadHeardRioCfg", false, true},
        AutoFailure{"ReadGlobalDiag", [](sim::ModuleSim& s) { s.Faults.StatusFor[300] = kStatusFailed; },
                    "Read Global Diagnostic Counters", "ReadGlobalDiag", false, true},
        // The connection is left open and the model keeps what was built so far.
        AutoFailure{"ReadModuleDiag", [](sim::ModuleSim& s) { s.Faults.StatusFor[303] = kStatusFailed; },
                    "Read Module Diag", "ReadModuleDiag index=53", true, false},
        // A heard length above 64 is outside input that BuildRioConfig refuses.
        AutoFailure{"HeardLengthTooLong", [](sim::ModuleSim& s) { s.State.BtDiagTbl[53][2] = 65; },
                    "BuildRioConfig", "ReadModuleDiag index=53", false, true},
        // Two full racks of 64-word modules need more words than the input blocks hold.
        AutoFailure{"MapAll",
                    [](sim::ModuleSim& s) {
                        // Entries 0 and 4 are racks 0 and 1, which hold positions 0 to 31. With 64
                        // words each way, the 32 modules need 32 * 128 = 4096 words. Rack 3 from
                        // the common setup is still heard, so index 53 remains the last one read.
                        s.State.HeardRackTbl[0] = 0x83;
                        s.State.HeardRackTbl[4] = 0x83;
                        for (int i = 0; i < 32; ++i) s.State.SetHeardBt(i, 64, 64, 64);
                    },
                    "Map All", "ReadModuleDiag index=53", false, false}),
    [](const auto& p) { return std::string(p.param.label); });

}  // namespace
}  // namespace velt
