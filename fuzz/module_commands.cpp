// Plays the module against the real ModuleLink for a few module commands in a row on one connection.
// The module's answers come from the input (see FakeModule). Every failure must be a message; a read
// that succeeds holds exactly the payload that arrived (zeros after it), a failed read leaves its
// buffer alone, and a failed image read leaves zeros or whole pieces that arrived, never a part.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "module/ModuleCommands.h"
#include "support/FakeModule.h"
#include "support/FuzzCheck.h"
#include "support/FuzzModule.h"

namespace {

using namespace velt;
using velt::fuzz::Require;
using velt::fuzz::ServedExchange;

constexpr uint8_t kUntouched = 0xA5;

struct Call {
    uint8_t Command = 0;
    uint16_t Arg = 0;
    uint8_t Count = 0;
    uint16_t SeqBefore = 0;
    uint16_t SeqAfter = 0;
    ErrorText Result;
    std::vector<uint8_t> Dst;  // what the command left in its buffer
};

const ServedExchange* ServedFor(const std::vector<ServedExchange>& served, uint16_t seq) {
    for (const auto& e : served)
        if (GetLe16(e.Request, kZmrSeqOffset) == seq) return &e;
    return nullptr;
}

// The bytes a read of capacity payload bytes should hold: what arrived, then zeros.
std::vector<uint8_t> Expected(const ServedExchange& e, size_t capacity, size_t size) {
    std::vector<uint8_t> bytes(capacity, 0);
    const auto payload = velt::fuzz::TakenPayload(e);
    std::copy_n(payload.begin(), std::min(payload.size(), capacity), bytes.begin());
    bytes.resize(size);
    return bytes;
}

void Run(ModuleLink& link, Call& c, RioCfg& image) {
    const auto block = [&c](size_t size) -> std::span<uint8_t> {
        c.Dst.assign(size, kUntouched);
        return c.Dst;
    };
    switch (c.Command % 10) {
        case 0:
            c.Result = Identify(link, fuzz::kFuzzModuleIp);
            c.Dst.assign(link.Identity().begin(), link.Identity().end());
            break;
        case 1:
            c.Result = ReadRioCfg(link, image);
            c.Dst.assign(ImageBytes(image).begin(), ImageBytes(image).end());
            break;
        case 2:
            c.Result = ReadHeardRioCfg(link, block(kHeardRackTblSize).first<kHeardRackTblSize>());
            break;
        case 3:
            c.Result = ReadGlobalDiag(link, block(kGlobalDiagBytes).first<kGlobalDiagBytes>());
            break;
        case 4:
            c.Result = ReadModuleDiag(link, c.Arg, block(kBtDiagBytes).first<kBtDiagBytes>());
            break;
        case 5:
            c.Result = ReadBtData(link, c.Arg, c.Count, block(size_t{c.Count} * 2), kBtDataAreaBtw);
            break;
        case 6:
            c.Result = StartEdits(link);
            break;
        case 7:
            c.Result = ClearRioConfig(link);
            break;
        case 8:
            c.Result = EndRioEdits(link);
            break;
        default:
            c.Result = WriteRioCfg(link, image);
            break;
    }
    if (c.Result) Require(!c.Result->empty());
}

void CheckRead(const Call& c, const std::vector<ServedExchange>& served) {
    if (c.Result) {
        Require(std::all_of(c.Dst.begin(), c.Dst.end(), [](uint8_t b) { return b == kUntouched; }));
        return;
    }
    const ServedExchange* e = ServedFor(served, c.SeqAfter);
    Require(e != nullptr);
    const size_t capacity = c.Command % 10 == 5 ? 2 * kBtDataMaxWords : c.Dst.size();
    Require(c.Dst == Expected(*e, capacity, c.Dst.size()));
}

void CheckIdentify(const Call& c, const std::vector<ServedExchange>& served) {
    const bool allZero = std::all_of(c.Dst.begin(), c.Dst.end(), [](uint8_t b) { return b == 0; });
    const bool wrongModule = c.Result && c.Result->starts_with("ERROR: VELT-AB-RIO-");
    if (c.Result && !wrongModule) {
        Require(allZero);
        return;
    }
    const ServedExchange* e = ServedFor(served, c.SeqAfter);
    Require(e != nullptr);
    Require(c.Dst == Expected(*e, kIdentitySize, kIdentitySize));
    IdentityBlock identity{};
    std::copy(c.Dst.begin(), c.Dst.end(), identity.begin());
    Require(wrongModule == (IdentityProductCode(identity) != kProductAdapter));
}

void CheckImage(const Call& c, const std::vector<ServedExchange>& served) {
    const std::span<const uint8_t> bytes(c.Dst);
    const bool allZero = std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
    if (c.Result && c.Result->starts_with("RioCfg Invalid")) {
        Require(allZero);
        return;
    }
    if (!c.Result) Require(ModuleLink::WordSum(bytes) == 0);
    // Each piece holds what arrived for it, or (after a failure) zeros.
    uint16_t seq = c.SeqBefore;
    for (size_t offset = 0; offset < kRioCfgSize; offset += kImagePieceSize) {
        seq = static_cast<uint16_t>(seq + 1);
        const size_t n = std::min(kImagePieceSize, kRioCfgSize - offset);
        const auto piece = bytes.subspan(offset, n);
        const ServedExchange* e = ServedFor(served, seq);
        const bool zero = std::all_of(piece.begin(), piece.end(), [](uint8_t b) { return b == 0; });
        if (e != nullptr) {
            const auto payload = velt::fuzz::TakenPayload(*e);
            if (payload.size() == n && std::equal(piece.begin(), piece.end(), payload.begin())) continue;
        }
        Require(c.Result.has_value() && zero);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto image = std::make_unique<RioCfg>();
    fuzz::FuzzInput in({data, size});

    std::array<Call, 4> calls;
    const size_t count = in.Byte() % calls.size() + 1;
    for (size_t i = 0; i < count; ++i) {
        calls[i].Command = in.Byte();
        calls[i].Arg = in.Le16();
        calls[i].Count = in.Byte();
    }
    sim::ModuleSim* const sim = &fuzz::FreshModule();
    fuzz::ShapeModule(in, sim->State);
    *image = sim->State.StoredImage;

    fuzz::FakeModule module(*sim, in.Rest());
    {
        ModuleLink link(fuzz::ClosedPort(), fuzz::FuzzTimeouts());
        const int fd = module.Start();
        Require(fd >= 0);
        link.Adopt(fd, fuzz::kFuzzModuleIp);
        for (size_t i = 0; i < count; ++i) {
            calls[i].SeqBefore = link.SeqNo();
            Run(link, calls[i], *image);
            calls[i].SeqAfter = link.SeqNo();
        }
    }

    // A late answer after a timeout can be taken for the next command's, so contents are compared only
    // up to the first timeout.
    for (size_t i = 0; i < count; ++i) {
        const Call& c = calls[i];
        if (c.Result == ErrorText("VELT Command Timeout")) break;
        switch (c.Command % 10) {
            case 0:
                CheckIdentify(c, module.Served());
                break;
            case 1:
                CheckImage(c, module.Served());
                break;
            case 2:
            case 3:
            case 4:
            case 5:
                CheckRead(c, module.Served());
                break;
            default:
                break;
        }
    }
    return 0;
}
