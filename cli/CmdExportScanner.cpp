#include "Cli.h"
#include "CommandArgs.h"
#include "OnlineSession.h"
#include "export/ScannerExport.h"

namespace velt::cli {

// export-scanner FILE -o OUT --from-templates | --ip A: File > Open, then Tools > "Export Scanner
// Configuration File..." with "Use Defaults from Templates" or "Capture from Online Monitor".
int RunExportScanner(CliContext& ctx) {
    CommandArgs args;
    if (int rc = ParseCommandArgs(ctx, {"--ip", "-o"}, {"--from-templates"}, 1, args); rc != kExitOk)
        return rc;
    if (args.Words.empty()) return UsageError(ctx, "missing FILE");
    const std::string* out = args.Value("-o");
    if (out == nullptr) return UsageError(ctx, "missing '-o OUT'");
    const bool fromTemplates = args.Has("--from-templates");
    if (fromTemplates == args.Has("--ip"))
        return UsageError(ctx, "give either '--from-templates' or '--ip A'");
    OnlineSession s(ctx);
    if (!fromTemplates)
        if (int rc = ParseIpArg(ctx, args, s.Settings.VeltIp); rc != kExitOk) return rc;

    if (!OpenConfigFile(ctx, s.Ui, args.Words[0], s.Doc)) return kExitError;
    s.Ui.SetDialogHandler([&](DialogState& state) {
        auto& dlg = dynamic_cast<CExpMasDlg&>(state);
        dlg.FileName.Assign(*out);
        dlg.Source = fromTemplates ? ScanSource::Templates : ScanSource::CaptureOnline;
        return true;
    });
    auto c = s.Context();
    const bool written = ExportScanner(c);
    s.Link.Disconnect();
    return written ? kExitOk : kExitError;
}

}  // namespace velt::cli
