#include "module/ModuleCommands.h"
#include "module/OnlineCommands.h"
#include "templates/TemplateStore.h"

namespace velt {
namespace {

// Reads the module's image into a model and rebuilds everything from it; the first failure is shown and
// leaves that model empty.
bool TakeModuleImage(OnlineContext& c, RioModel& into) {
    if (auto m = ReadRioCfg(c.Link, into.Cfg, PieceProgressFor(c.Ui, "Reading configuration"))) {
        ShowMessage(c.Ui, *m, "ReadRioCfg", MsgIcon::Error);
        into.ResetConfig();
        return false;
    }
    // The image is outside input: BuildRioConfig refuses one whose addresses or lengths do not fit.
    if (auto m = into.BuildRioConfig()) {
        ShowMessage(c.Ui, *m, "BuildRioConfig", MsgIcon::Error);
        into.ResetConfig();
        return false;
    }
    if (CheckAllTemplates(into, c.Ui, c.Settings.TemplatesDir, c.CurTpl) == MsgAnswer::Abort) {
        into.ResetConfig();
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
    const bool taken = TakeModuleImage(c, c.Model);
    c.Model.Listener().RebuildTree();
    c.Link.Disconnect();
    return taken;
}

bool ReadModuleConfig(OnlineContext& c, RioModel& into) {
    WaitCursor wait(c.Ui);
    into.ResetConfig();
    // The identification fills an empty VeltName of the model it is given: the module's model here,
    // so the document's configuration stays as it is.
    const bool taken = CheckModule(c, into) && TakeModuleImage(c, into);
    c.Link.Disconnect();
    return taken;
}

}  // namespace velt
