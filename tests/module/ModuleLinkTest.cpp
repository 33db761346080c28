#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "module/ModuleCommands.h"
#include "module/ModuleLink.h"
#include "module/SimFixture.h"
#include "platform/FaultSeams.h"
#include "platform/Format.h"
#include "platform/LittleEndian.h"
#include "support/FakePeer.h"
#include "support/LoopbackPorts.h"
#include "support/SystemCases.h"

namespace velt {
namespace {

using test::ClosedPort;
using test::FullBacklog;
using test::kLoopback;
using test::SimFixture;
using test::SimThreads;

constexpr const char* kClosed = "VELT TCP Connection Closed Unexpectedly";
constexpr const char* kTimeout = "VELT Command Timeout";

TEST(ModuleLinkTexts, StatusCodes) {
    const std::vector<std::pair<uint16_t, std::string>> cases = {
        {0x0100, "Bad Command"},
        {0x0200, "Bad Argument"},
        {0x0300, "Operation Not Allowed in RUN mode"},
        {0x0400, "Operation Not Allowed in PROG mode"},
        {0x0500, "VELT Busy"},
        {0x0600, "Operation Failed"},
        {0x0700, "Unknown VELT Error 0700"},
        {0x0001, "Unknown VELT Error 0001"},
        {0xABCD, "Unknown VELT Error abcd"},
    };
    for (const auto& [status, text] : cases) EXPECT_EQ(text, ModuleLink::StatusText(status)) << status;
}

TEST(ModuleLinkTexts, SocketErrors) {
    const std::vector<std::pair<unsigned, std::string>> cases = {
        {10004, "Interrupted system call"},
        {10035, "Operation would block"},
        {10038, "Socket operation on nonsocket (VELT Socket May be in use)"},
        {10054, "Connection reset by peer"},
        {10061, "Connection refused"},
        {10093, "Winsock not initialized WSAEDISCON 10101 Disconnect"},
        {11004, "Valid name, no data record of requested type"},
        {10101, "Unknown Socket Error 10101"},
        {10000, "Unknown Socket Error 10000"},
        {5, "Unknown Socket Error 5"},
    };
    for (const auto& [number, text] : cases) EXPECT_EQ(text, ModuleLink::SocketErrorText(number)) << number;
}

TEST(ModuleLinkTexts, WordSumAddsLittleEndianWordsAndIgnoresTheRest) {
    const std::vector<uint8_t> bytes = {0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF,
                                        0xFF, 0x02, 0x00, 0x00, 0x00, 0x77};
    EXPECT_EQ(2u, ModuleLink::WordSum(bytes));  // 1 + 0xFFFFFFFF wraps to 0, then + 2; the 13th byte ignored
    EXPECT_EQ(0u, ModuleLink::WordSum(std::span<const uint8_t>(bytes).first(3)));
}

TEST(ModuleLinkConnect, RefusedPortGivesConnectError) {
    ClosedPort closed;
    ModuleLink link(closed.Port());
    EXPECT_EQ("TCP Connect Error=Connection refused (10061)\r\n", link.Connect(kLoopback, 5000));
    EXPECT_EQ(0u, link.ConnectedIp());
}

TEST(ModuleLinkConnect, AnyAddressIsNoDestination) {
    ModuleLink link(42889);
    EXPECT_EQ("TCP Connect Error=Cannot assign requested address (10049)\r\n", link.Connect(0, 5000));
}

TEST(ModuleLinkConnect, UnansweredAttemptsUseUpTheBudget) {
    FullBacklog silent;
    struct Case {
        int BudgetMs;
        std::string Expected;
    };
    // One attempt leaves the first attempt's condition (on Windows its own "would block"); later
    // attempts find the connection under way.
    const std::vector<Case> cases = {
        {50, test::IsWindows() ? "TCP Connect Timeout, Error=Operation would block (10035)\r\n"
                               : "TCP Connect Timeout, Error=Operation now in progress (10036)\r\n"},
        {100, "TCP Connect Timeout, Error=Operation already in progress (10037)\r\n"},
    };
    for (const auto& c : cases) {
        ModuleLink link(silent.Port(), {.ConnectAttemptMs = 50});
        EXPECT_EQ(c.Expected, link.Connect(kLoopback, c.BudgetMs)) << c.BudgetMs;
        EXPECT_EQ(0u, link.ConnectedIp());
    }
}

// Windows Sockets' "network is down", as a lasting network error would leave every wait.
constexpr unsigned kNetworkDown = 10050;

// Disarms the wait seam of this thread at the end of a test, whatever happened in it.
struct WaitFailures {
    WaitFailures(int skip, int count) { FailSocketWaits(skip, count, kNetworkDown); }
    ~WaitFailures() { FailSocketWaits(0, 0, 0); }
    WaitFailures(const WaitFailures&) = delete;
    WaitFailures& operator=(const WaitFailures&) = delete;
};

// A wait that fails ends the connect with the system's message; it is never taken as "the attempt
// has finished", which made the connect loop start attempt after attempt without end.
TEST(ModuleLinkConnect, AFailedWaitEndsTheConnectWithTheSystemsMessage) {
    FullBacklog silent;
    ModuleLink link(silent.Port(), {.ConnectAttemptMs = 50});
    const WaitFailures failing(0, 1000000);
    EXPECT_EQ(Format("TCP Connect Error=%s (10050)\r\n", ModuleLink::SocketErrorText(kNetworkDown).c_str()),
              link.Connect(kLoopback, 5000));
    EXPECT_EQ(0u, link.ConnectedIp());
}

TEST(ModuleLinkExchange, NotConnectedGivesClosedMessage) {
    ModuleLink link;
    std::vector<uint8_t> request(12, 0);
    std::vector<uint8_t> response(12);
    EXPECT_EQ(kClosed, link.Exchange(request, response, 100));
}

// A peer that sends without pause: the bytes left before a request are discarded only until the
// request's deadline, so such a peer cannot hold the tool. The first exchange leaves the stream
// running, so the second one certainly starts with bytes waiting.
TEST(ModuleLinkExchange, PeerStreamingWithoutPauseCannotHoldARequest) {
    test::FakePeer peer([](const Socket& connection) {
        // Large blocks keep bytes waiting whenever the link looks (it discards a few KB per call).
        const std::vector<uint8_t> junk(1 << 20, 0x5A);
        while (test::FakePeer::Send(connection, junk)) {
        }
    });
    ModuleLink link(peer.Port(), {.ResponseMs = 50});
    ASSERT_EQ(std::nullopt, link.Connect(kLoopback, 1000));
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE(n);
        std::vector<uint8_t> request(12, 0);
        std::vector<uint8_t> response(64);
        EXPECT_EQ(kTimeout, link.Exchange(request, response, 50));
    }
    link.Disconnect();
}

TEST_F(SimThreads, RequestHeaderIsCompletedByteForByte) {
    Start();
    ASSERT_EQ(std::nullopt, link->Connect(kLoopback, 5000));
    link->SetSeqNo(0x1233);
    // A 6-byte payload (ReadBtData: start 513, 3 words, area 2); the caller sets only the payload length
    // and the command.
    std::vector<uint8_t> request = {6,    0,    0x55, 0x55, 0x55, 0x55, 0x2A, 0x01, 0x55,
                                    0x55, 0x55, 0x55, 1,    2,    3,    0,    2,    0};
    std::vector<uint8_t> response(140);
    ASSERT_EQ(std::nullopt, link->Exchange(request, response, 3000));
    const std::vector<uint8_t> expected = {18,   0, 0, 0, 0x89, 0xAA, 0x2A, 0x01, 0x34,
                                           0x12, 0, 0, 1, 2,    3,    0,    2,    0};
    ASSERT_EQ(1u, Recorded().size());
    EXPECT_EQ(expected, Recorded()[0]);
    // The response echoes the sequence number (the module's choice; the link does not compare it).
    EXPECT_EQ(0x1234, *GetLe16(response, 8));
}

TEST_F(SimThreads, SequenceNumbersCountUpAndWrap) {
    Start();
    ASSERT_EQ(std::nullopt, link->Connect(kLoopback, 5000));
    link->SetSeqNo(0xFFFE);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(std::nullopt, StartEdits(*link));
    const auto requests = Recorded();
    ASSERT_EQ(3u, requests.size());
    EXPECT_EQ(0xFFFF, *GetLe16(requests[0], 8));
    EXPECT_EQ(0x0000, *GetLe16(requests[1], 8));
    EXPECT_EQ(0x0001, *GetLe16(requests[2], 8));
    EXPECT_EQ(0x0001, link->SeqNo());
}

TEST(ModuleLinkSeqNo, StartsAtAPseudoRandomValue) {
    // Many links created in a row do not all start at the same number.
    std::set<uint16_t> seen;
    for (int i = 0; i < 16; ++i) seen.insert(ModuleLink().SeqNo());
    EXPECT_GT(seen.size(), 1u);
}

struct StatusCase {
    uint16_t Status;
    // cppcheck-suppress unusedStructMember ; read through GetParam(), which cppcheck cannot follow
    const char* Text;
};

void PrintTo(const StatusCase& c, std::ostream* os) {
    *os << ModuleLink::StatusText(c.Status);
}

class LinkStatus : public SimFixture, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(LinkStatus, NonZeroStatusGivesItsTextAndKeepsTheConnection) {
    sim.Faults.StatusFor[static_cast<uint16_t>(ModuleCmd::StartEdits)] = GetParam().Status;
    Start();
    ASSERT_EQ(std::nullopt, Identify(*link, kLoopback));
    EXPECT_EQ(GetParam().Text, StartEdits(*link));
    EXPECT_EQ(kLoopback, link->ConnectedIp());
    // The answer replaced the command, so no edit was started; the link still carries the next command.
    EXPECT_EQ("Operation Failed", ClearRioConfig(*link));
}

INSTANTIATE_TEST_SUITE_P(Statuses, LinkStatus,
                         ::testing::Values(StatusCase{0x0100, "Bad Command"},
                                           StatusCase{0x0200, "Bad Argument"},
                                           StatusCase{0x0300, "Operation Not Allowed in RUN mode"},
                                           StatusCase{0x0400, "Operation Not Allowed in PROG mode"},
                                           StatusCase{0x0500, "VELT Busy"},
                                           StatusCase{0x0600, "Operation Failed"},
                                           StatusCase{0x0700, "Unknown VELT Error 0700"}));

TEST_F(SimThreads, NoAnswerTimesOutAndTheLinkStaysConnected) {
    sim.Faults.NoAnswerFor.insert(static_cast<uint16_t>(ModuleCmd::ReadGlobalDiag));
    Start({.ResponseMs = 100});
    ASSERT_EQ(std::nullopt, Identify(*link, kLoopback));
    std::array<uint8_t, kGlobalDiagBytes> diag{};
    EXPECT_EQ(kTimeout, ReadGlobalDiag(*link, diag));
    EXPECT_EQ(kLoopback, link->ConnectedIp());
    EXPECT_EQ(std::nullopt, StartEdits(*link));
}

TEST_F(SimThreads, SplitResponseCompletesOnceAllBytesAreIn) {
    sim.Faults.SplitFor.insert(static_cast<uint16_t>(ModuleCmd::Identify));
    sim.Faults.SplitFor.insert(static_cast<uint16_t>(ModuleCmd::ReadRioCfg));
    sim.Faults.SplitDelayMs = 30;
    Start();
    ASSERT_EQ(std::nullopt, Identify(*link, kLoopback));
    EXPECT_EQ("VELT-SIM", IdentityName(link->Identity()));
    RioCfg image{};
    EXPECT_EQ(std::nullopt, ReadRioCfg(*link, image));
    EXPECT_EQ(0, std::memcmp(&image, &sim.State.StoredImage, sizeof image));
}

TEST_F(SimThreads, SplitResponseSlowerThanTheTimeoutTimesOut) {
    sim.Faults.SplitFor.insert(static_cast<uint16_t>(ModuleCmd::StartEdits));
    sim.Faults.SplitDelayMs = 2000;
    Start({.ResponseMs = 100});
    ASSERT_EQ(std::nullopt, Identify(*link, kLoopback));
    EXPECT_EQ(kTimeout, StartEdits(*link));
}

TEST_F(SimThreads, CloseBetweenCommandsIsNoticedAtTheNextExchange) {
    sim.Faults.CloseAfter = 1;
    Start();
    ASSERT_EQ(std::nullopt, Identify(*link, kLoopback));
    thread->Server().WaitForClosedConnections(1);
    EXPECT_EQ(kClosed, StartEdits(*link));
    EXPECT_EQ(0u, link->ConnectedIp());
    EXPECT_EQ(IdentityBlock{}, link->Identity());
    // Not connected any more: the next identification connects again.
    EXPECT_EQ(std::nullopt, Identify(*link, kLoopback));
    EXPECT_EQ(2, thread->Server().AcceptedConnections());
}

TEST_F(SimThreads, CloseDuringAnExchangeIsReportedAtOnce) {
    sim.Faults.CloseOn.insert(static_cast<uint16_t>(ModuleCmd::ReadHeardRioCfg));
    // A response timeout far beyond the test's patience: only an immediate report passes.
    Start({.ResponseMs = 60000});
    ASSERT_EQ(std::nullopt, Identify(*link, kLoopback));
    std::array<uint8_t, kHeardRackTblSize> heard{};
    EXPECT_EQ(kClosed, ReadHeardRioCfg(*link, heard));
    EXPECT_EQ(0u, link->ConnectedIp());
}

TEST_F(SimThreads, ResetDuringAnExchangeIsAReceiveError) {
    if (auto reason = test::UnlessResetsReachTheReader()) GTEST_SKIP() << *reason;
    sim.Faults.ResetOn.insert(static_cast<uint16_t>(ModuleCmd::ReadGlobalDiag));
    Start({.ResponseMs = 60000});
    ASSERT_EQ(std::nullopt, Identify(*link, kLoopback));
    std::array<uint8_t, kGlobalDiagBytes> diag{};
    EXPECT_EQ("TCP Receive Error 'Connection reset by peer' (10054)", ReadGlobalDiag(*link, diag));
    EXPECT_EQ(0u, link->ConnectedIp());
    // The identity stays until the link is closed or connected again.
    EXPECT_EQ("VELT-SIM", IdentityName(link->Identity()));
    EXPECT_EQ("VELT TCP Connection Closed Unexpectedly", StartEdits(*link));
}

// A wait that fails ends the exchange at once with the system's message: the look at the connection
// before the request, and the wait for the response, which took a failed wait as "bytes have come"
// and spun until they had.
TEST_F(SimThreads, AFailedWaitEndsTheExchangeWithTheSystemsMessage) {
    Start({.ResponseMs = 60000});
    const std::string failed =
        Format("TCP Receive Error '%s' (10050)", ModuleLink::SocketErrorText(kNetworkDown).c_str());
    std::array<uint8_t, kGlobalDiagBytes> diag{};
    for (const int skip : {0, 1}) {
        SCOPED_TRACE(skip);
        ASSERT_EQ(std::nullopt, Identify(*link, kLoopback));
        const WaitFailures failing(skip, 1000000);
        EXPECT_EQ(failed, ReadGlobalDiag(*link, diag));
        EXPECT_EQ(0u, link->ConnectedIp());
    }
}

struct LenCase {
    uint16_t Len;
    // cppcheck-suppress unusedStructMember ; read through GetParam(), which cppcheck cannot follow
    std::string Expected;  // empty: success
};

void PrintTo(const LenCase& c, std::ostream* os) {
    *os << "Len " << c.Len;
}

class LinkResponseLen : public SimFixture, public ::testing::WithParamInterface<LenCase> {};

// Identify has a 60-byte response buffer. Whatever Len says, nothing past the buffer or past what arrived
// is read (the ASan build checks this).
TEST_P(LinkResponseLen, IdentifyAnsweredWithLen) {
    sim.Faults.LenFor[static_cast<uint16_t>(ModuleCmd::Identify)] = GetParam().Len;
    Start({.ResponseMs = 200});
    const ErrorText msg = Identify(*link, kLoopback);
    if (GetParam().Expected.empty()) {
        EXPECT_EQ(std::nullopt, msg);
    } else {
        EXPECT_EQ(GetParam().Expected, msg);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, LinkResponseLen,
    ::testing::Values(LenCase{0, "VELT Response Length Invalid (0)"},
                      LenCase{2, "VELT Response Length Invalid (2)"},
                      LenCase{11, "VELT Response Length Invalid (11)"},
                      // A header alone: the identity bytes that did not come are zeros, so no product code.
                      LenCase{12, "ERROR: VELT-AB-RIO-ADPT Module Not Found"},
                      // Up to the product code: accepted, the name is missing.
                      LenCase{28, ""}, LenCase{60, ""},
                      // Longer than the buffer: it can never complete.
                      LenCase{61, kTimeout}, LenCase{0xFFFF, kTimeout}));

TEST_F(SimThreads, ShortIdentityLeavesZerosWhereNothingCame) {
    sim.Faults.LenFor[static_cast<uint16_t>(ModuleCmd::Identify)] = 30;
    Start();
    ASSERT_EQ(std::nullopt, Identify(*link, kLoopback));
    EXPECT_EQ("VE", IdentityName(link->Identity()));  // bytes 16-17 of the name came, then zeros
}

}  // namespace
}  // namespace velt
