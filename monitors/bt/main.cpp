/*
 * Starts the BT monitor by giving the common start-up code its window factory.
 */
#include "BtMonitorWindow.h"
#include "MonitorMain.h"

int main(int argc, char** argv) {
    using namespace velt::mon;
    return RunMonitor(MonitorKind::Bt, argc, argv,
                      [](const MonitorArgs& args) { return std::make_unique<BtMonitorWindow>(args); });
}
