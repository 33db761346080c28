#include "templates/TemplateStore.h"

#include <optional>
#include <set>
#include <string>

#include "templates/TemplateReader.h"

namespace velt {
MsgAnswer CheckAllTemplates(const RioModel& model, Host& host, const std::string& templatesDir,
                            BtModTpl& curTpl) {
    int last = -1;
    for (int i = 0; i < kBtModCount; ++i)
        if (model.BtMod(i).IsDefined()) last = i;

    // A template that loaded once in this check loads the same way again, so it is read once per Type;
    // the last module's template is read again unless curTpl still holds it, since curTpl must hold
    // it at the end.
    std::set<std::string> loaded;
    std::optional<std::string> held;  // the Type curTpl holds from the latest load, when that succeeded
    for (int i = 0; i <= last; ++i) {
        const BtModRec& rec = model.BtMod(i);
        if (!rec.IsDefined()) continue;
        const std::string type = TypeOfModule(rec);
        if (loaded.contains(type) && (i != last || held == type)) continue;
        for (;;) {
            const ErrorText message = LoadTemplate(templatesDir, type, curTpl);
            held.reset();
            if (!message) {
                loaded.insert(type);
                held = type;
                break;
            }
            const MsgAnswer answer =
                host.Ask(*message, "BT Module Template", MsgButtons::AbortRetryIgnore, MsgIcon::Warning);
            if (answer == MsgAnswer::Abort) return MsgAnswer::Abort;
            if (answer != MsgAnswer::Retry) break;
        }
    }
    return MsgAnswer::Ok;
}

}  // namespace velt
