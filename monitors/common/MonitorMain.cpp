/*
 * Turns the command line into a running Qt window, or into an exit code when there is nothing to
 * show.
 */
#include "MonitorMain.h"

#include <QApplication>
#include <QWidget>
#include <iostream>
#include <string>
#include <vector>

#include "QtPlatformStart.h"

namespace velt::mon {

int RunMonitor(MonitorKind kind, int argc, char** argv,
               const std::function<std::unique_ptr<QWidget>(const MonitorArgs&)>& makeWindow) {
    MonitorArgs args;
    // Leaves out the program name; with argc 0 the list is simply empty.
    const std::vector<std::string> list(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (auto msg = ParseMonitorArgs(kind, list, args)) {
        std::cerr << MonitorProgram(kind) << ": " << *msg << "\n\n" << MonitorUsage(kind);
        return 2;
    }
    if (args.Help) {
        std::cout << MonitorUsage(kind);
        return 0;
    }
    // This has to come before QApplication, which loads its platform plugin while it is
    // constructed.
    ChooseQtPlatform();
    QApplication app(argc, argv);
    // Declared after app, so the window is destroyed before it, as Qt requires of widgets.
    const std::unique_ptr<QWidget> window = makeWindow(args);
    window->show();
    return QApplication::exec();
}

}  // namespace velt::mon
