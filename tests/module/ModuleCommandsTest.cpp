/*
 * Drives the module commands one by one over a loopback connection to the simulator and checks
 * both sides: the raw bytes the module recorded and what the caller gets back. Identify usually
 * comes first because it also makes the connection that the later commands use. A download has to
 * follow StartEdits, ClearRioConfig, WriteRioCfg, EndRioEdits, and the image travels in eight
 * pieces each way. Faults are put into sim before Start(), or through thread->With once the
 * simulator is running.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "model/RioModel.h"
#include "module/ModuleCommands.h"
#include "module/SimFixture.h"
#include "platform/LittleEndian.h"
#include "support/LoopbackPorts.h"

namespace velt {
namespace {

using test::kLoopback;
using test::SimFixture;
using test::SimThreads;

constexpr uint16_t Code(ModuleCmd cmd) {
    return static_cast<uint16_t>(cmd);
}

// Picks the requests whose header carries cmd and keeps them in the order they were recorded,
// which the tests on the order of the pieces depend on.
std::vector<std::vector<uint8_t>> OfCommand(const std::vector<std::vector<uint8_t>>& requests,
                                            ModuleCmd cmd) {
    std::vector<std::vector<uint8_t>> out;
    for (const auto& r : requests)
        if (GetLe16(r, kZmrCmdOffset) == Code(cmd)) out.push_back(r);
    return out;
}

// An empty span counts as all zero too.
bool AllZero(std::span<const uint8_t> bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
}

// A configuration with something in every part of the image.
RioCfg SampleImage() {
    RioModel model;
    RioCfg& cfg = model.Cfg;
    cfg.RackTbl[0] = 0xC3;
    cfg.RackTbl[9] = 0x81;
    auto& bt = cfg.BtModTbl[5];
    std::strcpy(bt.Type.data(), "1771-IFE");
    bt.BtrLen = 20;
    bt.BtwLen = 37;
    bt.Flags = kBtDefined | kBtActive;
    cfg.BtrMapTbl[5] = {3, 100};
    cfg.MonInpMapTbl[2] = {1, 10};
    cfg.Baud = 2;
    cfg.CfgFlags = kClrActInpOnClxPrg;
    std::strcpy(cfg.VeltName.data(), "LINE-4");
    // Returned by value: cfg refers into the local model, so the caller gets a copy that outlives
    // it.
    return cfg;
}

// Runs the four steps in the order the module needs and returns the first error, leaving out the
// steps after it. The image is not const because WriteRioCfg sets its check fields.
ErrorText Download(ModuleLink& link, RioCfg& image) {
    if (auto m = StartEdits(link)) return m;
    if (auto m = ClearRioConfig(link)) return m;
    if (auto m = WriteRioCfg(link, image)) return m;
    return EndRioEdits(link);
}

TEST_F(SimThreads, DownloadThenUploadGivesTheSameImage) {
    Start();
    ASSERT_EQ(std::nullopt, Identify(*link, kLoopback));
    RioCfg image = SampleImage();
    int pieces = 0;
    ASSERT_EQ(std::nullopt, StartEdits(*link));
    ASSERT_EQ(std::nullopt, ClearRioConfig(*link));
    // The callback gets the number of pieces done, counting from 1, so it must report 1 to 8
    // without a gap or a repeat.
    ASSERT_EQ(std::nullopt, WriteRioCfg(*link, image, [&](int done, int total) {
                  EXPECT_EQ(++pieces, done);
                  EXPECT_EQ(8, total);
              }));
    ASSERT_EQ(std::nullopt, EndRioEdits(*link));
    EXPECT_EQ(8, pieces);
    // The check fields stay set in the image that was sent.
    EXPECT_EQ(kCheckPatternValue, image.CheckPattern);
    // CheckSum is itself one of the words added, and its value brings the sum of the whole image
    // to 0 modulo 2^32.
    EXPECT_EQ(0u, ModuleLink::WordSum(ImageBytes(image)));
    thread->With(
        [&](sim::ModuleSim& s) { EXPECT_EQ(0, std::memcmp(&s.State.StoredImage, &image, sizeof image)); });

    RioCfg back = SampleImage();
    // A Baud other than the 2 that was sent makes back differ from image beforehand, so the
    // equality below has to come from the read.
    back.Baud = 0;
    ASSERT_EQ(std::nullopt, ReadRioCfg(*link, back));
    EXPECT_EQ(0, std::memcmp(&back, &image, sizeof image));
}

TEST_F(SimThreads, ResetImageIsSentWithACheckSumThatReadsBackValid) {
    Start();
    ASSERT_EQ(std::nullopt, Identify(*link, kLoopback));
    RioModel model;
    ASSERT_EQ(std::nullopt, Download(*link, model.Cfg));
    const auto writes = OfCommand(Recorded(), ModuleCmd::WriteRioCfg);
    uint32_t sum = 0;
    // Skips the 12-byte header and the 4-byte offset, leaving the image bytes of the piece.
    for (const auto& w : writes) sum += ModuleLink::WordSum(std::span<const uint8_t>(w).subspan(16));
    EXPECT_EQ(0u, sum);  // every piece is a multiple of 4 bytes, so the pieces' sums add up to the image's
    RioCfg back{};
    // ReadRioCfg verifies the pattern and the sum itself, so success here means that the module
    // holds a valid image.
    EXPECT_EQ(std::nullopt, ReadRioCfg(*link, back));
}

TEST_F(SimThreads, WriteRioCfgSendsEightPiecesInOrder) {
    Start();
    ASSERT_EQ(std::nullopt, Identify(*link, kLoopback));
    RioCfg image = SampleImage();
    ASSERT_EQ(std::nullopt, Download(*link, image));
    const auto writes = OfCommand(Recorded(), ModuleCmd::WriteRioCfg);
    ASSERT_EQ(8u, writes.size());
    const auto bytes = ImageBytes(image);
    for (size_t i = 0; i < writes.size(); ++i) {
        const size_t offset = i * 4096;
        // Seven full pieces cover 7 * 4096 = 28672 bytes, and the last 240 bring the image to
        // 28912.
        const size_t n = i < 7 ? 4096 : 240;
        // Len counts the whole request: 12 bytes of header, 4 of offset and the data, so 4112 for
        // a full piece and 256 for the last.
        EXPECT_EQ(16 + n, *GetLe16(writes[i], kZmrLenOffset)) << i;
        ASSERT_EQ(16 + n, writes[i].size()) << i;
        EXPECT_EQ(offset, *GetLe32(writes[i], 12)) << i;
        EXPECT_TRUE(
            std::equal(writes[i].begin() + 16, writes[i].end(), bytes.begin() + static_cast<long>(offset)))
            << i;
    }
}

TEST_F(SimThreads, ReadRioCfgAsksForEightPiecesInOrder) {
    Start();
    ASSERT_EQ(std::nullopt, Identify(*link, kLoopback));
    RioCfg image{};
    ASSERT_EQ(std::nullopt, ReadRioCfg(*link, image));
    const auto reads = OfCommand(Recorded(), ModuleCmd::ReadRioCfg);
    ASSERT_EQ(8u, reads.size());
    for (size_t i = 0; i < reads.size(); ++i) {
        // 12 bytes of header, then the offset at byte 12 and the wanted length at byte 16, 4 bytes
        // each. The image bytes come in the response, so all eight requests have the same size.
        EXPECT_EQ(20u, reads[i].size());
        EXPECT_EQ(20, *GetLe16(reads[i], kZmrLenOffset));
        EXPECT_EQ(i * 4096, *GetLe32(reads[i], 12));
        EXPECT_EQ(i < 7 ? 4096u : 240u, *GetLe32(reads[i], 16));
    }
}

TEST_F(SimThreads, ReadRioCfgChecksTheLengthOfEachPiece) {
    // The first piece should be answered with 4096 + 12 = 4108 bytes, so a Len of 4100 is 8 short.
    sim.Faults.LenFor[Code(ModuleCmd::ReadRioCfg)] = 4100;
    Start();
    ASSERT_EQ(std::nullopt, Identify(*link, kLoopback));
    RioCfg image = SampleImage();
    EXPECT_EQ("ReadRioCfg: pRsp->Len(4100) != (sizeof(ZMR_APP_CMD)+ReqLen)(4108)", ReadRioCfg(*link, image));
    // The image held sample data before the call, so zeros show that a failed read does not leave
    // the old configuration in place.
    EXPECT_TRUE(AllZero(ImageBytes(image)));
}

TEST_F(SimThreads, ReadRioCfgStoppedPartWayKeepsThePiecesRead) {
    // Three pieces answered, then the module drops the connection.
    sim.Faults.CloseAfter = 3;
    RioCfg stored = SampleImage();
    ApplyCheckSum(stored);
    sim.State.StoredImage = stored;
    Start();
    // Connects without Identify, which would use up one of the three answers and leave two pieces
    // instead of three.
    ASSERT_EQ(std::nullopt, link->Connect(kLoopback, 5000));
    RioCfg image{};
    // The filler tells bytes that were cleared from bytes that were never touched.
    std::memset(&image, 0x5A, sizeof image);
    EXPECT_NE(std::nullopt, ReadRioCfg(*link, image));
    const auto bytes = ImageBytes(image);
    // The three pieces that arrived fill the first 3 * 4096 = 12288 bytes, and everything after
    // them must be zero.
    EXPECT_TRUE(
        std::equal(bytes.begin(), bytes.begin() + std::ptrdiff_t{3} * 4096, ImageBytes(stored).begin()));
    EXPECT_TRUE(AllZero(bytes.subspan(size_t{3} * 4096)));
}

// Says which of the two checks on a stored image is to fail and the message that must result.
struct ImageFault {
    const char* Name;
    // cppcheck-suppress unusedStructMember ; read through GetParam(), which cppcheck cannot follow
    bool BreakPattern;
    // cppcheck-suppress unusedStructMember ; read through GetParam(), which cppcheck cannot follow
    bool BreakSum;
    // cppcheck-suppress unusedStructMember ; read through GetParam(), which cppcheck cannot follow
    const char* Expected;
};

// GoogleTest finds this overload by its name and prints the case with it instead of dumping the
// raw bytes.
void PrintTo(const ImageFault& c, std::ostream* os) {
    *os << c.Name;
}

class ReadRioCfgCheck : public SimFixture, public ::testing::WithParamInterface<ImageFault> {};

TEST_P(ReadRioCfgCheck, InvalidImageIsRefusedAndCleared) {
    RioCfg stored = SampleImage();
    ApplyCheckSum(stored);
    if (GetParam().BreakPattern) {
        // Keep the word sum at 0 so that only the pattern is wrong.
        stored.CheckPattern -= 1;
        // Makes up for the 1 taken from the pattern, so the total does not change.
        stored.CheckSum += 1;
    }
    // Flipping one bit moves the word sum by a power of two, which cannot be 0 modulo 2^32, so the
    // sum is certain to be wrong.
    if (GetParam().BreakSum) stored.RackTbl[100] ^= 0x10;
    sim.State.StoredImage = stored;
    Start();
    ASSERT_EQ(std::nullopt, Identify(*link, kLoopback));
    RioCfg image = SampleImage();
    EXPECT_EQ(GetParam().Expected, ReadRioCfg(*link, image));
    EXPECT_TRUE(AllZero(ImageBytes(image)));
}

// With both faults present the pattern message wins, which fixes the order of the checks: pattern
// first, then sum.
INSTANTIATE_TEST_SUITE_P(
    Faults, ReadRioCfgCheck,
    ::testing::Values(ImageFault{"Pattern", true, false, "RioCfg Invalid, Check Pattern Not Found"},
                      ImageFault{"Sum", false, true, "RioCfg Invalid, CheckSum Invalid"},
                      ImageFault{"Both", true, true, "RioCfg Invalid, Check Pattern Not Found"}),
    [](const auto& param) { return std::string(param.param.Name); });

TEST_F(SimThreads, WriteRioCfgStopsAtTheFirstFailedPiece) {
    sim.Faults.StatusFor[Code(ModuleCmd::WriteRioCfg)] = kStatusBusy;
    Start();
    ASSERT_EQ(std::nullopt, Identify(*link, kLoopback));
    RioCfg image = SampleImage();
    ASSERT_EQ(std::nullopt, StartEdits(*link));
    EXPECT_EQ("VELT Busy", WriteRioCfg(*link, image));
    // The busy status would meet every piece, so a single recorded write proves that the first
    // refusal ended the loop.
    EXPECT_EQ(1u, OfCommand(Recorded(), ModuleCmd::WriteRioCfg).size());
}

struct IdentityCase {
    const char* Name;
    // cppcheck-suppress unusedStructMember ; read through GetParam(), which cppcheck cannot follow
    uint32_t Product;
    // cppcheck-suppress unusedStructMember ; read through GetParam(), which cppcheck cannot follow
    const char* Expected;  // nullptr: identified
};

void PrintTo(const IdentityCase& c, std::ostream* os) {
    *os << c.Name;
}

class IdentifyProduct : public SimFixture, public ::testing::WithParamInterface<IdentityCase> {};

TEST_P(IdentifyProduct, ProductCodeDecides) {
    // Platform 5, the product code under test and the name, set before Start() so that the first
    // Identify already reports them.
    sim.State.Identity = {5, GetParam().Product, "PLANT-NORTH-1"};
    Start();
    const ErrorText msg = Identify(*link, kLoopback);
    if (GetParam().Expected == nullptr) {
        EXPECT_EQ(std::nullopt, msg);
    } else {
        EXPECT_EQ(GetParam().Expected, msg);
    }
    // Whatever the product, the identity block stays and so does the connection.
    EXPECT_EQ(GetParam().Product, IdentityProductCode(link->Identity()));
    EXPECT_EQ(5, IdentityPlatform(link->Identity()));
    EXPECT_EQ("PLANT-NORTH-1", IdentityName(link->Identity()));
    EXPECT_EQ(kLoopback, link->ConnectedIp());
}

// 26 is the code accepted here. Its neighbour 25 has a message of its own, while 27 and 0 share
// the general one.
INSTANTIATE_TEST_SUITE_P(
    Products, IdentifyProduct,
    ::testing::Values(IdentityCase{"Adapter", 26, nullptr},
                      IdentityCase{"Scanner", 25,
                                   "ERROR: VELT-AB-RIO-SCAN Module Found (Expected VELT-AB-RIO-ADPT)"},
                      IdentityCase{"Other", 27, "ERROR: VELT-AB-RIO-ADPT Module Not Found"},
                      IdentityCase{"Zero", 0, "ERROR: VELT-AB-RIO-ADPT Module Not Found"}),
    [](const auto& param) { return std::string(param.param.Name); });

TEST_F(SimThreads, IdentifyFailureClearsTheIdentity) {
    Start();
    ASSERT_EQ(std::nullopt, Identify(*link, kLoopback));
    // Makes sure there is an identity to lose, or the final comparison would prove nothing.
    ASSERT_NE(IdentityBlock{}, link->Identity());
    // The simulator is already running, so the fault is set through With and not directly on sim.
    thread->With([](sim::ModuleSim& s) { s.Faults.StatusFor[Code(ModuleCmd::Identify)] = kStatusNotInRun; });
    EXPECT_EQ("Operation Not Allowed in RUN mode", Identify(*link, kLoopback));
    EXPECT_EQ(IdentityBlock{}, link->Identity());
}

TEST_F(SimThreads, IdentifyReusesAConnectionToTheSameAddress) {
    Start();
    ASSERT_EQ(std::nullopt, Identify(*link, kLoopback));
    ASSERT_EQ(std::nullopt, Identify(*link, kLoopback));
    // Two identifications reached the module over one accepted connection, so the second did not
    // connect again.
    EXPECT_EQ(1, thread->Server().AcceptedConnections());
    EXPECT_EQ(2u, OfCommand(Recorded(), ModuleCmd::Identify).size());
}

TEST(ModuleIdentify, ConnectFailureIsReturnedAndIdentityCleared) {
    test::ClosedPort closed;
    ModuleLink link(closed.Port(), {.ConnectBudgetMs = 500});
    // Non-zero filler, so that the cleared identity at the end is the work of the failed Identify.
    link.Identity().fill(7);
    const ErrorText msg = Identify(link, kLoopback);
    ASSERT_NE(std::nullopt, msg);
    EXPECT_TRUE(msg->starts_with("TCP Connect Error=")) << *msg;
    EXPECT_EQ(IdentityBlock{}, link.Identity());
}

TEST_F(SimThreads, RequestsCarryTheirLenAndPayload) {
    Start();
    ASSERT_EQ(std::nullopt, Identify(*link, kLoopback));
    std::array<uint8_t, kHeardRackTblSize> heard{};
    std::array<uint8_t, kGlobalDiagBytes> diag{};
    std::array<uint8_t, kBtDiagBytes> btDiag{};
    std::array<uint8_t, 128> words{};
    ASSERT_EQ(std::nullopt, StartEdits(*link));
    ASSERT_EQ(std::nullopt, EndRioEdits(*link));
    ASSERT_EQ(std::nullopt, ReadHeardRioCfg(*link, heard));
    ASSERT_EQ(std::nullopt, ReadGlobalDiag(*link, diag));
    ASSERT_EQ(std::nullopt, ReadModuleDiag(*link, 1007, btDiag));
    ASSERT_EQ(std::nullopt, ReadBtData(*link, 7 * 64, 64, words, kBtDataAreaBtw));
    // The earlier edit was closed by EndRioEdits, so ClearRioConfig needs a new one.
    ASSERT_EQ(std::nullopt, StartEdits(*link));
    ASSERT_EQ(std::nullopt, ClearRioConfig(*link));

    // Each row starts with Len, which counts the full request, yet the row is 4 bytes shorter
    // because Seq and Status are left out: Len 14 stands over 10 listed bytes. Numbers are
    // little-endian, so 1007 = 0x03EF becomes EF 03 and 7 * 64 = 448 = 0x01C0 becomes C0 01.
    const std::vector<std::vector<uint8_t>> expected = {
        {12, 0, 0, 0, 0x89, 0xAA, 0x01, 0x01},                           // Identify
        {12, 0, 0, 0, 0x89, 0xAA, 0x23, 0x01},                           // StartEdits
        {12, 0, 0, 0, 0x89, 0xAA, 0x25, 0x01},                           // EndRioEdits
        {12, 0, 0, 0, 0x89, 0xAA, 0x22, 0x01},                           // ReadHeardRioCfg
        {12, 0, 0, 0, 0x89, 0xAA, 0x2C, 0x01},                           // ReadGlobalDiag
        {14, 0, 0, 0, 0x89, 0xAA, 0x2F, 0x01, 0xEF, 0x03},               // ReadModuleDiag 1007
        {18, 0, 0, 0, 0x89, 0xAA, 0x2A, 0x01, 0xC0, 0x01, 64, 0, 2, 0},  // ReadBtData 448, 64, 2
        {12, 0, 0, 0, 0x89, 0xAA, 0x23, 0x01},                           // StartEdits
        {12, 0, 0, 0, 0x89, 0xAA, 0x24, 0x01},                           // ClearRioConfig
    };
    const auto requests = Recorded();
    ASSERT_EQ(expected.size(), requests.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // Compare all but Seq and Status (bytes 8-11), which follow the header.
        std::vector<uint8_t> got(requests[i].begin(), requests[i].begin() + 8);
        got.insert(got.end(), requests[i].begin() + 12, requests[i].end());
        EXPECT_EQ(expected[i], got) << i;
        EXPECT_EQ(0, *GetLe16(requests[i], kZmrStatusOffset)) << i;
    }
}

TEST_F(SimThreads, DiagnosticReadsCopyWhatTheModuleHolds) {
    sim.State.SetHeardBt(1007, 3, 9, 33);
    Start();
    ASSERT_EQ(std::nullopt, Identify(*link, kLoopback));
    std::array<uint8_t, kHeardRackTblSize> heard{};
    std::array<uint8_t, kGlobalDiagBytes> diag{};
    std::array<uint8_t, kBtDiagBytes> btDiag{};
    // Room for 64 words of 2 bytes and 2 bytes more; the last one is a marker that the read must
    // leave alone.
    std::array<uint8_t, 2 * 64 + 2> words{};
    words.back() = 0xEE;
    ASSERT_EQ(std::nullopt, ReadHeardRioCfg(*link, heard));
    ASSERT_EQ(std::nullopt, ReadGlobalDiag(*link, diag));
    ASSERT_EQ(std::nullopt, ReadModuleDiag(*link, 1007, btDiag));
    ASSERT_EQ(std::nullopt, ReadBtData(*link, 5 * 64, 64, words, kBtDataAreaBtw));
    EXPECT_EQ(sim.State.HeardRackTbl, heard);
    EXPECT_EQ(sim.State.GlobalDiag, diag);
    EXPECT_EQ(sim.State.BtDiagTbl[1007], btDiag);
    // Entry 1007 is 62 * 16 + 15, so it shows as bit 15, 0x8000, in the word at byte 60 + 4 * 62 =
    // 308.
    EXPECT_EQ(0x8000, *GetLe16(diag, 60 + 4 * 62));  // rack 62, position 15
    for (size_t w = 0; w < 64; ++w)
        EXPECT_EQ(sim.State.BtwData[size_t{5} * 64 + w], *GetLe16(words, 2 * w)) << w;
    EXPECT_EQ(0xEE, words.back());  // count words copied, no more
}

TEST_F(SimThreads, ReadBtDataRefusesMoreThan64WordsWithoutAsking) {
    Start();
    ASSERT_EQ(std::nullopt, Identify(*link, kLoopback));
    // 130 bytes would hold 65 words, so the first refusal is due to the limit of 64 and not to the
    // buffer.
    std::array<uint8_t, 130> words{};
    EXPECT_EQ("ReadBtData: Word Count Invalid (65)", ReadBtData(*link, 0, 65, words, kBtDataAreaBtw));
    // Here the count is within the limit but 6 words need 12 bytes, so the size of the buffer
    // decides.
    std::array<uint8_t, 10> small{};
    EXPECT_EQ("ReadBtData: Word Count Invalid (6)", ReadBtData(*link, 0, 6, small, kBtDataAreaBtw));
    // The one request is Identify; both reads were refused before anything was sent.
    EXPECT_EQ(1u, Recorded().size());
}

TEST_F(SimThreads, ModuleRefusalsComeBackAsStatusTexts) {
    Start();
    ASSERT_EQ(std::nullopt, Identify(*link, kLoopback));
    std::array<uint8_t, kBtDiagBytes> btDiag{};
    std::array<uint8_t, 128> words{};
    // 1008 is one past the entry 1007 that the other tests read with success. The link sends it
    // unchecked, and the refusal is the module's own status.
    EXPECT_EQ("Bad Argument", ReadModuleDiag(*link, 1008, btDiag));
    EXPECT_EQ("Bad Argument", ReadBtData(*link, 0, 64, words, 3));
    EXPECT_EQ("Operation Failed", EndRioEdits(*link));  // no edit open
}

}  // namespace
}  // namespace velt
