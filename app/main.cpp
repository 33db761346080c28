#include <QApplication>
#include <QDir>

#include "CMainFrame.h"
#include "CMyVeltAbRioCfgAdptApp.h"
#include "QtPlatformStart.h"

int main(int argc, char* argv[]) {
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
