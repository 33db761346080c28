#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velt {

// The monitor programs, started from ProgramDir under the system's file name for a program
// (ProgramFileName: "VeltDiagMonAdpt.exe" on Windows).
inline constexpr const char* kDiscMonProgram = "VeltDiscMonAdpt";
inline constexpr const char* kDiagMonProgram = "VeltDiagMonAdpt";
inline constexpr const char* kBtMonProgram = "VeltBtMonAdpt";

// The five monitor commands.
enum class MonitorCommand {
    DiscreteMonitoredOutputs,  // VeltDiscMonAdpt MONOUT
    DiscreteMonitoredInputs,   // VeltDiscMonAdpt MONINP
    DiscreteActiveInputs,      // VeltDiscMonAdpt ACTINP
    DiagnosticCounters,        // VeltDiagMonAdpt, address only
    BtModule,                  // VeltBtMonAdpt, the selected BT module's index as four hex digits
};

// Which program a command starts (its file name) and its mode argument; selItem is the tree item the
// command acts on (for a BT module, its index in the low 12 bits).
struct MonitorStart {
    std::string Program;
    std::optional<std::string> Mode;
};
MonitorStart MonitorFor(MonitorCommand command, uint32_t selItem);

// The argument vector of a monitor: its file name, the address text, then the mode when there is one.
std::vector<std::string> MonitorArguments(const std::string& program, uint32_t veltIp,
                                          const std::optional<std::string>& mode);

}  // namespace velt
