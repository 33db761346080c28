#include "module/ModuleCommands.h"
#include "module/OnlineCommands.h"
#include "templates/TemplateStore.h"

namespace velt {
namespace {

// Reads the module's image into the model and rebuilds everything from it; the first failure is
// shown and leaves an empty configuration.
bool TakeModuleImage(OnlineContext& c) {
    if (auto m = ReadRioCfg(c.Link, c.Model.Cfg, PieceProgressFor(c.Ui, "Reading configuration"))) {
        ShowMessage(c.Ui, *m, "ReadRioCfg", MsgIcon::Error);
        c.Model.ResetConfig();
        return false;
    }
    // The image is outside input: BuildRioConfig refuses one whose addresses or lengths do not fit.
    if (auto m = c.Model.BuildRioConfig()) {
        ShowMessage(c.Ui, *m, "BuildRioConfig", MsgIcon::Error);
        c.Model.ResetConfig();
        return false;
    }
    if (CheckAllTemplates(c.Model, c.Ui, c.Settings.TemplatesDir, c.CurTpl) == MsgAnswer::Abort) {
        c.Model.ResetConfig();
        return false;
    }
    return true;
}

}  // namespace

bool UploadConfig(OnlineContext& c) {
    // The upload replaces the configuration: unsaved work is offered for saving before anything is sent.
    if (!OfferToSave(c.Ui, c.Doc)) return false;
    WaitCursor wait(c.Ui);
    if (!CheckModule(c)) return false;
    const bool taken = TakeModuleImage(c);
    c.Model.Listener().RebuildTree();
    c.Link.Disconnect();
    return taken;
}

}  // namespace velt
