#include <QApplication>
#include <QDir>
#include <iostream>

#include "CMainFrame.h"
#include "CMyVeltAbRioCfgAdptApp.h"
#include "QtPlatformStart.h"
#include "desktop/DesktopUsage.h"
#include "platform/Console.h"

int main(int argc, char* argv[]) {
    // Before Qt starts: the usage text needs no display, and its manual page is made from it at build time.
    if (velt::DesktopAsksForUsage(velt::CommandLineArguments(argc, argv))) {
        std::cout << velt::DesktopUsageText();
        return 0;
    }
    velt::ChooseQtPlatform();
    QApplication qtApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VeltAbRioCfgAdpt"));
    // ProgramDir in the system's form: the default export names built on it are shown and stored.
    CMyVeltAbRioCfgAdptApp app(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()),
                               std::make_unique<AppSettings>());
    if (!app.InitInstance()) return 1;
    app.OpenCommandLine(QCoreApplication::arguments());
    const int rc = QApplication::exec();
    app.ExitInstance();
    return rc;
}
