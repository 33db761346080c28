#include "module/OnlineCommands.h"
#include "platform/DetachedProcess.h"
#include "platform/PathNames.h"

namespace velt {

std::optional<ProcessId> LaunchMonitor(OnlineContext& c, const std::string& program,
                                       const std::optional<std::string>& mode) {
    if (!CheckModule(c)) return std::nullopt;
    // The module takes the monitor's own connection.
    c.Link.Disconnect();
    // By its full path and with an argument vector: no search of PATH and no shell. A missing
    // program is silent.
    return StartDetached(PathInFolder(c.Settings.ProgramDir, program),
                         MonitorArguments(program, c.Settings.VeltIp, mode), c.Settings.ProgramDir);
}

std::optional<ProcessId> RunMonitorCommand(OnlineContext& c, MonitorCommand command) {
    const MonitorStart start = MonitorFor(command, c.Model.SelItem);
    return LaunchMonitor(c, start.Program, start.Mode);
}

}  // namespace velt
