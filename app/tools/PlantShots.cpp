// Draws the Plant window as a new user sees it and saves the pictures as PNG files:
//   velt-plant-shots OUTDIR INVENTORY
// The modules of INVENTORY must be playing (velt-module-sim --plant INVENTORY). The inventory and its
// files are copied to a folder of their own first, so that the backups made here land there. Pictures:
// the window after Check All, the module menu of the changed module, its history after a restore and a
// second backup, and the comparison of its two newest versions.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <cstdio>

#include "CompareWindow.h"
#include "PictureFile.h"
#include "QtPlatformStart.h"
#include "QtText.h"
#include "host/Host.h"
#include "plant/HistoryDialog.h"
#include "plant/PlantTableModel.h"
#include "plant/PlantWindow.h"
#include "plant/ScheduleView.h"
#include "platform/PathNames.h"

namespace {

// Says yes to every question and shows nothing: the restore's question and its result.
class YesHost : public velt::Host {
  public:
    velt::MsgAnswer Ask(const std::string& /*text*/, const std::string& /*caption*/, velt::MsgButtons buttons,
                        velt::MsgIcon /*icon*/) override {
        return buttons == velt::MsgButtons::Ok ? velt::MsgAnswer::Ok : velt::MsgAnswer::Yes;
    }
    bool RunDialog(velt::DialogState& /*dialog*/) override { return false; }
    std::optional<std::string> ChooseOpenFile(const velt::FileChooser& /*chooser*/) override { return {}; }
    std::optional<std::string> ChooseSaveFile(const velt::FileChooser& /*chooser*/) override { return {}; }
};

bool WaitForTheRun(PlantWindow& window) {
    const bool ended = QTest::qWaitFor([&] { return !window.Running(); }, 60000);
    QApplication::processEvents();
    return ended;
}

// The row of the first module whose state is the word.
std::optional<size_t> RowWith(const PlantWindow& window, const char* word) {
    for (size_t i = 0; i < window.Table().Size(); ++i)
        if (window.Table().Row(i).Word == word) return i;
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    // Drawn as the Plant window draws for its users: under Wine with the font engine it gets there.
    velt::ChooseQtPlatform();
    QApplication app(argc, argv);
    if (argc < 3) {
        (void)std::fprintf(stderr, "usage: velt-plant-shots OUTDIR INVENTORY\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    const QFileInfo inventory(QString::fromLocal8Bit(argv[2]));
    QTemporaryDir work;
    for (const QFileInfo& f : inventory.absoluteDir().entryInfoList(QDir::Files))
        QFile::copy(f.absoluteFilePath(), QDir(work.path()).filePath(f.fileName()));

    velt::InventoryPlace place;
    place.Path = FromQt(QDir::toNativeSeparators(QDir(work.path()).filePath(inventory.fileName())));
    const QString templates = QDir(QStringLiteral(VELT_SOURCE_DIR)).filePath(QStringLiteral("Templates"));
    PlantWindow* window = OpenPlantWindow(place, QDir::toNativeSeparators(templates));
    if (!window) return 1;
    YesHost host;
    window->SetHost(host);
    window->resize(window->width(), 380);
    bool ok = SavePicture(window->grab(), out, QStringLiteral("plant-window-opened.png"));
    window->CheckAll();
    ok = WaitForTheRun(*window) && ok;
    ok = SavePicture(window->grab(), out, QStringLiteral("plant-window-checked.png")) && ok;

    const auto changed = RowWith(*window, "differs");
    if (!changed) {
        (void)std::fprintf(stderr, "no module differs: is the simulator playing the inventory?\n");
        return 1;
    }
    window->View().selectRow(static_cast<int>(*changed));
    auto* menu = window->findChild<QMenu*>(QStringLiteral("moduleMenu"));
    if (menu) {
        const QRect cell =
            window->View().visualRect(window->View().model()->index(static_cast<int>(*changed), 0));
        const QPoint at = window->View().viewport()->mapTo(window, cell.center());
        menu->popup(window->mapToGlobal(at));
        QApplication::processEvents();
        QPixmap picture = window->grab();
        QPainter painter(&picture);
        painter.drawPixmap(at, menu->grab());
        painter.end();
        ok = SavePicture(picture, out, QStringLiteral("plant-window-module-menu.png")) && ok;
        menu->hide();
    }

    // Back up, restore the approved file, back up again: the history then holds three versions.
    window->BackUpAll();
    ok = WaitForTheRun(*window) && ok;
    window->RestoreApproved(*changed);
    ok = WaitForTheRun(*window) && ok;
    window->BackUpAll();
    ok = WaitForTheRun(*window) && ok;
    window->CheckAll();
    ok = WaitForTheRun(*window) && ok;
    ok = SavePicture(window->grab(), out, QStringLiteral("plant-window-restored.png")) && ok;

    window->ShowHistory(*changed);
    auto* history = window->findChild<HistoryDialog*>();
    if (!history) return 1;
    history->resize(640, 300);
    history->List().topLevelItem(0)->setSelected(true);
    if (history->List().topLevelItemCount() > 1) history->List().topLevelItem(1)->setSelected(true);
    QApplication::processEvents();
    ok = SavePicture(history->grab(), out, QStringLiteral("plant-history.png")) && ok;
    history->CompareSelected();
    QApplication::processEvents();
    if (auto* compare = history->findChild<CompareWindow*>())
        ok = SavePicture(compare->grab(), out, QStringLiteral("plant-history-compare.png")) && ok;
    else
        ok = false;

    // The Schedule dialog as an engineer fills it in for the nightly backup on workdays.
    velt::ScheduleDialog schedule(velt::FullPathOf(place.Path), velt::FullPathOf(velt::BackupsDirOf(place)));
    schedule.Schedule.Kind = velt::ScheduleKind::Weekdays;
    schedule.Schedule.Weekdays = 0x1F;
    schedule.Schedule.Git = true;
    schedule.Schedule.Push = true;
    schedule.Schedule.OnFailure = velt::ScheduleDialog::HookCommandFor(
        FromQt(QDir::toNativeSeparators(QDir(work.path()).filePath(QStringLiteral("notify-shift.sh")))));
    {
        ScheduleView view(schedule, window, host);
        view.show();
        QApplication::processEvents();
        ok = SavePicture(view.grab(), out, QStringLiteral("plant-schedule.png")) && ok;
    }
    delete window;
    return ok ? 0 : 1;
}
