#pragma once

#include <cstdint>
#include <string>

namespace velt::mon {

// A 16-bit word in the three forms the monitors show.
std::string DecimalText(uint16_t word);  // "4660"
std::string HexText(uint16_t word);      // "0x1234"
std::string BinaryText(uint16_t word);   // "0001 0010 0011 0100", most significant bit first
// A change between two reads of a counter, modulo 2^16 as a counter wraps: "+3", "+65535" never shows
// for a step back; a counter that went back by n shows "-n".
std::string DeltaText(uint16_t previous, uint16_t current);

}  // namespace velt::mon
