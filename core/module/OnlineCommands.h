#pragma once

#include <optional>
#include <string>

#include "module/MonitorLauncher.h"
#include "module/OnlineContext.h"
#include "platform/DetachedProcess.h"

namespace velt {

// Communication > "Select VELT IP Address": the CVeltIP dialog, then the module at the new address is
// identified and the connection closed.
void SelectModuleIp(OnlineContext& c);

// Configure > "&Download Configuration": identifies the module and writes the configuration to it.
// True when the module took the whole configuration.
bool DownloadConfig(OnlineContext& c);

// The write itself, on an identified module: refuses unmapped entries, then StartEdits,
// ClearRioConfig, WriteRioCfg and EndRioEdits; the first failure is shown under its step's caption and
// ends it. Leaves the connection open.
bool WriteToModule(OnlineContext& c);

// Configure > "&Upload Configuration": replaces the configuration by the module's. True when the
// configuration was taken (an Abort at the template check empties it and gives false).
bool UploadConfig(OnlineContext& c);

// Configure > "Compare with Module": identifies the module and reads its configuration into a
// second model, checked as an upload checks it (image, templates); the document's model is not
// touched. A failure is shown as the upload shows it and leaves into empty. Closes the connection.
// The differences then follow from DiffConfigs(c.Model, into).
bool ReadModuleConfig(OnlineContext& c, RioModel& into);

// Configure > "&AutoConfigure": a new configuration built from what the module hears, mapped, and
// written to the module. True when every step succeeded.
bool AutoConfigure(OnlineContext& c);

// Starts a monitor program from ProgramDir for the module at VeltIp, after identifying the module and
// freeing it for the monitor's own connection. A program that does not start is not reported to the
// user; the caller gets the started program's process id, or nothing when none was started.
std::optional<ProcessId> LaunchMonitor(OnlineContext& c, const std::string& program,
                                       const std::optional<std::string>& mode);

// The five monitor commands; the BT module monitor acts on the model's SelItem. Returns as LaunchMonitor.
std::optional<ProcessId> RunMonitorCommand(OnlineContext& c, MonitorCommand command);

}  // namespace velt
