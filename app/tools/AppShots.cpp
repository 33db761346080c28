// Draws the program's windows offscreen, as a new user would see them, and saves them as PNG files:
//   velt-app-shots OUTDIR [CONFIG]
// CONFIG, when given, is opened first (the large example makes a good picture).
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

#include "CIoView.h"
#include "CMainFrame.h"
#include "CMyVeltAbRioCfgAdptApp.h"
#include "CMyVeltAbRioCfgAdptDoc.h"
#include "QtText.h"

namespace {

bool Save(const QPixmap& picture, const QString& dir, const QString& name) {
    const QString path = QDir(dir).filePath(name);
    if (!picture.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// Expands the first racks and partial racks, so that the picture shows every kind of item.
void ExpandSome(CIoView& view) {
    QTreeWidgetItem* root = view.topLevelItem(0);
    for (int r = 0; r < root->childCount() && r < 2; ++r) {
        QTreeWidgetItem* rack = root->child(r);
        rack->setExpanded(true);
        for (int p = 0; p < rack->childCount() && p < 2; ++p) rack->child(p)->setExpanded(true);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: velt-app-shots OUTDIR [CONFIG]\n");
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(outDir);
    QTemporaryDir settingsDir;
    // The program's own folder (one up), so that its Templates folder is found.
    const QString programDir =
        QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).canonicalPath();
    CMyVeltAbRioCfgAdptApp app(
        programDir, std::make_unique<AppSettings>(settingsDir.filePath(QStringLiteral("shots.conf"))));
    app.InitInstance(false);
    CMainFrame& frame = *app.MainFrame();
    frame.setGeometry(20, 20, 900, 640);
    if (argc > 2) {
        const std::string config = argv[2];
        if (!app.Document()->State().OpenFile(config)) {
            std::fprintf(stderr, "cannot open %s\n", argv[2]);
            return 1;
        }
        ExpandSome(frame.View());
    }
    frame.show();
    QApplication::processEvents();
    bool ok = Save(frame.grab(), outDir, QStringLiteral("main-window.png"));
    return ok ? 0 : 1;
}
