#include "module/MonitorLauncher.h"

#include "module/Ipv4Address.h"
#include "platform/Format.h"

namespace velt {

MonitorStart MonitorFor(MonitorCommand command, uint32_t selItem) {
    switch (command) {
        case MonitorCommand::DiscreteMonitoredOutputs:
            return {kDiscMonProgram, "MONOUT"};
        case MonitorCommand::DiscreteMonitoredInputs:
            return {kDiscMonProgram, "MONINP"};
        case MonitorCommand::DiscreteActiveInputs:
            return {kDiscMonProgram, "ACTINP"};
        case MonitorCommand::DiagnosticCounters:
            return {kDiagMonProgram, std::nullopt};
        case MonitorCommand::BtModule:
            return {kBtMonProgram, Format("%04x", selItem & 0xFFFu)};
    }
    return {kDiagMonProgram, std::nullopt};
}

std::vector<std::string> MonitorArguments(const char* program, uint32_t veltIp,
                                          const std::optional<std::string>& mode) {
    std::vector<std::string> args{program, FormatIpv4(veltIp)};
    if (mode) args.push_back(*mode);
    return args;
}

}  // namespace velt
