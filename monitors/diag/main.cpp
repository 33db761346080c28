/*
 * Starts the diagnostics monitor by giving RunMonitor its kind and a window factory.
 */
#include "DiagMonitorWindow.h"
#include "MonitorMain.h"

int main(int argc, char** argv) {
    using namespace velt::mon;
    return RunMonitor(MonitorKind::Diag, argc, argv,
                      [](const MonitorArgs& args) { return std::make_unique<DiagMonitorWindow>(args); });
}
