#pragma once

#include <functional>
#include <memory>

#include "MonitorArgs.h"

class QWidget;

namespace velt::mon {

// The common start of both monitors: the command line is checked before any window opens (usage on
// stderr and exit code 2 when it is wrong), then the window that makeWindow builds is shown.
int RunMonitor(MonitorKind kind, int argc, char** argv,
               const std::function<std::unique_ptr<QWidget>(const MonitorArgs&)>& makeWindow);

}  // namespace velt::mon
