#include <QApplication>

#include "CMainFrame.h"
#include "CMyVeltAbRioCfgAdptApp.h"

int main(int argc, char* argv[]) {
    QApplication qtApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VeltAbRioCfgAdpt"));
    CMyVeltAbRioCfgAdptApp app(QCoreApplication::applicationDirPath(), std::make_unique<AppSettings>());
    if (!app.InitInstance()) return 1;
    app.OpenCommandLine(QCoreApplication::arguments());
    const int rc = QApplication::exec();
    app.ExitInstance();
    return rc;
}
