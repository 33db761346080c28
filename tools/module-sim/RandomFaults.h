#pragma once

#include <cstdint>
#include <string>

#include "ModuleSim.h"

namespace velt::sim {

// The transport faults the simulator can draw at random for each connection.
enum class FaultKind { None, Close, Reset, Split, NoAnswer, WrongLen, BadCheckSum };
inline constexpr int kFaultKinds = 7;

// The fault of one connection: its kind, the command it hits (every time that command comes on the
// connection) and, for WrongLen, the Len announced.
struct ConnectionFault {
    FaultKind Kind = FaultKind::None;
    uint16_t Cmd = 0;
    uint16_t Len = 0;
};

// How long a Split answer pauses between its halves.
inline constexpr int kRandomSplitDelayMs = 2;

// The fault of connection number connection (counted from 0) under seed: half of the connections have
// none; the others one of the six kinds on one of the commands a download, upload or identification
// sends. The same seed gives the same sequence, so a client can tell what each connection will do.
ConnectionFault RandomFault(uint64_t seed, unsigned connection);
// The simulator's faults that play fault.
SimFaults FaultsFor(const ConnectionFault& fault);
const char* FaultKindName(FaultKind kind);

}  // namespace velt::sim
