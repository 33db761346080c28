// Draws the program's windows offscreen, as a new user would see them, and saves them as PNG files:
//   velt-app-shots OUTDIR [CONFIG]
// CONFIG, when given, is opened first (the large example makes a good picture). Besides the main
// window: the window with each menu of the menu bar open, with the popup of the first rack, the help
// window, the block map dock, the compare window (against a copy of the configuration with its
// mappings cleared and another name) and the print preview of the report.
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <cstdio>

#include "BlockMapView.h"
#include "CIoView.h"
#include "CMainFrame.h"
#include "CMyVeltAbRioCfgAdptApp.h"
#include "CMyVeltAbRioCfgAdptDoc.h"
#include "CompareWindow.h"
#include "QtText.h"
#include "compare/ConfigDiff.h"
#include "export/IoReport.h"
#include "help/HelpController.h"
#include "model/ClearAllMaps.h"
#include "model/FieldText.h"
#include "model/ItemTag.h"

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

// The window with a popup open over it: the popup is a window of its own, so it is drawn onto the
// window's picture where it stands.
QPixmap WithPopup(QWidget& window, QMenu& menu, const QPoint& globalPos) {
    menu.popup(globalPos);
    QApplication::processEvents();
    QPixmap picture = window.grab();
    QPainter painter(&picture);
    painter.drawPixmap(window.mapFromGlobal(menu.pos()), menu.grab());
    painter.end();
    menu.hide();
    return picture;
}

bool SaveMenus(CMainFrame& frame, const QString& dir) {
    bool ok = true;
    QMenuBar* bar = frame.menuBar();
    for (QAction* action : bar->actions()) {
        const QString name = action->text().remove(QLatin1Char('&')).toLower();
        const QPoint pos = bar->mapToGlobal(bar->actionGeometry(action).bottomLeft());
        ok = Save(WithPopup(frame, *action->menu(), pos), dir, QStringLiteral("menu-%1.png").arg(name)) && ok;
    }
    return ok;
}

bool SaveRackPopup(CMainFrame& frame, const QString& dir) {
    QTreeWidgetItem* root = frame.View().topLevelItem(0);
    if (!root || root->childCount() == 0) return true;  // no rack to show
    QTreeWidgetItem* rack = root->child(0);
    frame.View().setCurrentItem(rack);
    rack->setSelected(true);
    frame.Model().SelItem = CIoView::TagOf(rack);
    auto menu = frame.PopupForSelection();
    const QRect rect = frame.View().visualItemRect(rack);
    const QPoint pos = frame.View().viewport()->mapToGlobal(rect.center());
    return Save(WithPopup(frame, *menu, pos), dir, QStringLiteral("popup-rack.png"));
}

bool SaveHelp(CMainFrame& frame, const QString& dir) {
    frame.Help().ShowContents();
    HelpWindow* help = frame.Help().Window();
    help->ShowTopic(QStringLiteral("tree.html"));
    QApplication::processEvents();
    const bool ok = Save(help->grab(), dir, QStringLiteral("help-window.png"));
    help->close();
    return ok;
}

bool SaveBlockMap(CMainFrame& frame, const QString& dir) {
    QDockWidget& dock = frame.BlockMapDock();
    return Save(dock.grab(), dir, QStringLiteral("block-map.png")) &&
           Save(frame.BlockMap().grab(), dir, QStringLiteral("block-map-whole.png"));
}

bool SaveCompare(CMainFrame& frame, const QString& dir) {
    auto module = std::make_unique<velt::RioModel>(frame.Model());
    velt::ClearAllMaps(*module);
    velt::CopyToField(module->Cfg.VeltName, "LINE 4");
    CompareWindow window(velt::DiffConfigs(frame.Model(), *module), &frame);
    window.show();
    QApplication::processEvents();
    return Save(window.grab(), dir, QStringLiteral("compare-window.png"));
}

bool SaveReportPreview(CMainFrame& frame, const QString& dir) {
    const auto report = frame.ReportDocument(
        ToQt(velt::IoReportHtml(frame.Model(), "large-plant.VeltAbRioAdpt", velt::ReportPictures::Images)));
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintPreviewDialog preview(&printer, &frame);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                     [&report](QPrinter* p) { report->print(p); });
    preview.resize(900, 1000);
    preview.show();
    QApplication::processEvents();
    const bool ok = Save(preview.grab(), dir, QStringLiteral("report-preview.png"));
    // The last page at a readable size: the block map pictures close the report.
    QTextDocument& doc = *report;
    doc.setPageSize(QSizeF(794, 1123));
    QPixmap page(794, 1123);
    page.fill(Qt::white);
    QPainter painter(&page);
    const int last = doc.pageCount() - 1;
    painter.translate(0, -1123.0 * last);
    doc.drawContents(&painter, QRectF(0, 1123.0 * last, 794, 1123));
    painter.end();
    return Save(page, dir, QStringLiteral("report-last-page.png")) && ok;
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
    ok = SaveMenus(frame, outDir) && ok;
    ok = SaveRackPopup(frame, outDir) && ok;
    ok = SaveHelp(frame, outDir) && ok;
    ok = SaveBlockMap(frame, outDir) && ok;
    ok = SaveCompare(frame, outDir) && ok;
    ok = SaveReportPreview(frame, outDir) && ok;
    return ok ? 0 : 1;
}
