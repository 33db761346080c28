#include <cstring>
#include <optional>

#include "model/AutoMap.h"
#include "module/ModuleCommands.h"
#include "module/OnlineCommands.h"
#include "platform/Format.h"
#include "platform/LittleEndian.h"

namespace velt {
namespace {

// Whether the module has heard a BT module at position j (I/O group * 2 + slot) of rack r.
bool HeardBtAt(const GlobalDiagBlock& diag, unsigned r, unsigned j) {
    const uint16_t first = GetLe16(diag, kGlobalDiagHeardMasks + size_t{4} * r).value_or(0);
    const uint16_t second = GetLe16(diag, kGlobalDiagHeardMasks + size_t{4} * r + 2).value_or(0);
    return ((first | second) & (1u << j)) != 0;
}

void DefineHeardBtModule(RioModel& model, int i) {
    const BtDiagRec& diag = model.BtDiagTbl[static_cast<size_t>(i)];
    BtModRec& rec = model.BtMod(i);
    rec.Type.fill('\0');
    std::memcpy(rec.Type.data(), "BT-Module", 9);
    rec.BtrLen = diag[kBtDiagBtr];
    rec.BtwLen = diag[kBtDiagBtwMax];  // the largest BTW length heard
    rec.Flags = kBtDefined;
}

}  // namespace

bool AutoConfigure(OnlineContext& c) {
    if (!NewConfiguration(c.Ui, c.Model, c.Doc)) return false;

    std::optional<WaitCursor> wait(std::in_place, c.Ui);
    if (!CheckModule(c)) return false;

    // Ends the command: cursor off, connection closed, then the message.
    auto fail = [&c, &wait](const std::string& message, const char* caption) {
        wait.reset();
        c.Link.Disconnect();
        ShowMessage(c.Ui, message, caption, MsgIcon::Error);
        return false;
    };

    c.Ui.Progress("Reading the heard RIO network");
    if (auto m = ReadHeardRioCfg(c.Link, c.Model.HeardRackTbl)) return fail(*m, "Read Heard Rio Config");
    // The reset must not lose the module's name that the identification just gave the new
    // configuration: the image written below would otherwise rename the module to nothing.
    const auto moduleName = c.Model.Cfg.VeltName;
    c.Model.ResetConfig();
    c.Model.Cfg.VeltName = moduleName;
    if (auto m = ReadGlobalDiag(c.Link, c.Model.GlobalDiag))
        return fail(*m, "Read Global Diagnostic Counters");

    // Every heard partial rack becomes a monitored one, with a BT module wherever one was heard.
    for (unsigned q = 0; q < static_cast<unsigned>(kRackQtrCount); ++q) {
        const auto v = static_cast<uint8_t>(c.Model.HeardRackTbl[q] & ~kRackActive);
        c.Model.Cfg.RackTbl[q] = v;
        if ((v & kRackStart) == 0) continue;
        const unsigned r = q / 4;
        const unsigned last = v & kRackLastQtr;
        for (unsigned j = (q % 4) * 4; j <= last * 4 + 3; ++j) {
            if (!HeardBtAt(c.Model.GlobalDiag, r, j)) continue;
            const auto i = static_cast<int>(r * 16 + j);
            c.Ui.Progress(Format("Reading BT module %02o %u %u", r, j / 2, j % 2));
            if (auto m = ReadModuleDiag(c.Link, static_cast<uint16_t>(i),
                                        c.Model.BtDiagTbl[static_cast<size_t>(i)])) {
                // The connection stays open here; the model keeps what was built so far, with the
                // tables derived from the image made to match it (an unusable part is emptied).
                if (c.Model.BuildRioConfig()) c.Model.ResetConfig();
                wait.reset();
                ShowMessage(c.Ui, *m, "Read Module Diag", MsgIcon::Error);
                return false;
            }
            DefineHeardBtModule(c.Model, i);
        }
    }

    // The heard lengths are outside input: BuildRioConfig refuses lengths that do not fit.
    if (auto m = c.Model.BuildRioConfig()) {
        c.Model.ResetConfig();
        return fail(*m, "BuildRioConfig");
    }
    if (auto m = AutoMap(c.Model)) return fail(*m, "Map All");
    c.Model.Cfg.Baud = KnownBaud(c.Model.GlobalDiag[0]);  // the baud rate the module has detected
    c.Model.Listener().UpdateRootLabel();
    c.Model.Listener().RebuildTree();

    const bool written = WriteToModule(c);
    wait.reset();
    c.Link.Disconnect();
    return written;
}

}  // namespace velt
