#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

namespace velt {

// The layout below is the byte image exchanged with the module, which is little-endian throughout.
static_assert(std::endian::native == std::endian::little, "the configuration image is little-endian");

inline constexpr int kRackCount = 63;       // racks 0-62, shown as 00-76 octal
inline constexpr int kRackQtrCount = 252;   // rack * 4 + quarter
inline constexpr int kBtModCount = 1008;    // rack * 16 + group * 2 + slot
inline constexpr int kBlockCount = 15;      // scheduled blocks 0-14 on each side
inline constexpr int kBlockWords = 248;     // words 0-247 in each block
inline constexpr int kRackMapWords = 10;    // words of each rack map entry
inline constexpr int kMaxBtLen = 64;        // BT read or write length in words
inline constexpr uint8_t kUnmapped = 0xFF;  // block byte of an entry without an address
inline constexpr uint32_t kCheckPatternValue = 0x45AB48BC;
inline constexpr uint32_t kBaudAuto = 3;

// Only 0-3 name a rate (57k, 115k, 230k, Auto). Any other value can only come from the module, which
// under Auto detects the rate by itself: it is taken as Auto, so image, file and tree say the same.
constexpr uint32_t KnownBaud(uint32_t baud) {
    return baud <= kBaudAuto ? baud : kBaudAuto;
}

inline constexpr uint32_t kBtDefined = 0x1;  // BtModRec::Flags: a BT module is configured here
inline constexpr uint32_t kBtActive = 0x2;   // BtModRec::Flags: its I/O group is in an active partial rack

inline constexpr uint32_t kClrActInpOnClxPrg = 0x1;  // RioCfg::CfgFlags bit 0

inline constexpr uint8_t kRackStart = 0x80;    // RackTbl: a partial rack starts at this quarter
inline constexpr uint8_t kRackActive = 0x40;   // RackTbl: the partial rack is active
inline constexpr uint8_t kRackLastQtr = 0x03;  // RackTbl: last quarter of the partial rack

// A scheduled-block address: block 0-14 and starting word 0-247; block 0xFF means unmapped.
struct MapEntry {
    uint8_t Block;
    uint8_t Offset;

    [[nodiscard]] bool IsMapped() const { return Block != kUnmapped; }
};
static_assert(sizeof(MapEntry) == 2);

struct BtModRec {
    std::array<char, 16> Type;  // template name, NUL-terminated, at most 15 characters
    uint8_t BtrLen;
    uint8_t BtwLen;
    std::array<uint8_t, 2> Reserved;
    uint32_t Flags;

    [[nodiscard]] bool IsDefined() const { return (Flags & kBtDefined) != 0; }
};
static_assert(sizeof(BtModRec) == 24);
static_assert(offsetof(BtModRec, Type) == 0);
static_assert(offsetof(BtModRec, BtrLen) == 16);
static_assert(offsetof(BtModRec, BtwLen) == 17);
static_assert(offsetof(BtModRec, Reserved) == 18);
static_assert(offsetof(BtModRec, Flags) == 20);

// The configuration image, byte for byte the block written to and read from the module.
struct RioCfg {
    std::array<BtModRec, kBtModCount> BtModTbl;
    std::array<MapEntry, kBtModCount> BtrMapTbl;
    std::array<MapEntry, kBtModCount> BtwMapTbl;
    std::array<MapEntry, kRackCount> MonInpMapTbl;
    std::array<uint8_t, 2> Reserved1;
    std::array<MapEntry, kRackCount> MonOutMapTbl;
    std::array<uint8_t, 2> Reserved2;
    std::array<MapEntry, kRackCount> ActInpMapTbl;
    std::array<uint8_t, 2> Reserved3;
    std::array<uint8_t, kRackQtrCount> RackTbl;
    uint32_t CfgFlags;
    uint32_t Baud;
    std::array<char, 32> VeltName;
    uint32_t Reserved4;
    uint32_t CheckPattern;
    uint32_t CheckSum;
};

inline constexpr size_t kRioCfgSize = 28912;
inline constexpr size_t kRioCfgWords = kRioCfgSize / 4;

static_assert(sizeof(RioCfg) == kRioCfgSize);
static_assert(offsetof(RioCfg, BtModTbl) == 0);
static_assert(offsetof(RioCfg, BtrMapTbl) == 24192);
static_assert(offsetof(RioCfg, BtwMapTbl) == 26208);
static_assert(offsetof(RioCfg, MonInpMapTbl) == 28224);
static_assert(offsetof(RioCfg, Reserved1) == 28350);
static_assert(offsetof(RioCfg, MonOutMapTbl) == 28352);
static_assert(offsetof(RioCfg, Reserved2) == 28478);
static_assert(offsetof(RioCfg, ActInpMapTbl) == 28480);
static_assert(offsetof(RioCfg, Reserved3) == 28606);
static_assert(offsetof(RioCfg, RackTbl) == 28608);
static_assert(offsetof(RioCfg, CfgFlags) == 28860);
static_assert(offsetof(RioCfg, Baud) == 28864);
static_assert(offsetof(RioCfg, VeltName) == 28868);
static_assert(offsetof(RioCfg, Reserved4) == 28900);
static_assert(offsetof(RioCfg, CheckPattern) == 28904);
static_assert(offsetof(RioCfg, CheckSum) == 28908);

// The image as the bytes that go on the wire.
inline std::span<const uint8_t, kRioCfgSize> ImageBytes(const RioCfg& cfg) {
    return std::span<const uint8_t, kRioCfgSize>(reinterpret_cast<const uint8_t*>(&cfg), kRioCfgSize);
}
inline std::span<uint8_t, kRioCfgSize> ImageBytes(RioCfg& cfg) {
    return std::span<uint8_t, kRioCfgSize>(reinterpret_cast<uint8_t*>(&cfg), kRioCfgSize);
}

// Sum of the image's little-endian 32-bit words, wrapping at 2^32.
uint32_t ImageWordSum(const RioCfg& cfg);
// Sets CheckPattern and the CheckSum that makes the word sum 0, as done before the image is sent.
void ApplyCheckSum(RioCfg& cfg);
// True when an image read back carries the check pattern and sums to 0.
bool HasValidCheckSum(const RioCfg& cfg);

// Index helpers shared by every subsystem.
constexpr int BtRack(int btModIdx) {
    return btModIdx / 16;
}
constexpr int BtGroup(int btModIdx) {
    return (btModIdx / 2) % 8;
}
constexpr int BtSlot(int btModIdx) {
    return btModIdx % 2;
}
constexpr int BtModIndex(int rack, int group, int slot) {
    return rack * 16 + group * 2 + slot;
}
// Group bits of quarters q1..q2: bits 2*q1 through 2*q2+1.
constexpr uint8_t QuarterMask(int q1, int q2) {
    return static_cast<uint8_t>(((1u << (2 * q2 + 2)) - 1u) & ~((1u << (2 * q1)) - 1u));
}

}  // namespace velt
