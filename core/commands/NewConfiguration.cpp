#include "commands/DocumentLink.h"
#include "settings/ProgramTitle.h"

namespace velt {

bool NewConfiguration(Host& host, RioModel& model, DocumentLink& doc) {
    if (doc.IsModified()) {
        const MsgAnswer answer = host.Ask("Save changes to " + doc.SaveName() + "?", kProgramTitle,
                                          MsgButtons::YesNoCancel, MsgIcon::Warning);
        if (answer == MsgAnswer::Cancel) return false;
        if (answer == MsgAnswer::Yes && !doc.Save()) return false;
    }
    model.ResetConfig();
    model.Listener().RebuildTree();
    doc.SetUntitled();
    return true;
}

}  // namespace velt
