#include "module/VeltIpCheck.h"

#include <algorithm>

#include "module/ModuleCommands.h"

namespace velt {

bool VeltIpCheck(ModuleLink& link, Host& host, StartupSettings& settings, RioModel& model,
                 const std::function<void()>& refreshTitle) {
    bool identified = true;
    if (auto msg = Identify(link, settings.VeltIp)) {
        ShowMessage(host, *msg, "VELT-IP Check", MsgIcon::Error);
        identified = false;
    }
    const std::string name = IdentityName(link.Identity());
    settings.ConnectedModuleName = name;
    if (refreshTitle) refreshTitle();
    settings.Velt2Module = IdentityPlatform(link.Identity()) >= kFirstVelt2Platform;
    if (model.Cfg.VeltName[0] == '\0') {
        // The name is at most 31 characters, so the terminator always fits.
        model.Cfg.VeltName.fill('\0');
        std::copy_n(name.begin(), std::min(name.size(), model.Cfg.VeltName.size() - 1),
                    model.Cfg.VeltName.begin());
        model.Listener().UpdateRootLabel();
    }
    return identified;
}

}  // namespace velt
