#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "module/ModuleCommands.h"

namespace velt::mon {

// The bytes before the heard masks, shown as raw little-endian words at even offsets 0-58. Byte 0 is
// the detected baud; the others are the module's counters, whose meaning this tool does not know.
inline constexpr size_t kCounterBytes = 60;
inline constexpr int kCounterWords = static_cast<int>(kCounterBytes / 2);
inline constexpr int kPositionsPerRack = 16;  // I/O group * 2 + slot

// Which of the two heard masks name a BT module position.
enum class HeardMark { None, First, Second, Both };

// One read of the module's global diagnostics (ReadGlobalDiag).
class DiagSnapshot {
  public:
    DiagSnapshot() = default;
    explicit DiagSnapshot(std::span<const uint8_t> bytes);

    [[nodiscard]] uint8_t BaudIndex() const { return bytes_[0]; }
    // Word i (0-29) of the counter area: bytes 2i and 2i+1.
    [[nodiscard]] uint16_t CounterWord(int i) const;
    [[nodiscard]] uint16_t FirstMask(int rack) const;
    [[nodiscard]] uint16_t SecondMask(int rack) const;
    [[nodiscard]] HeardMark Heard(int rack, int position) const;

    // The counter words that differ from previous, by index.
    [[nodiscard]] std::vector<int> ChangedCounters(const DiagSnapshot& previous) const;

  private:
    std::array<uint8_t, kGlobalDiagBytes> bytes_{};
};

// "57.6 kbaud", "115.2 kbaud", "230.4 kbaud", or the index itself for anything else.
std::string BaudText(uint8_t index);
// "1", "2", "1+2" or "".
const char* HeardMarkText(HeardMark mark);
// A rack as two octal digits, "00"-"76".
std::string RackText(int rack);
// A position of a rack as "group/slot", "0/0"-"7/1".
std::string PositionText(int position);

}  // namespace velt::mon
