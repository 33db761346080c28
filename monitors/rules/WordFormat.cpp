#include "WordFormat.h"

#include "platform/Format.h"

namespace velt::mon {

std::string DecimalText(uint16_t word) {
    return Format("%u", unsigned{word});
}

std::string HexText(uint16_t word) {
    return Format("0x%04X", unsigned{word});
}

std::string BinaryText(uint16_t word) {
    std::string text;
    text.reserve(19);
    for (int bit = 15; bit >= 0; --bit) {
        text += ((static_cast<unsigned>(word) >> bit) & 1u) != 0 ? '1' : '0';
        if (bit % 4 == 0 && bit != 0) text += ' ';
    }
    return text;
}

std::string DeltaText(uint16_t previous, uint16_t current) {
    // The shorter way round the 16-bit circle: a counter that wrapped from 65535 to 2 went up by 3.
    const auto up = static_cast<uint16_t>(current - previous);
    if (up == 0) return "";
    if (up < 0x8000) return Format("+%u", unsigned{up});
    return Format("-%u", 0x10000u - up);
}

}  // namespace velt::mon
