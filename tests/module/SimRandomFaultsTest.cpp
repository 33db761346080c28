/*
 * Checks the repeatable random faults of the simulator. RandomFault derives one fault from a seed
 * and a connection number, and FaultsFor turns it into the SimFaults that a ModuleSim acts on when
 * it handles a request. As the same pair must give the same fault, a run can be repeated from its
 * seed, which the command line takes. The checksum fault is also followed through the served
 * image, piece by piece.
 */
#include <gtest/gtest.h>

#include <set>

#include "ModuleSim.h"
#include "RandomFaults.h"
#include "SimCommandLine.h"
#include "module/ModuleLink.h"
#include "platform/LittleEndian.h"

namespace velt::sim {
namespace {

TEST(SimRandomFaults, SameSeedSameFaultsAndEveryKindOnTheCommandsOfTheCycles) {
    const std::set<uint16_t> cycleCommands = {257, 291, 292, 293, 294, 295};
    std::set<FaultKind> kinds;
    int none = 0;
    for (unsigned connection = 0; connection < 2000; ++connection) {
        const ConnectionFault f = RandomFault(7, connection);
        const ConnectionFault again = RandomFault(7, connection);
        ASSERT_EQ(f.Kind, again.Kind);
        ASSERT_EQ(f.Cmd, again.Cmd);
        ASSERT_EQ(f.Len, again.Len);
        // Inserted before None is skipped, so the final count of kinds includes None.
        kinds.insert(f.Kind);
        if (f.Kind == FaultKind::None) {
            ++none;
            continue;
        }
        EXPECT_EQ(1u, cycleCommands.count(f.Cmd)) << f.Cmd;
        if (f.Kind == FaultKind::BadCheckSum) {
            // A bad checksum only makes sense for 294, the command that reads the configuration
            // image below.
            EXPECT_EQ(294, f.Cmd);
        }
        if (f.Kind == FaultKind::WrongLen) {
            EXPECT_TRUE(f.Len == 8 || f.Len == 12) << f.Len;
        }
    }
    EXPECT_EQ(size_t{kFaultKinds}, kinds.size());
    // Passes from 850 to 1150 of the 2000 connections.
    EXPECT_NEAR(1000, none, 150) << "about half of the connections have no fault";
    int differ = 0;
    for (unsigned connection = 0; connection < 100; ++connection)
        differ += RandomFault(7, connection).Kind != RandomFault(8, connection).Kind;
    // Two seeds often agree by chance: with half the connections free of faults, about a quarter
    // would be None under both. The bound is therefore well below 100.
    EXPECT_GT(differ, 30) << "another seed, other faults";
}

TEST(SimRandomFaults, EachKindBecomesItsSimulatorFault) {
    const uint16_t cmd = 293;
    EXPECT_EQ(1u, FaultsFor({FaultKind::Close, cmd, 0}).CloseOn.count(cmd));
    EXPECT_EQ(1u, FaultsFor({FaultKind::Reset, cmd, 0}).ResetOn.count(cmd));
    EXPECT_EQ(1u, FaultsFor({FaultKind::Split, cmd, 0}).SplitFor.count(cmd));
    EXPECT_EQ(1u, FaultsFor({FaultKind::NoAnswer, cmd, 0}).NoAnswerFor.count(cmd));
    // The length matters to WrongLen alone; the other kinds are given 0.
    EXPECT_EQ(12, FaultsFor({FaultKind::WrongLen, cmd, 12}).LenFor.at(cmd));
    EXPECT_TRUE(FaultsFor({FaultKind::BadCheckSum, 294, 0}).BadCheckSum);
    const SimFaults none = FaultsFor({});
    EXPECT_TRUE(none.CloseOn.empty() && none.ResetOn.empty() && none.SplitFor.empty() &&
                none.NoAnswerFor.empty() && none.LenFor.empty() && !none.BadCheckSum);
}

TEST(SimRandomFaults, BadCheckSumChangesOneByteOfTheImageAsServed) {
    ModuleSim sim;
    sim.Faults.BadCheckSum = true;
    RioCfg served{};
    // The bytes refer to served itself, so copying the pieces into them fills the image that is
    // checked at the end.
    const auto bytes = ImageBytes(served);
    for (size_t offset = 0; offset < kRioCfgSize; offset += kImagePieceSize) {
        // The last piece may be shorter than kImagePieceSize.
        const size_t n = std::min(kImagePieceSize, kRioCfgSize - offset);
        // A header followed by two 32-bit little-endian values, the offset and the length wanted.
        // The header's Len counts the whole request.
        std::vector<uint8_t> request(kZmrHeaderSize + 8);
        ZMR_APP_CMD h;
        h.Len = static_cast<uint16_t>(request.size());
        h.Cmd = 294;
        EncodeHeader(request, h);
        PutLe32(request, kZmrHeaderSize, static_cast<uint32_t>(offset));
        PutLe32(request, kZmrHeaderSize + 4, static_cast<uint32_t>(n));
        const auto rsp = sim.Handle(request);
        // Guards the copy below, which would otherwise run past the piece if the answer were
        // longer.
        ASSERT_EQ(kZmrHeaderSize + n, rsp.size());
        std::copy(rsp.begin() + kZmrHeaderSize, rsp.end(),
                  bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    const auto stored = ImageBytes(sim.State.StoredImage);
    int changed = 0;
    for (size_t i = 0; i < kRioCfgSize; ++i) changed += bytes[i] != stored[i];
    EXPECT_EQ(1, changed);
    EXPECT_NE(bytes[kBadCheckSumOffset], stored[kBadCheckSumOffset]);
    // The fault touches only the answers; the image the simulator holds keeps its valid checksum.
    EXPECT_TRUE(HasValidCheckSum(sim.State.StoredImage));
    EXPECT_FALSE(HasValidCheckSum(served));
}

TEST(SimRandomFaults, CommandLineTakesTheSeed) {
    SimCommandLine cl;
    std::string error;
    ASSERT_TRUE(ParseSimCommandLine({"--random-faults", "42"}, cl, error)) << error;
    EXPECT_EQ(42u, cl.RandomFaultSeed);
    EXPECT_FALSE(ParseSimCommandLine({"--random-faults", "x"}, cl, error));
    EXPECT_EQ("invalid value 'x' for --random-faults", error);
    EXPECT_NE(std::string::npos, SimUsageText().find("--random-faults SEED"));
}

}  // namespace
}  // namespace velt::sim
