/*
 * Runs the simulator as a separate process and talks to it over loopback TCP with the real client
 * code, ModuleLink and the module commands. A test starts SimProcess with options, waits for
 * Ready, connects to the port it reports and identifies before sending other commands. What is
 * checked is the client's error text, the data read back, or the process's output, log and exit
 * code. The parameterised suite pairs each fault option with the error it must cause in the
 * client.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "module/ModuleCommands.h"
#include "module/SimFixture.h"
#include "support/SimProcess.h"
#include "support/SystemCases.h"
#include "support/TempDir.h"

namespace velt {
namespace {

using test::kLoopback;
using test::SimProcess;

// Port 0 lets the system pick a free port, so tests running side by side do not collide. The real
// number is known only once the process is up, hence sim.Port().
std::vector<std::string> WithFreePort(std::vector<std::string> args) {
    args.insert(args.begin(), {"--port", "0"});
    return args;
}

TEST(ModuleSimProcess, ServesTheIdentityGivenOnItsCommandLineAndLogsEveryRequest) {
    test::TempDir dir;
    const std::string logPath = dir.File("requests.log");
    SimProcess sim(WithFreePort({"--name", "PLANT-7", "--platform", "3", "--log", logPath}));
    ASSERT_TRUE(sim.Ready()) << sim.Err();
    EXPECT_EQ("listening on 127.0.0.1:" + std::to_string(sim.Port()) + "\n", sim.Out());

    ModuleLink link(sim.Port());
    ASSERT_EQ(std::nullopt, Identify(link, kLoopback));
    EXPECT_EQ("PLANT-7", IdentityName(link.Identity()));
    EXPECT_EQ(3, IdentityPlatform(link.Identity()));
    // Taken right after Identify, so it is the number that request carried. The next request has
    // one more, cut to 16 bits: 65535 is followed by 0.
    const unsigned firstSeq = link.SeqNo();
    std::array<uint8_t, kBtDiagBytes> diag{};
    ASSERT_EQ(std::nullopt, ReadModuleDiag(link, 20, diag));
    // Entry 20 is the one the simulator's default state fills with a BTW length of 64.
    EXPECT_EQ(64, diag[1]);
    link.Disconnect();

    // The log is written as requests come; the second line is there once the answer was received.
    const std::string log = test::ReadWholeFile(logPath);
    EXPECT_EQ("cmd=257 Identify len=12 seq=" + std::to_string(firstSeq) +
                  "\ncmd=303 ReadModuleDiag len=14 seq=" + std::to_string((firstSeq + 1) & 0xFFFF) +
                  " index=20\n",
              log);
}

// The order is fixed by the simulator: clearing, writing and ending are refused outside an edit,
// and the stored image is replaced only at EndRioEdits.
TEST(ModuleSimProcess, FullImageRoundTripThroughTheExecutable) {
    SimProcess sim(WithFreePort({}));
    ASSERT_TRUE(sim.Ready()) << sim.Err();
    ModuleLink link(sim.Port());
    ASSERT_EQ(std::nullopt, Identify(link, kLoopback));
    RioCfg image{};
    image.RackTbl[17] = 0xC1;
    image.Baud = 1;
    ASSERT_EQ(std::nullopt, StartEdits(link));
    ASSERT_EQ(std::nullopt, ClearRioConfig(link));
    ASSERT_EQ(std::nullopt, WriteRioCfg(link, image));
    ASSERT_EQ(std::nullopt, EndRioEdits(link));
    RioCfg back{};
    ASSERT_EQ(std::nullopt, ReadRioCfg(link, back));
    EXPECT_EQ(0, std::memcmp(&image, &back, sizeof image));
}

// Args go to the simulator, Run drives the client, and Expected is the error text Run must return,
// or "(none)" where the client has to cope with the fault.
struct FaultCase {
    const char* Name;
    // cppcheck-suppress unusedStructMember ; read through GetParam(), which cppcheck cannot follow
    std::vector<std::string> Args;
    std::function<ErrorText(ModuleLink&)> Run;  // after a successful Identify, unless Identify is the fault
    // cppcheck-suppress unusedStructMember ; read through GetParam(), which cppcheck cannot follow
    std::string Expected;
    // Where the case can apply (nothing: everywhere).
    test::SkipReason (*Applies)() = nullptr;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.Name;
}

class ModuleSimProcessFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ModuleSimProcessFault, OptionInjectsTheFault) {
    // Decided before the process is started, so a skipped case costs nothing.
    if (GetParam().Applies)
        if (auto reason = GetParam().Applies()) GTEST_SKIP() << *reason;
    SimProcess sim(WithFreePort(GetParam().Args));
    ASSERT_TRUE(sim.Ready()) << sim.Err();
    // The short response limit keeps the timeout cases quick. It lies between the two split
    // delays: 20 ms must be tolerated, 5000 ms must end in a timeout.
    ModuleLink link(sim.Port(), {.ResponseMs = 300});
    EXPECT_EQ(GetParam().Expected, GetParam().Run(link).value_or("(none)"));
}

ErrorText IdentifyOnly(ModuleLink& link) {
    return Identify(link, kLoopback);
}
// An Identify error is returned as it is, so a failure in the preparation shows up as the wrong
// text and is not hidden by the later command.
ErrorText IdentifyThenStartEdits(ModuleLink& link) {
    if (auto m = Identify(link, kLoopback)) return m;
    return StartEdits(link);
}
// The image read is thrown away; only the error matters here.
ErrorText IdentifyThenUpload(ModuleLink& link) {
    if (auto m = Identify(link, kLoopback)) return m;
    RioCfg image{};
    return ReadRioCfg(link, image);
}

// 291 is StartEdits by number. WrongLen announces 4100 where the first read piece needs 12 + 4096
// = 4108, so the command itself notices the mismatch. ShortLen's 4 is less than the 12-byte header
// and is reported as an invalid length. ResetOn runs only where the reader gets to see a reset.
INSTANTIATE_TEST_SUITE_P(
    Options, ModuleSimProcessFault,
    ::testing::Values(
        FaultCase{"Status",
                  {"--status", "StartEdits:0x0400"},
                  IdentifyThenStartEdits,
                  "Operation Not Allowed in PROG mode"},
        FaultCase{"Scanner",
                  {"--product-code", "25"},
                  IdentifyOnly,
                  "ERROR: VELT-AB-RIO-SCAN Module Found (Expected VELT-AB-RIO-ADPT)"},
        FaultCase{"NoAnswer", {"--no-answer", "291"}, IdentifyThenStartEdits, "VELT Command Timeout"},
        FaultCase{"Split", {"--split", "Identify", "--split-delay", "20"}, IdentifyThenStartEdits, "(none)"},
        FaultCase{"SplitTooSlow",
                  {"--split", "StartEdits", "--split-delay", "5000"},
                  IdentifyThenStartEdits,
                  "VELT Command Timeout"},
        FaultCase{
            "CloseOn", {"--close-on", "Identify"}, IdentifyOnly, "VELT TCP Connection Closed Unexpectedly"},
        FaultCase{"ResetOn",
                  {"--reset-on", "StartEdits"},
                  IdentifyThenStartEdits,
                  "TCP Receive Error 'Connection reset by peer' (10054)",
                  test::UnlessResetsReachTheReader},
        FaultCase{"WrongLen",
                  {"--wrong-len", "ReadRioCfg:4100"},
                  IdentifyThenUpload,
                  "ReadRioCfg: pRsp->Len(4100) != (sizeof(ZMR_APP_CMD)+ReqLen)(4108)"},
        FaultCase{"ShortLen",
                  {"--wrong-len", "StartEdits:4"},
                  IdentifyThenStartEdits,
                  "VELT Response Length Invalid (4)"}),
    [](const auto& param) { return std::string(param.param.Name); });

// The process must end with code 2 before listening. The complaint and usage go to stderr, and
// stdout stays empty because its listening line announces a running server.
TEST(ModuleSimProcess, UnknownOptionIsRefusedWithUsage) {
    SimProcess sim({"--port", "0", "--frobnicate", "1"});
    EXPECT_FALSE(sim.Ready());
    EXPECT_EQ(2, sim.ExitCode());
    EXPECT_NE(std::string::npos, sim.Err().find("unknown option '--frobnicate'")) << sim.Err();
    EXPECT_NE(std::string::npos, sim.Err().find("usage: velt-module-sim")) << sim.Err();
    EXPECT_EQ("", sim.Out());
}

// With --close-after 1 each client still gets its Identify answered, so the close follows the
// answer, and the process must go on to accept the next connection instead of exiting.
TEST(ModuleSimProcess, ServesClientsOneAfterAnother) {
    SimProcess sim(WithFreePort({"--close-after", "1"}));
    ASSERT_TRUE(sim.Ready()) << sim.Err();
    for (int i = 0; i < 3; ++i) {
        ModuleLink link(sim.Port());
        EXPECT_EQ(std::nullopt, Identify(link, kLoopback)) << i;
    }
}

}  // namespace
}  // namespace velt
