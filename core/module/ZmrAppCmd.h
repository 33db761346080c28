#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/LittleEndian.h"

namespace velt {

// The 12-byte header that starts every message to and from the module, each field a little-endian
// unsigned 16-bit integer. Len counts the whole message, header included.
struct ZMR_APP_CMD {
    uint16_t Len = 0;
    uint16_t Reserved = 0;
    uint16_t Magic = 0;
    uint16_t Cmd = 0;
    uint16_t Seq = 0;
    uint16_t Status = 0;
};

inline constexpr size_t kZmrHeaderSize = 12;
inline constexpr uint16_t kZmrMagic = 0xAA89;
inline constexpr uint16_t kDefaultModulePort = 42889;

// Offsets of the header fields.
inline constexpr size_t kZmrLenOffset = 0;
inline constexpr size_t kZmrReservedOffset = 2;
inline constexpr size_t kZmrMagicOffset = 4;
inline constexpr size_t kZmrCmdOffset = 6;
inline constexpr size_t kZmrSeqOffset = 8;
inline constexpr size_t kZmrStatusOffset = 10;

// Command codes understood by the module.
enum class ModuleCmd : uint16_t {
    Identify = 257,
    ReadHeardRioCfg = 290,
    StartEdits = 291,
    ClearRioConfig = 292,
    EndRioEdits = 293,
    ReadRioCfg = 294,
    WriteRioCfg = 295,
    ReadBtData = 298,
    ReadGlobalDiag = 300,
    ReadModuleDiag = 303,
};

// Response status codes the module reports.
inline constexpr uint16_t kStatusBadCommand = 0x0100;
inline constexpr uint16_t kStatusBadArgument = 0x0200;
inline constexpr uint16_t kStatusNotInRun = 0x0300;
inline constexpr uint16_t kStatusNotInProg = 0x0400;
inline constexpr uint16_t kStatusBusy = 0x0500;
inline constexpr uint16_t kStatusFailed = 0x0600;

// Reads a header; nothing when fewer than 12 bytes are there.
inline std::optional<ZMR_APP_CMD> DecodeHeader(std::span<const uint8_t> bytes) {
    if (bytes.size() < kZmrHeaderSize) return std::nullopt;
    ZMR_APP_CMD h;
    h.Len = *GetLe16(bytes, kZmrLenOffset);
    h.Reserved = *GetLe16(bytes, kZmrReservedOffset);
    h.Magic = *GetLe16(bytes, kZmrMagicOffset);
    h.Cmd = *GetLe16(bytes, kZmrCmdOffset);
    h.Seq = *GetLe16(bytes, kZmrSeqOffset);
    h.Status = *GetLe16(bytes, kZmrStatusOffset);
    return h;
}

// Writes a header; false when the buffer is shorter than 12 bytes.
inline bool EncodeHeader(std::span<uint8_t> bytes, const ZMR_APP_CMD& h) {
    if (bytes.size() < kZmrHeaderSize) return false;
    PutLe16(bytes, kZmrLenOffset, h.Len);
    PutLe16(bytes, kZmrReservedOffset, h.Reserved);
    PutLe16(bytes, kZmrMagicOffset, h.Magic);
    PutLe16(bytes, kZmrCmdOffset, h.Cmd);
    PutLe16(bytes, kZmrSeqOffset, h.Seq);
    PutLe16(bytes, kZmrStatusOffset, h.Status);
    return true;
}

}  // namespace velt
