#include "module/OnlineCommands.h"
#include "platform/DetachedProcess.h"
#include "platform/PathNames.h"

namespace velt {

void LaunchMonitor(OnlineContext& c, const std::string& program, const std::optional<std::string>& mode) {
    if (!CheckModule(c)) return;
    // The module takes the monitor's own connection.
    c.Link.Disconnect();
    // By its full path and with an argument vector: no search of PATH and no shell. A missing
    // program is silent.
    StartDetached(PathInFolder(c.Settings.ProgramDir, program),
                  MonitorArguments(program, c.Settings.VeltIp, mode), c.Settings.ProgramDir);
}

void RunMonitorCommand(OnlineContext& c, MonitorCommand command) {
    const MonitorStart start = MonitorFor(command, c.Model.SelItem);
    LaunchMonitor(c, start.Program, start.Mode);
}

}  // namespace velt
