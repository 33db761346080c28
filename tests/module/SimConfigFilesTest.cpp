/*
 * Checks that a rack configuration turns into the network a simulated module reports, first in
 * memory through HearNetwork and then through the simulator executable. PlantModel supplies the
 * same two racks to both, so the table positions asserted in memory come back in the answers read
 * over the link. In the process test the model travels through SaveConfigFile into the simulator's
 * options and returns through the module read commands. The last test covers files that must stop
 * the simulator at startup.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "SimConfigFiles.h"
#include "files/ConfigWriter.h"
#include "model/RackEditing.h"
#include "module/ModuleCommands.h"
#include "module/SimFixture.h"
#include "platform/LittleEndian.h"
#include "support/ModelSamples.h"
#include "support/SimProcess.h"
#include "support/TempDir.h"

namespace velt {
namespace {

using test::kLoopback;

// Rack 03 full and active with a BT module at group 2 slot 1; rack 05 quarters 2-3 monitored with one at
// group 7 slot 0.
void PlantModel(RioModel& model) {
    // A failed ASSERT only leaves PlantModel; the calling test carries on with a partly built
    // model.
    ASSERT_EQ(std::nullopt, AddRack(model, 3, 0, 3, true));
    ASSERT_EQ(std::nullopt, AddRack(model, 5, 2, 3, false));
    const auto define = [&](int idx, uint8_t btr, uint8_t btw, uint32_t flags) {
        BtModRec& bt = model.BtMod(idx);
        test::SetText(bt.Type, "1771-IFE");
        bt.BtrLen = btr;
        bt.BtwLen = btw;
        bt.Flags = flags;
    };
    // The BTR length comes before the BTW length here, the reverse of their order in the
    // diagnostic rows checked below.
    define(BtModIndex(3, 2, 1), 12, 7, kBtDefined | kBtActive);
    define(BtModIndex(5, 7, 0), 64, 40, kBtDefined);
    model.Cfg.Baud = 2;
    test::SetText(model.Cfg.VeltName, "NORTH");
}

TEST(SimConfigFiles, HeardNetworkFollowsTheConfiguration) {
    RioModel model;
    PlantModel(model);
    sim::ModuleState state = sim::DefaultModuleState();
    sim::HearNetwork(model, state);

    std::array<uint8_t, kHeardRackTblSize> expectedRacks{};
    // The index is rack * 4 + first quarter: rack 3 from quarter 0 gives 12, rack 5 from quarter 2
    // gives 22. Both runs end at quarter 3, the low bits of 0x83.
    expectedRacks[12] = 0x83;  // the active bit is not heard
    expectedRacks[22] = 0x83;
    EXPECT_EQ(expectedRacks, state.HeardRackTbl);
    EXPECT_EQ(2, state.GlobalDiag[0]);
    for (int r = 0; r < kRackCount; ++r) {
        // Each rack has a mask word at 60 + 4 * rack, with bit group * 2 + slot. Group 2 slot 1 is
        // bit 5 of the word at 72, and group 7 slot 0 is bit 14 of the word at 80.
        const uint16_t expected = r == 3 ? 1u << 5 : r == 5 ? 1u << 14 : 0;
        EXPECT_EQ(expected, *GetLe16(state.GlobalDiag, 60 + 4 * static_cast<size_t>(r))) << r;
        EXPECT_EQ(0, *GetLe16(state.GlobalDiag, 62 + 4 * static_cast<size_t>(r))) << r;
    }
    // Rows are indexed by rack * 16 + group * 2 + slot: 3 * 16 + 5 = 53 and 5 * 16 + 14 = 94.
    EXPECT_EQ(7, state.BtDiagTbl[53][1]);
    EXPECT_EQ(12, state.BtDiagTbl[53][2]);
    EXPECT_EQ(40, state.BtDiagTbl[94][1]);
    EXPECT_EQ(64, state.BtDiagTbl[94][2]);
    EXPECT_EQ(0, state.BtDiagTbl[0][2]);  // the default plant's module is gone
}

TEST(SimConfigFiles, AutoBaudKeepsTheHeardBaud) {
    RioModel model;  // Baud "Auto"
    sim::ModuleState state = sim::DefaultModuleState();
    // "Auto" names no rate that could be copied, so the byte from the default state has to
    // survive.
    const uint8_t before = state.GlobalDiag[0];
    sim::HearNetwork(model, state);
    EXPECT_EQ(before, state.GlobalDiag[0]);
}

TEST(SimConfigFilesProcess, ExecutableServesTheNetworkAndImageOfConfigurationFiles) {
    test::TempDir dir;
    RioModel model;
    PlantModel(model);
    const std::string path = dir.File("plant.VeltAbRioAdpt");
    ASSERT_EQ(std::nullopt, SaveConfigFile(path, model));

    // Port 0 lets the system pick a free port, which sim.Port() gives once the simulator is ready.
    test::SimProcess sim(
        {"--port", "0", "--heard-config", path, "--stored-config", path, "--templates", dir.Path().string()});
    ASSERT_TRUE(sim.Ready()) << sim.Err();
    ModuleLink link(sim.Port());
    ASSERT_EQ(std::nullopt, Identify(link, kLoopback));
    std::array<uint8_t, kHeardRackTblSize> heard{};
    ASSERT_EQ(std::nullopt, ReadHeardRioCfg(link, heard));
    EXPECT_EQ(0x83, heard[12]);
    EXPECT_EQ(0x83, heard[22]);
    std::array<uint8_t, kBtDiagBytes> diag{};
    ASSERT_EQ(std::nullopt, ReadModuleDiag(link, 53, diag));
    EXPECT_EQ(7, diag[1]);
    EXPECT_EQ(12, diag[2]);

    RioCfg image{};
    ASSERT_EQ(std::nullopt, ReadRioCfg(link, image));
    // The sum is applied to a copy, so the byte comparison covers the checksum too and the model
    // stays as it was.
    RioCfg expected = model.Cfg;
    ApplyCheckSum(expected);
    EXPECT_EQ(0, std::memcmp(&expected, &image, sizeof image));
}

TEST(SimConfigFilesProcess, UnreadableConfigurationStopsTheSimulator) {
    test::TempDir dir;
    const std::string bad = dir.File("bad.VeltAbRioAdpt");
    test::WriteWholeFile(bad, "not a configuration\r\n");
    struct Case {
        std::vector<std::string> Args;
        std::string ErrPart;
    };
    // The first file opens but does not parse, the second cannot be opened; each has its own
    // message.
    const std::vector<Case> cases = {
        {{"--heard-config", bad}, "Parse RIO Config File: "},
        {{"--stored-config", dir.File("missing")},
         "velt-module-sim: cannot open '" + dir.File("missing") + "'"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--port", "0", "--templates", dir.Path().string()};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        test::SimProcess sim(args);
        EXPECT_FALSE(sim.Ready());
        EXPECT_EQ(1, sim.ExitCode());
        EXPECT_NE(std::string::npos, sim.Err().find(c.ErrPart)) << sim.Err();
    }
}

}  // namespace
}  // namespace velt
