/*
 * Checks the simulated module without a socket: a test builds a request as raw bytes, passes it to
 * ModuleSim::Handle and inspects the bytes that come back. Request and the Le16s/Le32s helpers
 * build those requests, while StatusOf and DecodeHeader read the answers. Commands share the
 * simulator's State, its Faults and an open-or-closed edit, so the order of calls within a test
 * matters, and each test starts from a new ModuleSim. The last tests cover the text side:
 * describing requests, parsing command names and filling faults and identity from command line
 * options.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ModuleSim.h"
#include "SimCommandLine.h"
#include "platform/LittleEndian.h"

namespace velt::sim {
namespace {

constexpr uint16_t Code(ModuleCmd cmd) {
    return static_cast<uint16_t>(cmd);
}

// Len counts the header as well as the payload, so an empty payload gives 12 and an 8-byte one
// gives 20. The odd default seq makes an echoed header recognisable. To get a malformed request, a
// test alters the returned bytes afterwards, which leaves Len disagreeing with the real size.
std::vector<uint8_t> Request(uint16_t cmd, std::vector<uint8_t> payload = {}, uint16_t seq = 0x4321) {
    std::vector<uint8_t> r(kZmrHeaderSize + payload.size());
    ZMR_APP_CMD h;
    h.Len = static_cast<uint16_t>(kZmrHeaderSize + payload.size());
    h.Magic = kZmrMagic;
    h.Cmd = cmd;
    h.Seq = seq;
    EncodeHeader(r, h);
    for (size_t i = 0; i < payload.size(); ++i) r[kZmrHeaderSize + i] = payload[i];
    return r;
}

// Packs each value into four little-endian bytes whatever the host's byte order: {28672, 241}
// becomes 00 70 00 00 F1 00 00 00. It serves both for offset and length pairs and for an offset
// followed by write data.
std::vector<uint8_t> Le32s(std::initializer_list<uint32_t> values) {
    std::vector<uint8_t> out(values.size() * 4);
    size_t i = 0;
    for (uint32_t v : values) PutLe32(out, 4 * i++, v);
    return out;
}

// The two-byte counterpart of Le32s: {1008} becomes F0 03.
std::vector<uint8_t> Le16s(std::initializer_list<uint16_t> values) {
    std::vector<uint8_t> out(values.size() * 2);
    size_t i = 0;
    for (uint16_t v : values) PutLe16(out, 2 * i++, v);
    return out;
}

// A response that cannot be decoded yields the Status of a default header instead of dereferencing
// an empty optional. A test that needs proof that an answer came must therefore check its size
// too.
uint16_t StatusOf(const std::vector<uint8_t>& response) {
    return DecodeHeader(response).value_or(ZMR_APP_CMD{}).Status;
}

TEST(ModuleSimHandler, IdentifyAnswersTheIdentityBlockAndEchoesTheHeader) {
    ModuleSim sim;
    sim.State.Identity = {3, 26, "AN-EXACTLY-THIRTY-ONE-CHAR-NAME-AND-MORE"};
    const auto rsp = sim.Handle(Request(Code(ModuleCmd::Identify)));
    // The 12-byte header is followed by a 48-byte block. The name field starts at 28 and takes 32
    // bytes, 28 to 59, so it ends exactly at the answer's end. ASSERT is needed because the lines
    // below index up to byte 59.
    ASSERT_EQ(60u, rsp.size());
    const auto h = *DecodeHeader(rsp);
    EXPECT_EQ(60, h.Len);
    EXPECT_EQ(kZmrMagic, h.Magic);
    EXPECT_EQ(257, h.Cmd);
    EXPECT_EQ(0x4321, h.Seq);
    EXPECT_EQ(0, h.Status);
    EXPECT_EQ(3, rsp[12]);
    EXPECT_EQ(26u, *GetLe32(rsp, 24));
    // The name is cut to 31 characters and stays NUL-terminated.
    EXPECT_EQ(std::string("AN-EXACTLY-THIRTY-ONE-CHAR-NAME"),
              std::string(reinterpret_cast<const char*>(&rsp[28])));
    EXPECT_EQ(0, rsp[59]);
}

// An empty vector stands for silence, which differs from a refusal: a refused command still gets a
// 12-byte header with a status. Here the first request has 13 bytes while its Len says 12, and the
// second is shorter than a header.
TEST(ModuleSimHandler, RequestsThatAreNoMessageGetNoAnswer) {
    ModuleSim sim;
    auto req = Request(Code(ModuleCmd::Identify));
    req.push_back(0);  // one byte more than Len says
    EXPECT_TRUE(sim.Handle(req).empty());
    EXPECT_TRUE(sim.Handle(std::vector<uint8_t>(5, 0)).empty());
}

struct RefusalCase {
    const char* Name;
    // cppcheck-suppress unusedStructMember ; read through GetParam(), which cppcheck cannot follow
    std::vector<uint8_t> Req;
    // cppcheck-suppress unusedStructMember ; read through GetParam(), which cppcheck cannot follow
    uint16_t Status;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RefusalCase. Without it a failing case would be printed as a raw byte dump.
void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.Name;
}

class ModuleSimRefusal : public ::testing::TestWithParam<RefusalCase> {};

// Each case gets a new simulator with no edit open, which the three OutsideEdits cases rely on.
// The size of 12 proves that a refusal is a bare header.
TEST_P(ModuleSimRefusal, AnswersWithStatusAndNoPayload) {
    ModuleSim sim;
    const auto rsp = sim.Handle(GetParam().Req);
    EXPECT_EQ(GetParam().Status, StatusOf(rsp));
    EXPECT_EQ(12u, rsp.size());
}

// The bad values sit just past a limit. The image has 28912 bytes, so 28672 + 240 would fit and
// 241 does not; a read piece may have 4096 bytes, and the last diag index is 1007. 0xFFFFFFF0 + 32
// wraps to 16 in 32 bits, so a plain sum check would let it through. For BT data 1007 * 64 + 1 +
// 64 = 64513, one more than the 1008 * 64 = 64512 words.
INSTANTIATE_TEST_SUITE_P(
    Requests, ModuleSimRefusal,
    ::testing::Values(
        RefusalCase{"UnknownCommand", Request(999), kStatusBadCommand},
        RefusalCase{"ReadPastTheImage", Request(Code(ModuleCmd::ReadRioCfg), Le32s({28672, 241})),
                    kStatusBadArgument},
        RefusalCase{"ReadPieceTooLong", Request(Code(ModuleCmd::ReadRioCfg), Le32s({0, 4097})),
                    kStatusBadArgument},
        RefusalCase{"ReadOffsetHuge", Request(Code(ModuleCmd::ReadRioCfg), Le32s({0xFFFFFFF0, 32})),
                    kStatusBadArgument},
        RefusalCase{"ReadPayloadShort", Request(Code(ModuleCmd::ReadRioCfg), Le32s({0})), kStatusBadArgument},
        RefusalCase{"DiagIndexTooHigh", Request(Code(ModuleCmd::ReadModuleDiag), Le16s({1008})),
                    kStatusBadArgument},
        RefusalCase{"DiagPayloadMissing", Request(Code(ModuleCmd::ReadModuleDiag)), kStatusBadArgument},
        RefusalCase{"BtDataOtherArea", Request(Code(ModuleCmd::ReadBtData), Le16s({0, 64, 3})),
                    kStatusBadArgument},
        RefusalCase{"BtDataTooMany", Request(Code(ModuleCmd::ReadBtData), Le16s({0, 65, 2})),
                    kStatusBadArgument},
        RefusalCase{"BtDataPastTheEnd", Request(Code(ModuleCmd::ReadBtData), Le16s({1007 * 64 + 1, 64, 2})),
                    kStatusBadArgument},
        RefusalCase{"WriteOutsideEdits", Request(Code(ModuleCmd::WriteRioCfg), Le32s({0, 0})), kStatusFailed},
        RefusalCase{"ClearOutsideEdits", Request(Code(ModuleCmd::ClearRioConfig)), kStatusFailed},
        RefusalCase{"EndOutsideEdits", Request(Code(ModuleCmd::EndRioEdits)), kStatusFailed}),
    [](const auto& param) { return std::string(param.param.Name); });

TEST(ModuleSimHandler, WritesOutsideTheImageAreRefusedDuringEdits) {
    ModuleSim sim;
    // Without an open edit the writes below would get kStatusFailed, as in WriteOutsideEdits, and
    // the range check would go untested.
    sim.Handle(Request(Code(ModuleCmd::StartEdits)));
    auto payload = Le32s({28908, 1});  // 4 bytes of data at 28908 fit
    EXPECT_EQ(0, StatusOf(sim.Handle(Request(Code(ModuleCmd::WriteRioCfg), payload))));
    payload = Le32s({28909, 1});  // do not
    // 28909 + 4 = 28913 is one byte past the 28912-byte image.
    EXPECT_EQ(kStatusBadArgument, StatusOf(sim.Handle(Request(Code(ModuleCmd::WriteRioCfg), payload))));
    // Two bytes cannot even hold the four-byte offset that starts a write payload.
    EXPECT_EQ(kStatusBadArgument, StatusOf(sim.Handle(Request(Code(ModuleCmd::WriteRioCfg), {1, 2}))));
}

TEST(ModuleSimHandler, EditKeepsOnlyAnImageThatPassesTheCheck) {
    ModuleSim sim;
    const RioCfg before = sim.State.StoredImage;
    RioCfg image{};
    image.Baud = 1;
    ApplyCheckSum(image);
    const auto bytes = ImageBytes(image);

    // Sends the image in pieces of at most 4096 bytes, each behind its own offset. 28912 bytes
    // make seven full pieces and a last one of 240 at offset 28672. A failed ASSERT leaves only
    // this lambda, not the test, and it compiles only while the lambda returns void.
    const auto writeAll = [&](const RioCfg& img) {
        const auto b = ImageBytes(img);
        for (uint32_t off = 0; off < kRioCfgSize; off += 4096) {
            const uint32_t n = std::min<uint32_t>(4096, static_cast<uint32_t>(kRioCfgSize) - off);
            auto payload = Le32s({off});
            payload.insert(payload.end(), b.begin() + off, b.begin() + off + n);
            ASSERT_EQ(0, StatusOf(sim.Handle(Request(Code(ModuleCmd::WriteRioCfg), payload))));
        }
    };

    // A bad image: refused, the stored one stays.
    RioCfg bad = image;
    // Changed after ApplyCheckSum and not summed again, so the checksum no longer matches the
    // contents.
    bad.Baud = 2;
    sim.Handle(Request(Code(ModuleCmd::StartEdits)));
    sim.Handle(Request(Code(ModuleCmd::ClearRioConfig)));
    writeAll(bad);
    EXPECT_EQ(kStatusFailed, StatusOf(sim.Handle(Request(Code(ModuleCmd::EndRioEdits)))));
    // A refused EndRioEdits closes the edit as well, so the good image needs a StartEdits of its
    // own.
    EXPECT_FALSE(sim.Editing());
    EXPECT_EQ(0, std::memcmp(&before, &sim.State.StoredImage, sizeof before));

    // A good one: stored at EndRioEdits, not before.
    sim.Handle(Request(Code(ModuleCmd::StartEdits)));
    EXPECT_TRUE(sim.Editing());
    sim.Handle(Request(Code(ModuleCmd::ClearRioConfig)));
    writeAll(image);
    // All pieces have arrived, yet the stored image is untouched: an upload broken off halfway
    // must not damage the configuration in use.
    EXPECT_EQ(0, std::memcmp(&before, &sim.State.StoredImage, sizeof before));
    EXPECT_EQ(0, StatusOf(sim.Handle(Request(Code(ModuleCmd::EndRioEdits)))));
    EXPECT_EQ(0, std::memcmp(bytes.data(), &sim.State.StoredImage, kRioCfgSize));

    // Reads the last 240 bytes back through the protocol, so the answer has 12 + 240 = 252 bytes
    // and the final short piece is proven to be in place.
    const auto rsp = sim.Handle(Request(Code(ModuleCmd::ReadRioCfg), Le32s({28672, 240})));
    ASSERT_EQ(252u, rsp.size());
    EXPECT_TRUE(std::equal(rsp.begin() + 12, rsp.end(), bytes.begin() + 28672));
}

TEST(ModuleSimHandler, DefaultStateHoldsAValidEmptyImageAndAHeardPlant) {
    ModuleSim sim;
    EXPECT_TRUE(HasValidCheckSum(sim.State.StoredImage));
    EXPECT_EQ(std::string("VELT-SIM"), sim.State.StoredImage.VeltName.data());
    EXPECT_EQ(0x83, sim.State.HeardRackTbl[0]);
    // Rack 0 positions 0 and 7 (group 3 slot 1); rack 1 position 4 (group 2 slot 0).
    EXPECT_EQ(0x0081, *GetLe16(sim.State.GlobalDiag, 60));
    // Racks lie four bytes apart, rack 0 at 60 and rack 1 at 64. A position is group * 2 + slot
    // and sets the bit of that number, so position 4 gives 0x0010.
    EXPECT_EQ(0x0010, *GetLe16(sim.State.GlobalDiag, 64));
    EXPECT_EQ(64, sim.State.BtDiagTbl[20][1]);  // largest BTW length heard
    EXPECT_EQ(1, sim.State.BtDiagTbl[20][2]);   // BTR length heard
}

// The injected status is answered instead of running the command, so the edit stays closed.
TEST(ModuleSimHandler, StatusFaultReplacesTheCommand) {
    ModuleSim sim;
    sim.Faults.StatusFor[Code(ModuleCmd::StartEdits)] = 0x0777;
    const auto rsp = sim.Handle(Request(Code(ModuleCmd::StartEdits)));
    EXPECT_EQ(0x0777, StatusOf(rsp));
    EXPECT_FALSE(sim.Editing());
}

TEST(ModuleSimHandler, LenFaultAnnouncesAndSendsThatLength) {
    struct Case {
        uint16_t Len;
        size_t Sent;
    };
    // The normal answer would have 12 + 4096 = 4108 bytes. 4100 cuts it short and 5000 makes it
    // longer, while 3 and 0 are below the header size: the whole header is still sent, with the
    // false Len inside it.
    for (const Case c : {Case{4100, 4100}, Case{5000, 5000}, Case{3, 12}, Case{0, 12}}) {
        ModuleSim sim;
        sim.Faults.LenFor[Code(ModuleCmd::ReadRioCfg)] = c.Len;
        const auto rsp = sim.Handle(Request(Code(ModuleCmd::ReadRioCfg), Le32s({0, 4096})));
        EXPECT_EQ(c.Sent, rsp.size()) << c.Len;
        EXPECT_EQ(c.Len, *GetLe16(rsp, 0)) << c.Len;
    }
}

// The bytes= figure of a write counts only the data behind the offset: 24 - 12 - 4 = 8. A command
// without a name shows its number twice and just the payload size, and a request shorter than a
// header is reported as malformed.
TEST(ModuleSimHandler, DescribeRequestSummarisesThePayload) {
    const std::vector<std::pair<std::vector<uint8_t>, std::string>> cases = {
        {Request(Code(ModuleCmd::Identify), {}, 7), "cmd=257 Identify len=12 seq=7"},
        {Request(Code(ModuleCmd::ReadRioCfg), Le32s({4096, 4096}), 8),
         "cmd=294 ReadRioCfg len=20 seq=8 offset=4096 length=4096"},
        {Request(Code(ModuleCmd::WriteRioCfg), Le32s({28672, 0, 0}), 9),
         "cmd=295 WriteRioCfg len=24 seq=9 offset=28672 bytes=8"},
        {Request(Code(ModuleCmd::ReadBtData), Le16s({64, 64, 2}), 10),
         "cmd=298 ReadBtData len=18 seq=10 start=64 count=64 area=2"},
        {Request(Code(ModuleCmd::ReadModuleDiag), Le16s({1007}), 11),
         "cmd=303 ReadModuleDiag len=14 seq=11 index=1007"},
        {Request(500, {1, 2, 3}, 12), "cmd=500 500 len=15 seq=12 payload=3 bytes"},
        {std::vector<uint8_t>(3, 0), "malformed request of 3 bytes"},
    };
    for (const auto& [req, line] : cases) EXPECT_EQ(line, DescribeRequest(req));
}

// 294 is 0x126. Names must match in case, and a number must use up the whole text and fit 16 bits,
// so 65536, a bare 0x and 12a are refused.
TEST(ModuleSimCommandNames, ByNameOrNumber) {
    EXPECT_EQ(294, ParseCommand("ReadRioCfg"));
    EXPECT_EQ(294, ParseCommand("294"));
    EXPECT_EQ(294, ParseCommand("0x126"));
    for (const char* bad : {"", "readriocfg", "65536", "0x", "12a", "-1"})
        EXPECT_EQ(std::nullopt, ParseCommand(bad)) << bad;
}

TEST(ModuleSimCommandLine, OptionsFillTheFaultsAndIdentity) {
    SimCommandLine cl;
    std::string error;
    // Commands are given by name or number, and both end up as the same numeric key: 300 for
    // --no-answer and ReadGlobalDiag for --close-on are one command.
    ASSERT_TRUE(ParseSimCommandLine({"--port",         "0",
                                     "--name",         "PLANT",
                                     "--platform",     "3",
                                     "--product-code", "25",
                                     "--status",       "StartEdits:0x0500",
                                     "--no-answer",    "300",
                                     "--split",        "Identify",
                                     "--split-delay",  "20",
                                     "--close-on",     "ReadGlobalDiag",
                                     "--close-after",  "4",
                                     "--reset-on",     "EndRioEdits",
                                     "--wrong-len",    "ReadRioCfg:4100",
                                     "--log",          "/tmp/x.log",
                                     "--bind",         "127.0.0.2"},
                                    cl, error))
        << error;
    EXPECT_EQ(0, cl.Port);
    EXPECT_EQ("PLANT", cl.Identity.Name);
    EXPECT_EQ(3, cl.Identity.Platform);
    EXPECT_EQ(25u, cl.Identity.ProductCode);
    EXPECT_EQ(0x0500, cl.Faults.StatusFor.at(291));
    EXPECT_EQ(1u, cl.Faults.NoAnswerFor.count(300));
    EXPECT_EQ(1u, cl.Faults.SplitFor.count(257));
    EXPECT_EQ(20, cl.Faults.SplitDelayMs);
    EXPECT_EQ(1u, cl.Faults.CloseOn.count(300));
    EXPECT_EQ(4u, cl.Faults.CloseAfter);
    EXPECT_EQ(1u, cl.Faults.ResetOn.count(293));
    EXPECT_EQ(4100, cl.Faults.LenFor.at(294));
    EXPECT_EQ("/tmp/x.log", cl.LogPath);
    EXPECT_EQ("127.0.0.2", cl.BindAddress);
}

// Each message names the option and the offending text. The 32-letter name is one too long, since
// the 32-byte field of the identity block must keep room for the NUL.
TEST(ModuleSimCommandLine, WrongOptionsAreRefused) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--port"}, "option '--port' needs a value"},
        {{"--port", "70000"}, "invalid value '70000' for --port"},
        {{"--status", "StartEdits"}, "invalid value 'StartEdits' for --status"},
        {{"--status", "Nope:1"}, "invalid value 'Nope:1' for --status"},
        {{"--no-answer", "Nope"}, "invalid value 'Nope' for --no-answer"},
        {{"--close-after", "0"}, "invalid value '0' for --close-after"},
        {{"--name", std::string(32, 'N')}, "invalid value '" + std::string(32, 'N') + "' for --name"},
        {{"extra"}, "unknown option 'extra'"},
    };
    for (const auto& [args, expected] : cases) {
        SimCommandLine cl;
        std::string error;
        EXPECT_FALSE(ParseSimCommandLine(args, cl, error)) << args[0];
        EXPECT_EQ(expected, error);
    }
}

}  // namespace
}  // namespace velt::sim
