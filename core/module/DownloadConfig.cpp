#include "model/FindUnmapped.h"
#include "module/ModuleCommands.h"
#include "module/OnlineCommands.h"
#include "platform/Format.h"

namespace velt {
namespace {

bool ShowNotWritten(Host& host, const std::string& message, const char* caption, MsgIcon icon) {
    ShowMessage(host, Format("Error: '%s'\nConfiguration Not written to VELT-AB-RIO Module", message.c_str()),
                caption, icon);
    return false;
}

}  // namespace

bool WriteToModule(OnlineContext& c) {
    if (auto unmapped = FindUnmapped(c.Model)) {
        ShowMessage(c.Ui, *unmapped, "Check Scheduled Addresses", MsgIcon::Error);
        return false;
    }
    // From here until EndRioEdits has answered, a cancel would leave the module half written.
    NotCancellable writing(c.Ui);
    c.Ui.Progress("Starting edits");
    if (auto m = StartEdits(c.Link)) return ShowNotWritten(c.Ui, *m, "Start Edits", MsgIcon::Warning);
    c.Ui.Progress("Clearing the module's configuration");
    if (auto m = ClearRioConfig(c.Link)) return ShowNotWritten(c.Ui, *m, "Clear Rio Config", MsgIcon::Error);
    // A failure part-way leaves the module cleared and partly written; EndRioEdits is then not sent.
    if (auto m = WriteRioCfg(c.Link, c.Model.Cfg, PieceProgressFor(c.Ui, "Writing configuration")))
        return ShowNotWritten(c.Ui, *m, "WriteRioCfg", MsgIcon::Error);
    c.Ui.Progress("Ending edits");
    if (auto m = EndRioEdits(c.Link)) return ShowNotWritten(c.Ui, *m, "EndRioEdits", MsgIcon::Error);
    return true;
}

bool DownloadConfig(OnlineContext& c) {
    WaitCursor wait(c.Ui);
    if (!CheckModule(c)) return false;
    const bool written = WriteToModule(c);
    c.Link.Disconnect();
    return written;
}

}  // namespace velt
