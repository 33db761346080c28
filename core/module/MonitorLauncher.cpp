/*
 * Maps a monitor command to a program file name and optional mode, then builds the argument vector
 * from them; nothing is started here.
 */
#include "module/MonitorLauncher.h"

#include "module/Ipv4Address.h"
#include "platform/Format.h"
#include "platform/PathNames.h"

namespace velt {

MonitorStart MonitorFor(MonitorCommand command, uint32_t selItem) {
    switch (command) {
        case MonitorCommand::DiscreteMonitoredOutputs:
            return {ProgramFileName(kDiscMonProgram), "MONOUT"};
        case MonitorCommand::DiscreteMonitoredInputs:
            return {ProgramFileName(kDiscMonProgram), "MONINP"};
        case MonitorCommand::DiscreteActiveInputs:
            return {ProgramFileName(kDiscMonProgram), "ACTINP"};
        case MonitorCommand::DiagnosticCounters:
            return {ProgramFileName(kDiagMonProgram), std::nullopt};
        case MonitorCommand::BtModule:
            // The mask drops everything above the 12-bit index, so an item of 0x3005 gives "0005"
            // and the first digit is always 0.
            return {ProgramFileName(kBtMonProgram), Format("%04x", selItem & 0xFFFu)};
    }
    // Reached only by a value outside the enumerators, as every case returns.
    return {ProgramFileName(kDiagMonProgram), std::nullopt};
}

std::vector<std::string> MonitorArguments(const std::string& program, uint32_t veltIp,
                                          const std::optional<std::string>& mode) {
    std::vector<std::string> args{program, FormatIpv4(veltIp)};
    if (mode) args.push_back(*mode);
    return args;
}

}  // namespace velt
