/*
 * Starts an empty configuration once the user has dealt with unsaved changes. The model is reset
 * before the tree is rebuilt from it.
 */
#include "commands/DocumentLink.h"
#include "settings/ProgramTitle.h"

namespace velt {

bool OfferToSave(Host& host, DocumentLink& doc) {
    if (!doc.IsModified()) return true;
    const MsgAnswer answer = host.Ask("Save changes to " + doc.SaveName() + "?", kProgramTitle,
                                      MsgButtons::YesNoCancel, MsgIcon::Warning);
    if (answer == MsgAnswer::Cancel) return false;
    // A save that does not succeed counts as a refusal, so the caller keeps the current
    // configuration.
    if (answer == MsgAnswer::Yes) return doc.Save();
    return true;
}

bool NewConfiguration(Host& host, RioModel& model, DocumentLink& doc) {
    if (!OfferToSave(host, doc)) return false;
    model.ResetConfig();
    model.Listener().RebuildTree();
    doc.SetUntitled();
    return true;
}

}  // namespace velt
