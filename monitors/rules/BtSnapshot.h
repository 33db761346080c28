#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "module/ModuleCommands.h"

namespace velt::mon {

inline constexpr int kBtwWords = kBtDataMaxWords;  // the BTW words the module holds per BT module
// What the BT monitor reads in one go: the 20-byte diagnostic record, then the 64 BTW words.
inline constexpr size_t kBtReadingBytes = kBtDiagBytes + size_t{2} * kBtDataMaxWords;

// One read of a BT module: its diagnostic record (ReadModuleDiag) and its BTW words (ReadBtData).
class BtSnapshot {
  public:
    BtSnapshot() = default;
    // bytes: the record followed by the words, as the BT monitor's read delivers them.
    explicit BtSnapshot(std::span<const uint8_t> bytes);

    [[nodiscard]] uint8_t BtwMinLen() const { return diag_[0]; }
    [[nodiscard]] uint8_t BtwMaxLen() const { return diag_[1]; }
    [[nodiscard]] uint8_t BtrLen() const { return diag_[2]; }
    [[nodiscard]] uint16_t BtwUpdateMs() const;
    [[nodiscard]] uint16_t BtrUpdateMs() const;
    [[nodiscard]] uint16_t Word(int i) const { return words_[static_cast<size_t>(i)]; }

    // The words that differ from previous, by index.
    [[nodiscard]] std::vector<int> ChangedWords(const BtSnapshot& previous) const;

  private:
    std::array<uint8_t, kBtDiagBytes> diag_{};
    std::array<uint16_t, kBtwWords> words_{};
};

// "0035 (rack 03, group 2, slot 1)".
std::string BtModuleText(uint16_t btModIdx);

}  // namespace velt::mon
