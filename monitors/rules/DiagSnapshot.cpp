/*
 * Decodes the global diagnostics from its own copy of the bytes, so a snapshot outlives the buffer
 * it was made from. Values are worked out at each call, and bytes that a short input lacks read as
 * zero. The free functions turn the decoded values into the window's texts.
 */
#include "DiagSnapshot.h"

#include <algorithm>

#include "model/RioModel.h"
#include "platform/Format.h"
#include "platform/LittleEndian.h"

namespace velt::mon {
DiagSnapshot::DiagSnapshot(std::span<const uint8_t> bytes) {
    std::copy_n(bytes.begin(), std::min(bytes.size(), bytes_.size()), bytes_.begin());
}

uint16_t DiagSnapshot::CounterWord(int i) const {
    return GetLe16(bytes_, 2 * static_cast<size_t>(i)).value_or(0);
}

uint16_t DiagSnapshot::FirstMask(int rack) const {
    // Each rack takes 4 bytes, two masks side by side: rack 3 has its first mask at 12 bytes into
    // the heard masks and its second at 14.
    return GetLe16(bytes_, kGlobalDiagHeardMasks + 4 * static_cast<size_t>(rack)).value_or(0);
}

uint16_t DiagSnapshot::SecondMask(int rack) const {
    return GetLe16(bytes_, kGlobalDiagHeardMasks + 4 * static_cast<size_t>(rack) + 2).value_or(0);
}

HeardMark DiagSnapshot::Heard(int rack, int position) const {
    // Position 5 (group 2, slot 1) is bit 5, 0x0020. Positions must stay within 0-15, the width of
    // a mask.
    const auto bit = static_cast<uint16_t>(1u << position);
    const bool first = (FirstMask(rack) & bit) != 0;
    const bool second = (SecondMask(rack) & bit) != 0;
    if (first && second) return HeardMark::Both;
    if (first) return HeardMark::First;
    return second ? HeardMark::Second : HeardMark::None;
}

std::vector<int> DiagSnapshot::ChangedCounters(const DiagSnapshot& previous) const {
    std::vector<int> changed;
    for (int i = 0; i < kCounterWords; ++i)
        if (CounterWord(i) != previous.CounterWord(i)) changed.push_back(i);
    return changed;
}

std::string BaudText(uint8_t index) {
    static constexpr const char* kTexts[] = {"57.6 kbaud", "115.2 kbaud", "230.4 kbaud"};
    if (index < std::size(kTexts)) return kTexts[index];
    return Format("unknown (%u)", unsigned{index});
}

const char* HeardMarkText(HeardMark mark) {
    switch (mark) {
        case HeardMark::First:
            return "1";
        case HeardMark::Second:
            return "2";
        case HeardMark::Both:
            return "1+2";
        case HeardMark::None:
            break;
    }
    return "";
}

std::string RackText(int rack) {
    // Octal, so rack 8 reads "10" and rack 62 reads "76".
    return Format("%02o", static_cast<unsigned>(rack));
}

std::string PositionText(int position) {
    return Format("%d/%d", position / 2, position % 2);
}

}  // namespace velt::mon
