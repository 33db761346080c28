// Draws every dialog of the program offscreen on a small sample plant and saves each as a PNG file:
//   velt-dialog-shots OUTDIR [TEMPLATESDIR]
// TEMPLATESDIR defaults to the Templates folder beside the desktop program.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <cstdio>
#include <functional>
#include <memory>

#include "CAboutDlg.h"
#include "dialogs/AddRackView.h"
#include "dialogs/ExpMasView.h"
#include "dialogs/ExpView.h"
#include "dialogs/MapView.h"
#include "dialogs/ModCfgView.h"
#include "dialogs/VeltAbRioCfgView.h"
#include "dialogs/VeltIpView.h"
#include "files/QuotedText.h"
#include "model/RackEditing.h"

using namespace velt;

namespace {

// A Host for pictures: no message is ever shown, no chooser opened.
class SilentHost : public Host {
  public:
    MsgAnswer Ask(const std::string&, const std::string&, MsgButtons, MsgIcon) override {
        // Ok comes back whatever buttons the caller offered, so code that asks a question carries
        // on at once instead of waiting for a user.
        return MsgAnswer::Ok;
    }
    bool RunDialog(DialogState&) override { return false; }
    std::optional<std::string> ChooseOpenFile(const FileChooser&) override { return std::nullopt; }
    std::optional<std::string> ChooseSaveFile(const FileChooser&) override { return std::nullopt; }
};

// Filled by main() when it installs FilterMessages, so that messages which aren't filtered still
// reach the handler that was there before.
QtMessageHandler previousHandler = nullptr;

// The offscreen platform says this on every shown window; everything else gets through.
void FilterMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Matched by substring and dropped whatever its severity; a message with any other text is
    // handed on unchanged.
    if (message.contains(QLatin1String("This plugin does not support propagateSizeHints()"))) return;
    if (previousHandler) previousHandler(type, context, message);
}

// Shows the dialog without exec(), so no nested event loop waits for a click, then grabs it and
// hides it again. The path is printed either way, with "cannot write " before it when saving
// failed, and the result tells the caller which it was.
bool Shoot(QDialog& dialog, const QString& dir, const char* name) {
    dialog.show();
    // Lets the pending show and layout events run first, so that the grab has the dialog at its
    // settled size.
    QApplication::processEvents();
    const QString path = QDir(dir).filePath(QString::fromLatin1(name));
    const bool ok = dialog.grab().save(path);
    std::printf("%s%s\n", ok ? "" : "cannot write ", qPrintable(path));
    dialog.hide();
    return ok;
}

// A column that starts at the given place.
MapColumn Column(const char* title, bool enabled, ClxSide side, uint8_t offset) {
    MapColumn c = MakeMapColumn(title, enabled, 10, side);
    c.Offset = offset;
    return c;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first. A
    // value already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Installed before QApplication, so that messages from its start-up pass through the filter
    // too.
    previousHandler = qInstallMessageHandler(FilterMessages);
    QApplication qtApp(argc, argv);
    // Checked after QApplication has taken Qt's own options out of argc and argv, so only this
    // tool's arguments are counted.
    if (argc < 2) {
        (void)std::fprintf(stderr, "usage: velt-dialog-shots OUTDIR [TEMPLATESDIR]\n");
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(outDir);
    const std::string templatesDir =
        argc > 2 ? std::string(argv[2])
                 : QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../Templates"))
                       .absolutePath()
                       .toStdString();

    // Rack 06 monitored with an analog input module at slot 100, rack 07 active.
    RioModel model;
    AddRack(model, 6, 0, 3, false);
    AddRack(model, 7, 0, 1, true);
    CopyToField(model.Cfg.VeltName, "Line3 North");
    model.Cfg.Baud = 1;
    // A reference into the model, so the lines below fill the model's own entry. With 16 positions
    // to a rack, 100 = 6 * 16 + 4 lies in rack 06.
    BtModRec& rec = model.BtMod(100);
    CopyToField(rec.Type, "AnaIn8");
    rec.BtrLen = 10;
    rec.BtwLen = 10;
    rec.Flags = kBtDefined;
    BtDiagRec& diag = model.BtDiagTbl[100];
    diag[kBtDiagBtwMin] = 10;
    diag[kBtDiagBtwMax] = 10;
    diag[kBtDiagBtr] = 10;
    diag[kBtDiagBtwTime] = 40;
    diag[kBtDiagBtrTime] = 25;
    model.ClxInpMark(20, 0, 0);

    SilentHost host;
    auto tpl = std::make_unique<BtModTpl>();
    // Each block below declares its state before its view, so the view is destroyed first. "ok &=
    // Shoot(...)" doesn't short-circuit: after a failed picture the remaining ones are still
    // drawn.
    bool ok = true;
    {
        CAddRackDlg state(0, 0, 1, CAddRackDlg::kMonitor, true, true);
        AddRackView view(state, nullptr, host);
        ok &= Shoot(view, outDir, "add-resize-rack.png");
    }
    {
        CVeltIP state(0xC0A8010A);
        VeltIpView view(state, nullptr, host);
        ok &= Shoot(view, outDir, "velt-ip-address.png");
    }
    {
        CExpDlg state("/home/user/plant/VeltAbRioAdptAlias.csv", "Line3North");
        ExpView view(state, nullptr, host);
        ok &= Shoot(view, outDir, "export-aliases.png");
    }
    {
        CExpMasDlg state("/home/user/plant/ExportedVeltAbRioScan.VeltAbRioScan");
        ExpMasView view(state, nullptr, host);
        ok &= Shoot(view, outDir, "export-scanner.png");
    }
    {
        CVeltAbRioCfgDlg state(model.Cfg, true);
        VeltAbRioCfgView view(state, nullptr, host);
        ok &= Shoot(view, outDir, "module-properties.png");
    }
    {
        CModCfgDlg state(model, 100, templatesDir, *tpl);
        // Done before the view is built over the state, with the silent host answering anything
        // asked meanwhile.
        state.Open(host);
        ModCfgView view(state, nullptr, host);
        ok &= Shoot(view, outDir, "io-module-properties.png");
    }
    {
        CMapDlg state(model, "Map Rack 06 Manually",
                      {Column("MonOut/ClxInput", true, ClxSide::Input, 20),
                       Column("MonInp/ClxInput", true, ClxSide::Input, 30),
                       Column("ActInp/ClxOutput", false, ClxSide::Output, 0)});
        MapView view(state, nullptr, host);
        ok &= Shoot(view, outDir, "manual-map.png");
    }
    {
        CAboutDlg about;
        ok &= Shoot(about, outDir, "about.png");
    }
    // One failed picture is enough for 1; wrong usage returned 2 earlier.
    return ok ? 0 : 1;
}
