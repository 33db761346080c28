// Draws the program's windows offscreen, as a new user would see them, and saves them as PNG files:
//   velt-app-shots OUTDIR [CONFIG]
// CONFIG, when given, is opened first (the large example makes a good picture). Besides the main
// window: the window with each menu of the menu bar open, with the popup of the first rack, the help
// window, the block map dock, the compare window (against a copy of the configuration with its
// mappings cleared and another name) and the print preview of the report. Before those, the window at
// its first-start rectangle as a new user first sees it (empty, then with CONFIG open), after a restart
// with the dock resized, and after a restart from a layout left by a maximised window; the heights of
// the tree and the dock are printed beside them.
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
#include "PictureFile.h"
#include "QtText.h"
#include "compare/ConfigDiff.h"
#include "export/IoReport.h"
#include "help/HelpController.h"
#include "model/ClearAllMaps.h"
#include "model/FieldText.h"
#include "model/ItemTag.h"

namespace {

// Expands the first racks and partial racks, so that the picture shows every kind of item.
void ExpandSome(CIoView& view) {
    QTreeWidgetItem* root = view.topLevelItem(0);
    if (!root) return;
    for (int r = 0; r < root->childCount() && r < 2; ++r) {
        QTreeWidgetItem* rack = root->child(r);
        if (!rack) continue;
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

// The heights the tree and the block map dock share, as a line beside the picture.
void PrintSplit(CMainFrame& frame, const char* when) {
    std::printf("%s: window %dx%d, tree %d px, dock %d px\n", when, frame.width(), frame.height(),
                frame.View().height(), frame.BlockMapDock().isVisible() ? frame.BlockMapDock().height() : 0);
}

// One run of the program on the given settings file, as main() starts it, with the configuration
// (when given) open before the window shows: a picture taken at once then shows the tree's scroll bars.
class Run {
  public:
    Run(const QString& programDir, const QString& settingsFile, const char* config = nullptr)
        : app_(programDir, std::make_unique<AppSettings>(settingsFile)) {
        app_.InitInstance(false);
        if (config) {
            opened_ = app_.Document()->State().OpenFile(config);
            if (!opened_) (void)std::fprintf(stderr, "cannot open %s\n", config);
            ExpandSome(Frame().View());
        }
        Frame().show();
        Settle();
    }
    CMainFrame& Frame() { return *app_.MainFrame(); }
    [[nodiscard]] bool Opened() const { return opened_; }
    // As the user drags the separator between the tree and the dock.
    void ResizeDock(int height) {
        Frame().resizeDocks({&Frame().BlockMapDock()}, {height}, Qt::Vertical);
        Settle();
    }
    // Closing the window and leaving the program: the settings are written.
    void End() {
        Frame().close();
        app_.ExitInstance();
    }
    static void Settle() { QApplication::processEvents(QEventLoop::AllEvents, 100); }

  private:
    CMyVeltAbRioCfgAdptApp app_;
    bool opened_ = true;
};

bool SaveStartLayouts(const QString& programDir, const QString& dir, const char* config) {
    QTemporaryDir settingsDir;
    const auto settings = [&settingsDir](const char* name) {
        return settingsDir.filePath(QLatin1String(name));
    };
    bool ok = true;
    {
        Run first(programDir, settings("empty.conf"));
        PrintSplit(first.Frame(), "first start");
        ok = SavePicture(first.Frame().grab(), dir, QStringLiteral("first-start.png")) && ok;
    }
    {
        Run first(programDir, settings("resized.conf"), config);
        ok = first.Opened() &&
             SavePicture(first.Frame().grab(), dir, QStringLiteral("first-start-plant.png")) && ok;
        first.ResizeDock(190);
        PrintSplit(first.Frame(), "dock resized by the user");
        first.End();
    }
    {
        Run again(programDir, settings("resized.conf"), config);
        PrintSplit(again.Frame(), "restart after the dock was resized");
        ok = again.Opened() &&
             SavePicture(again.Frame().grab(), dir, QStringLiteral("restart-dock-resized.png")) && ok;
    }
    {
        Run large(programDir, settings("maximised.conf"), config);
        large.Frame().showMaximized();
        Run::Settle();
        const int space = large.Frame().View().height() + large.Frame().BlockMapDock().height();
        large.ResizeDock(space - 250);
        PrintSplit(large.Frame(), "maximised with a tall dock");
        ok = SavePicture(large.Frame().grab(), dir, QStringLiteral("maximised-tall-dock.png")) && ok;
        large.End();
    }
    {
        Run again(programDir, settings("maximised.conf"), config);
        PrintSplit(again.Frame(), "restart in the restored rectangle");
        ok = again.Opened() &&
             SavePicture(again.Frame().grab(), dir, QStringLiteral("restart-from-maximised.png")) && ok;
    }
    return ok;
}

bool SaveMenus(CMainFrame& frame, const QString& dir) {
    bool ok = true;
    QMenuBar* bar = frame.menuBar();
    for (QAction* action : bar->actions()) {
        const QString name = action->text().remove(QLatin1Char('&')).toLower();
        const QPoint pos = bar->mapToGlobal(bar->actionGeometry(action).bottomLeft());
        ok = SavePicture(WithPopup(frame, *action->menu(), pos), dir,
                         QStringLiteral("menu-%1.png").arg(name)) &&
             ok;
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
    return SavePicture(WithPopup(frame, *menu, pos), dir, QStringLiteral("popup-rack.png"));
}

bool SaveHelp(CMainFrame& frame, const QString& dir) {
    frame.Help().ShowContents();
    HelpWindow* help = frame.Help().Window();
    help->ShowTopic(QStringLiteral("tree.html"));
    QApplication::processEvents();
    const bool ok = SavePicture(help->grab(), dir, QStringLiteral("help-window.png"));
    help->close();
    return ok;
}

bool SaveBlockMap(CMainFrame& frame, const QString& dir) {
    QDockWidget& dock = frame.BlockMapDock();
    return SavePicture(dock.grab(), dir, QStringLiteral("block-map.png")) &&
           SavePicture(frame.BlockMap().grab(), dir, QStringLiteral("block-map-whole.png"));
}

bool SaveCompare(CMainFrame& frame, const QString& dir) {
    auto module = std::make_unique<velt::RioModel>(frame.Model());
    velt::ClearAllMaps(*module);
    velt::CopyToField(module->Cfg.VeltName, "LINE 4");
    CompareWindow window(velt::DiffConfigs(frame.Model(), *module), &frame);
    window.show();
    QApplication::processEvents();
    return SavePicture(window.grab(), dir, QStringLiteral("compare-window.png"));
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
    const bool ok = SavePicture(preview.grab(), dir, QStringLiteral("report-preview.png"));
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
    return SavePicture(page, dir, QStringLiteral("report-last-page.png")) && ok;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);
    if (argc < 2) {
        (void)std::fprintf(stderr, "usage: velt-app-shots OUTDIR [CONFIG]\n");
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(outDir);
    QTemporaryDir settingsDir;
    // The program's own folder (one up), so that its Templates folder is found.
    const QString programDir =
        QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).canonicalPath();
    bool ok = SaveStartLayouts(programDir, outDir, argc > 2 ? argv[2] : nullptr);
    CMyVeltAbRioCfgAdptApp app(
        programDir, std::make_unique<AppSettings>(settingsDir.filePath(QStringLiteral("shots.conf"))));
    app.InitInstance(false);
    CMainFrame& frame = *app.MainFrame();
    frame.setGeometry(20, 20, 900, 640);
    if (argc > 2) {
        const std::string config = argv[2];
        if (!app.Document()->State().OpenFile(config)) {
            (void)std::fprintf(stderr, "cannot open %s\n", argv[2]);
            return 1;
        }
        ExpandSome(frame.View());
    }
    frame.show();
    QApplication::processEvents();
    ok = SavePicture(frame.grab(), outDir, QStringLiteral("main-window.png")) && ok;
    ok = SaveMenus(frame, outDir) && ok;
    ok = SaveRackPopup(frame, outDir) && ok;
    ok = SaveHelp(frame, outDir) && ok;
    ok = SaveBlockMap(frame, outDir) && ok;
    ok = SaveCompare(frame, outDir) && ok;
    ok = SaveReportPreview(frame, outDir) && ok;
    return ok ? 0 : 1;
}
