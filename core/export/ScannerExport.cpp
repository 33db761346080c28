/*
 * Builds the text of a scanner configuration file from the model and writes it to disk.
 * ExportScanner runs the dialog, refreshes the global counters when capturing, has
 * BuildScannerFile make the whole text in memory and writes it only when that succeeded. The
 * builder goes through the rack table first and the BT modules second, loading a template for each
 * module it writes into the context's shared CurTpl. When capturing, it also reads each such
 * module's diagnostics and BTW data over the link. Any failure is shown where it occurs and ends
 * the export.
 */
#include "export/ScannerExport.h"

#include <cstring>

#include "model/FieldText.h"
#include "model/ImageText.h"
#include "module/ModuleCommands.h"
#include "platform/AtomicFile.h"
#include "platform/Format.h"
#include "platform/LittleEndian.h"
#include "templates/TemplateReader.h"

namespace velt {
namespace {

// The baud texts exist for the indexes 0-3 only; any other index (outside input from the module) is
// written as "Auto", so the scanner detects the rate itself.
const char* BaudText(uint32_t baud) {
    return BaudLabel(baud < 4 ? baud : 3);
}

// The BTW data words of one module as read from the module.
using BtwDataBytes = std::array<uint8_t, size_t{2} * kBtDataMaxWords>;

class ScannerBuilder {
  public:
    ScannerBuilder(OnlineContext& c, ScanSource source)
        : c_(c), capture_(source == ScanSource::CaptureOnline) {}

    std::optional<std::string> Build() {
        const RioModel& m = c_.Model;
        out_ = "VELT-AB-RIO-Scanner\r\n\r\n";
        // "Auto" writes the rate that the module has detected.
        const uint32_t baud = m.Cfg.Baud == kBaudAuto ? m.GlobalDiag[0] : m.Cfg.Baud;
        // Only a capture refreshes GlobalDiag beforehand; without one, "Auto" takes the value the
        // model last held, and BaudText maps any index above 3 to 3.
        out_ += Format("Baud, %s\r\n\r\n", BaudText(baud));
        for (unsigned q = 0; q < static_cast<unsigned>(kRackQtrCount); ++q) {
            const uint8_t v = m.Cfg.RackTbl[q];
            if (v == 0 || (v & kRackActive) != 0) continue;
            // The index gives rack and start group, the value the end group: q = 5 with last
            // quarter 3 is written as rack 0o01, groups 2 to 7.
            out_ += Format("Rack, 0o%02o, %u, %u\r\n", q / 4, 2 * (q % 4), 2 * (v & kRackLastQtr) + 1u);
        }
        out_ += "\r\n";
        for (int i = 0; i < kBtModCount; ++i) {
            if (!m.BtMod(i).IsDefined() || m.IsBtGroupActive(i)) continue;
            if (!BtModuleLine(i)) return std::nullopt;
        }
        out_ += "\r\n";
        return std::move(out_);
    }

  private:
    bool Fail(const std::string& message, const char* caption) {
        ShowMessage(c_.Ui, message, caption, MsgIcon::Error);
        return false;
    }

    bool BtModuleLine(int i) {
        const BtModRec& rec = c_.Model.BtMod(i);
        const std::string type = FieldText(rec.Type);
        out_ += Format("BtMod, 0o%02o, %u, %u, Mode=Auto, Type=\"%s\"", static_cast<unsigned>(BtRack(i)),
                       static_cast<unsigned>(BtGroup(i)), static_cast<unsigned>(BtSlot(i)), type.c_str());
        // The padding relies on a type of at most 16 characters, since a longer one would wrap the
        // unsigned subtraction.
        out_ += std::string(16 - type.size(), ' ');  // the Type field is always 18 characters wide

        // A reference, bound before LoadTemplate fills CurTpl, so the lengths read below are those
        // of the template just loaded.
        const BtModTpl& tpl = c_.CurTpl;
        if (auto m = LoadTemplate(c_.Settings.TemplatesDir, type, c_.CurTpl))
            return Fail(*m, "BT Module Template");

        unsigned btrTime = 0;
        unsigned btwTime = 0;
        BtwDataBytes btw{};
        if (capture_) {
            c_.Ui.Progress(Format("Reading BT module %02o %u %u", static_cast<unsigned>(BtRack(i)),
                                  static_cast<unsigned>(BtGroup(i)), static_cast<unsigned>(BtSlot(i))));
            // The record belongs to the model, so a capture also updates the model's diagnostics
            // for this module.
            BtDiagRec& diag = c_.Model.BtDiagTbl[static_cast<size_t>(i)];
            if (auto m = ReadModuleDiag(c_.Link, static_cast<uint16_t>(i), diag))
                return Fail(*m, "Read Module Diag");
            // Each module owns kBtDataMaxWords consecutive words of the data area, hence the start
            // at i times that count.
            if (auto m = ReadBtData(c_.Link, static_cast<uint16_t>(i * kBtDataMaxWords), kBtDataMaxWords, btw,
                                    kBtDataAreaBtw))
                return Fail(*m, "BTW Data Read Error");
            // A direction without data in the template keeps time 0, whatever the module reports.
            if (tpl.BtrLen > 0) btrTime = GetLe16(diag, kBtDiagBtrTime).value_or(0);
            if (tpl.BtwLen > 0) btwTime = GetLe16(diag, kBtDiagBtwTime).value_or(0);
        }

        out_ += Format(", BtrLen=%2u, BtwLen=%2u, BtrTme=%5u, BtwTme=%5u", unsigned{tpl.BtrLen},
                       unsigned{tpl.BtwLen}, btrTime, btwTime);
        if (tpl.CfgLen > 0) {
            if ((tpl.Flags & kTplCfgForce) != 0) out_ += ", CfgForce";
            out_ += Format(", CfgLen=%2u,", unsigned{tpl.CfgLen});
            for (unsigned k = 0; k < tpl.CfgLen; ++k) {
                // The configuration words follow the template's BTW data words.
                const unsigned word =
                    capture_ ? GetLe16(btw, size_t{2} * (tpl.BtwLen + k)).value_or(0) : tpl.CfgData[k];
                out_ += Format(" 0x%04x", word);
            }
        }
        out_ += "\r\n";
        return true;
    }

    OnlineContext& c_;
    bool capture_;
    std::string out_;
};

}  // namespace

std::optional<std::string> BuildScannerFile(OnlineContext& c, ScanSource source) {
    return ScannerBuilder(c, source).Build();
}

bool ExportScanner(OnlineContext& c) {
    CExpMasDlg dlg(c.Settings.ScanExportFile);
    if (!c.Ui.RunDialog(dlg)) return false;
    // Stored before any check, so the name is remembered even if the export then fails.
    c.Settings.ScanExportFile = dlg.FileName.Text();

    if (dlg.Source == ScanSource::CaptureOnline) {
        if (!CheckModule(c)) return false;
        if (auto m = ReadGlobalDiag(c.Link, c.Model.GlobalDiag)) {
            ShowMessage(c.Ui, *m, "Read Global Diagnostic Counters", MsgIcon::Error);
            return false;
        }
    }

    WaitCursor wait(c.Ui);
    const auto text = BuildScannerFile(c, dlg.Source);
    // The builder has already shown its message, so nothing more is reported here.
    if (!text) return false;
    const std::string& path = c.Settings.ScanExportFile;
    // A result here means failure, as with the read functions above.
    if (WriteFileAtomically(path, *text)) {
        c.Ui.Ask(Format("Unable to Open Export Scanner Configuration File %s\n", path.c_str()),
                 "Export Aliases", MsgButtons::Ok, MsgIcon::None);
        return false;
    }
    return true;
}

}  // namespace velt
