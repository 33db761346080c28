#include "module/VeltIpCheck.h"

#include "model/FieldText.h"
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
        // Cleaned as the file writer cleans it, so the image sent to the module and the saved file
        // carry the same name.
        CopyToField(model.Cfg.VeltName, QuotableText(name, kVeltNameChars));
        model.Listener().UpdateRootLabel();
    }
    return identified;
}

}  // namespace velt
