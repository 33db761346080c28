/*
 * Fills in VeltIpCheck's arguments from the context and turns transfer piece counts into progress
 * text.
 */
#include "module/OnlineContext.h"

#include "module/Ipv4Address.h"
#include "module/VeltIpCheck.h"
#include "platform/Format.h"

namespace velt {

bool CheckModule(OnlineContext& c) {
    return CheckModule(c, c.Model);
}

bool CheckModule(OnlineContext& c, RioModel& model) {
    c.Ui.Progress("Identifying the module at " + FormatIpv4(c.Settings.VeltIp));
    return VeltIpCheck(c.Link, c.Ui, c.Settings, model, [&c] { c.Doc.RefreshTitle(); });
}

PieceProgress PieceProgressFor(Host& host, const char* what) {
    // The callback holds host by reference and what as a bare pointer, so both must outlive it.
    return [&host, what](int done, int pieces) { host.Progress(Format("%s %d/%d", what, done, pieces)); };
}

}  // namespace velt
