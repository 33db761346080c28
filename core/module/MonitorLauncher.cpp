#include "module/MonitorLauncher.h"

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

std::string DottedAddress(uint32_t ip) {
    return Format("%u.%u.%u.%u", (ip >> 24) & 0xFFu, (ip >> 16) & 0xFFu, (ip >> 8) & 0xFFu, ip & 0xFFu);
}

std::vector<std::string> MonitorArguments(const char* program, uint32_t veltIp,
                                          const std::optional<std::string>& mode) {
    std::vector<std::string> args{program, DottedAddress(veltIp)};
    if (mode) args.push_back(*mode);
    return args;
}

}  // namespace velt
