/*
 * Turns each module operation into a request and response over a ModuleLink: a header with command
 * and payload length, little-endian arguments behind it, and an answer copied out from behind the
 * response header. Identify comes first, because it connects the link and fills the identity block
 * that the Identity functions decode; without a connection the other commands return the link's
 * error. The configuration image travels in pieces addressed by byte offset, and a check pattern
 * and word sum over the whole image decide whether a read is accepted. Errors are passed up as
 * text, and nullopt means success.
 */
#include "module/ModuleCommands.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/Format.h"
#include "platform/LittleEndian.h"

namespace velt {
namespace {

constexpr size_t kReadPieceCapacity = kZmrHeaderSize + kImagePieceSize;
// Rounded up so that a partial last piece counts: an image of 10000 bytes would give 14095 / 4096
// = 3 pieces, of 4096, 4096 and 1808 bytes.
constexpr int kImagePieces = static_cast<int>((kRioCfgSize + kImagePieceSize - 1) / kImagePieceSize);

// One request with the given payload; the response lands in response, whose size is the capacity.
ErrorText Command(ModuleLink& link, ModuleCmd cmd, std::span<const uint8_t> payload,
                  std::span<uint8_t> response) {
    std::vector<uint8_t> request(kZmrHeaderSize + payload.size());
    ZMR_APP_CMD header;
    // Len counts the payload alone here; Exchange checks it against the request's size and then
    // rewrites it in place to include the header. The field has 16 bits, and the largest payload
    // built here, an offset plus a full piece, is 4100 bytes.
    header.Len = static_cast<uint16_t>(payload.size());
    header.Cmd = static_cast<uint16_t>(cmd);
    EncodeHeader(request, header);
    std::copy(payload.begin(), payload.end(), request.begin() + kZmrHeaderSize);
    return link.Exchange(request, response, link.Timeouts().ResponseMs);
}

// For commands whose answer is a bare header. The buffer has no room for a payload, so Exchange
// reports a longer answer as a timeout.
ErrorText SimpleCommand(ModuleLink& link, ModuleCmd cmd) {
    std::array<uint8_t, kZmrHeaderSize> response{};
    return Command(link, cmd, {}, response);
}

// A fixed-size read: the payload bytes go to dst; bytes the module did not send are 0.
template <size_t Capacity>
ErrorText ReadBlock(ModuleLink& link, ModuleCmd cmd, std::span<const uint8_t> payload,
                    std::span<uint8_t> dst) {
    // Capacity is the longest response Exchange will accept, header included. On an error dst is
    // left untouched.
    std::array<uint8_t, Capacity> response{};
    if (auto msg = Command(link, cmd, payload, response)) return msg;
    // dst may be shorter than the buffer's payload part; the rest is dropped.
    const size_t n = std::min(dst.size(), Capacity - kZmrHeaderSize);
    std::copy_n(response.begin() + kZmrHeaderSize, n, dst.begin());
    return std::nullopt;
}

}  // namespace

uint8_t IdentityPlatform(const IdentityBlock& identity) {
    return identity[kIdentityPlatformOffset];
}

uint32_t IdentityProductCode(const IdentityBlock& identity) {
    // A cleared identity block gives 0, which matches neither known product.
    return GetLe32(identity, kIdentityProductOffset).value_or(0);
}

std::string IdentityName(const IdentityBlock& identity) {
    const auto* first = reinterpret_cast<const char*>(identity.data() + kIdentityNameOffset);
    // The bounded scan stays inside the name field even when the module sends no NUL.
    return std::string(first, strnlen(first, kIdentityNameSize - 1));
}

ErrorText Identify(ModuleLink& link, uint32_t address) {
    if (address != link.ConnectedIp()) {
        if (auto msg = link.Connect(address, link.Timeouts().ConnectBudgetMs)) {
            link.Identity().fill(0);
            return msg;
        }
    }
    std::array<uint8_t, kZmrHeaderSize + kIdentitySize> response{};
    // A failed command can leave the link connected, for example after an error status, so the
    // block must be cleared here or the result of an earlier Identify would remain.
    if (auto msg = Command(link, ModuleCmd::Identify, {}, response)) {
        link.Identity().fill(0);
        return msg;
    }
    // Stored before the product check, so the block still describes the module found when a
    // scanner or unknown product is reported as an error.
    std::copy_n(response.begin() + kZmrHeaderSize, kIdentitySize, link.Identity().begin());
    const uint32_t product = IdentityProductCode(link.Identity());
    if (product == kProductAdapter) return std::nullopt;
    if (product == kProductScanner) return std::string(kScannerFoundText);
    return std::string(kAdapterNotFoundText);
}

ErrorText StartEdits(ModuleLink& link) {
    return SimpleCommand(link, ModuleCmd::StartEdits);
}

ErrorText ClearRioConfig(ModuleLink& link) {
    return SimpleCommand(link, ModuleCmd::ClearRioConfig);
}

ErrorText EndRioEdits(ModuleLink& link) {
    return SimpleCommand(link, ModuleCmd::EndRioEdits);
}

ErrorText ReadRioCfg(ModuleLink& link, RioCfg& image, const PieceProgress& progress) {
    const auto bytes = ImageBytes(image);
    std::fill(bytes.begin(), bytes.end(), uint8_t{0});
    std::vector<uint8_t> response(kReadPieceCapacity);
    int piece = 0;
    for (size_t offset = 0; offset < kRioCfgSize;) {
        const size_t n = std::min(kRioCfgSize - offset, kImagePieceSize);
        std::array<uint8_t, 8> payload{};
        PutLe32(payload, 0, static_cast<uint32_t>(offset));
        PutLe32(payload, 4, static_cast<uint32_t>(n));
        if (auto msg = Command(link, ModuleCmd::ReadRioCfg, payload, response)) return msg;
        const unsigned len = GetLe16(response, kZmrLenOffset).value_or(0);
        // Exchange has only checked that the response is complete. A shorter piece would leave
        // zeros in the image unnoticed, so the length must match exactly; unlike Len in the
        // request built by Command, it includes the header.
        if (len != n + kZmrHeaderSize)
            return Format("ReadRioCfg: pRsp->Len(%u) != (sizeof(ZMR_APP_CMD)+ReqLen)(%u)", len,
                          static_cast<unsigned>(n + kZmrHeaderSize));
        std::copy_n(response.begin() + kZmrHeaderSize, n,
                    bytes.begin() + static_cast<std::ptrdiff_t>(offset));
        offset += n;
        if (progress) progress(++piece, kImagePieces);
    }
    if (image.CheckPattern != kCheckPatternValue) {
        std::fill(bytes.begin(), bytes.end(), uint8_t{0});
        return "RioCfg Invalid, Check Pattern Not Found";
    }
    // The stored check sum brings the total of all words to 0 modulo 2^32: if the other words add
    // up to 5, it holds 0xFFFFFFFB.
    if (ModuleLink::WordSum(bytes) != 0) {
        std::fill(bytes.begin(), bytes.end(), uint8_t{0});
        return "RioCfg Invalid, CheckSum Invalid";
    }
    return std::nullopt;
}

ErrorText WriteRioCfg(ModuleLink& link, RioCfg& image, const PieceProgress& progress) {
    // Must run before the first piece is copied, since it changes bytes of the image that the
    // pieces carry.
    ApplyCheckSum(image);
    const auto bytes = ImageBytes(image);
    std::vector<uint8_t> payload;
    payload.reserve(4 + kImagePieceSize);
    std::array<uint8_t, kZmrHeaderSize> response{};
    int piece = 0;
    for (size_t offset = 0; offset < kRioCfgSize;) {
        const size_t n = std::min(kRioCfgSize - offset, kImagePieceSize);
        // Shrinks the payload back to the four offset bytes, dropping the previous piece. No
        // length field follows as in the read request; the header's Len gives the data size plus
        // 4.
        payload.assign(4, 0);
        PutLe32(payload, 0, static_cast<uint32_t>(offset));
        payload.insert(payload.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                       bytes.begin() + static_cast<std::ptrdiff_t>(offset + n));
        // Pieces sent before a failure are not taken back.
        if (auto msg = Command(link, ModuleCmd::WriteRioCfg, payload, response)) return msg;
        offset += n;
        if (progress) progress(++piece, kImagePieces);
    }
    return std::nullopt;
}

ErrorText ReadHeardRioCfg(ModuleLink& link, std::span<uint8_t, kHeardRackTblSize> dst) {
    return ReadBlock<kZmrHeaderSize + kHeardRackTblSize>(link, ModuleCmd::ReadHeardRioCfg, {}, dst);
}

ErrorText ReadGlobalDiag(ModuleLink& link, std::span<uint8_t, kGlobalDiagBytes> dst) {
    return ReadBlock<kZmrHeaderSize + kGlobalDiagBytes>(link, ModuleCmd::ReadGlobalDiag, {}, dst);
}

ErrorText ReadModuleDiag(ModuleLink& link, uint16_t btModIdx, std::span<uint8_t, kBtDiagBytes> dst) {
    std::array<uint8_t, 2> payload{};
    PutLe16(payload, 0, btModIdx);
    return ReadBlock<kZmrHeaderSize + kBtDiagBytes>(link, ModuleCmd::ReadModuleDiag, payload, dst);
}

// cppcheck-suppress constParameter ; ReadBlock talks over the link, which takes it non-const
ErrorText ReadBtData(ModuleLink& link, uint16_t start, uint16_t count, std::span<uint8_t> dst,
                     uint16_t area) {
    // The caller's promise; a larger count would overrun the 140-byte response and dst.
    if (count > kBtDataMaxWords || dst.size() < size_t{count} * 2)
        return Format("ReadBtData: Word Count Invalid (%u)", unsigned{count});
    // The arguments go out as start, count, area, two bytes each.
    std::array<uint8_t, 6> payload{};
    PutLe16(payload, 0, start);
    PutLe16(payload, 2, count);
    PutLe16(payload, 4, area);
    // The buffer is sized for 64 words whatever count is, while dst is cut to the words requested:
    // a count of 10 copies 20 bytes and leaves the rest of dst alone.
    return ReadBlock<kZmrHeaderSize + size_t{2} * kBtDataMaxWords>(link, ModuleCmd::ReadBtData, payload,
                                                                   dst.first(size_t{count} * 2));
}

}  // namespace velt
