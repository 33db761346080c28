/*
 * Unpacks one BT reading into a fixed record and 64 words, with zeros for whatever a short reading
 * lacks.
 */
#include "BtSnapshot.h"

#include <algorithm>

#include "model/RioCfg.h"
#include "platform/Format.h"
#include "platform/LittleEndian.h"

namespace velt::mon {
namespace {

constexpr size_t kBtwTimeOffset = 10;
constexpr size_t kBtrTimeOffset = 18;

}  // namespace

BtSnapshot::BtSnapshot(std::span<const uint8_t> bytes) {
    std::copy_n(bytes.begin(), std::min(bytes.size(), diag_.size()), diag_.begin());
    // The words follow the 20-byte record, so word 1 is at bytes 22 and 23, low byte first.
    for (size_t i = 0; i < words_.size(); ++i) words_[i] = GetLe16(bytes, kBtDiagBytes + 2 * i).value_or(0);
}

uint16_t BtSnapshot::BtwUpdateMs() const {
    return GetLe16(diag_, kBtwTimeOffset).value_or(0);
}

uint16_t BtSnapshot::BtrUpdateMs() const {
    return GetLe16(diag_, kBtrTimeOffset).value_or(0);
}

std::vector<int> BtSnapshot::ChangedWords(const BtSnapshot& previous) const {
    std::vector<int> changed;
    for (int i = 0; i < kBtwWords; ++i)
        if (Word(i) != previous.Word(i)) changed.push_back(i);
    return changed;
}

std::string BtModuleText(uint16_t btModIdx) {
    // Index 0x0035 is 53 = 3 * 16 + 2 * 2 + 1, hence rack 03, group 2, slot 1.
    const int idx = btModIdx;
    return Format("%04x (rack %02o, group %d, slot %d)", unsigned{btModIdx},
                  static_cast<unsigned>(BtRack(idx)), BtGroup(idx), BtSlot(idx));
}

}  // namespace velt::mon
