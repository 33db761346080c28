#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace velt {

// Little-endian loads and stores that check the bounds: a read past the end yields nothing and a
// write past the end returns false, so no frame or image can make the caller touch foreign memory.

inline std::optional<uint16_t> GetLe16(std::span<const uint8_t> bytes, size_t offset) {
    if (offset > bytes.size() || bytes.size() - offset < 2) return std::nullopt;
    return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

inline std::optional<uint32_t> GetLe32(std::span<const uint8_t> bytes, size_t offset) {
    if (offset > bytes.size() || bytes.size() - offset < 4) return std::nullopt;
    return static_cast<uint32_t>(bytes[offset]) | (static_cast<uint32_t>(bytes[offset + 1]) << 8) |
           (static_cast<uint32_t>(bytes[offset + 2]) << 16) |
           (static_cast<uint32_t>(bytes[offset + 3]) << 24);
}

inline bool PutLe16(std::span<uint8_t> bytes, size_t offset, uint16_t value) {
    if (offset > bytes.size() || bytes.size() - offset < 2) return false;
    bytes[offset] = static_cast<uint8_t>(value & 0xFF);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
    return true;
}

inline bool PutLe32(std::span<uint8_t> bytes, size_t offset, uint32_t value) {
    if (offset > bytes.size() || bytes.size() - offset < 4) return false;
    for (size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>((value >> (8 * i)) & 0xFF);
    return true;
}

// Sum of the block's little-endian 32-bit words (length / 4 of them, the remainder ignored),
// wrapping at 2^32.
inline uint32_t WordSum(std::span<const uint8_t> bytes) {
    uint32_t sum = 0;
    for (size_t off = 0; off + 4 <= bytes.size(); off += 4) sum += *GetLe32(bytes, off);
    return sum;
}

}  // namespace velt
