/*
 * Turns a seed and a connection number into one repeatable fault. RandomFault hashes the two and
 * picks kind, command and length from different bits of the result; FaultsFor then translates the
 * pick into the SimFaults fields. No generator state is kept, so connections can be asked about in
 * any order.
 */
#include "RandomFaults.h"

#include <array>

namespace velt::sim {
namespace {

// SplitMix64: the same numbers on every platform and standard library.
uint64_t Mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

constexpr std::array<ModuleCmd, 6> kFaultedCommands = {ModuleCmd::Identify,       ModuleCmd::StartEdits,
                                                       ModuleCmd::ClearRioConfig, ModuleCmd::WriteRioCfg,
                                                       ModuleCmd::EndRioEdits,    ModuleCmd::ReadRioCfg};

}  // namespace

ConnectionFault RandomFault(uint64_t seed, unsigned connection) {
    // Hashing the connection first keeps seed and number apart: with a plain xor, seed 0 with
    // connection 1 would equal seed 1 with connection 0.
    const uint64_t r = Mix(seed ^ Mix(connection));
    ConnectionFault fault;
    if (r % 2 == 0) return fault;
    // Adding 1 skips None: a remainder of 4 gives 5, WrongLen. This relies on None being first in
    // FaultKind and on kFaultKinds matching the enum.
    fault.Kind = static_cast<FaultKind>(1 + (r >> 1) % (kFaultKinds - 1));
    fault.Cmd = static_cast<uint16_t>(kFaultedCommands[(r >> 8) % kFaultedCommands.size()]);
    // Only ReadRioCfg looks at BadCheckSum, so the drawn command is replaced to name the one
    // really hit.
    if (fault.Kind == FaultKind::BadCheckSum) fault.Cmd = static_cast<uint16_t>(ModuleCmd::ReadRioCfg);
    // Below the header, or the header alone.
    if (fault.Kind == FaultKind::WrongLen) fault.Len = (r >> 16) % 2 == 0 ? 8 : 12;
    return fault;
}

SimFaults FaultsFor(const ConnectionFault& fault) {
    SimFaults f;
    f.SplitDelayMs = kRandomSplitDelayMs;
    switch (fault.Kind) {
        case FaultKind::None:
            break;
        case FaultKind::Close:
            f.CloseOn.insert(fault.Cmd);
            break;
        case FaultKind::Reset:
            f.ResetOn.insert(fault.Cmd);
            break;
        case FaultKind::Split:
            f.SplitFor.insert(fault.Cmd);
            break;
        case FaultKind::NoAnswer:
            f.NoAnswerFor.insert(fault.Cmd);
            break;
        case FaultKind::WrongLen:
            f.LenFor[fault.Cmd] = fault.Len;
            break;
        case FaultKind::BadCheckSum:
            // A flag without a command, so fault.Cmd is not used here.
            f.BadCheckSum = true;
            break;
    }
    return f;
}

const char* FaultKindName(FaultKind kind) {
    switch (kind) {
        case FaultKind::None:
            return "none";
        case FaultKind::Close:
            return "close";
        case FaultKind::Reset:
            return "reset";
        case FaultKind::Split:
            return "split";
        case FaultKind::NoAnswer:
            return "no answer";
        case FaultKind::WrongLen:
            return "wrong length";
        case FaultKind::BadCheckSum:
            return "bad check sum";
    }
    return "?";
}

}  // namespace velt::sim
