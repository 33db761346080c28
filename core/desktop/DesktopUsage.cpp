/*
 * Supplies the desktop program's help text and decides from the arguments whether to show it. The
 * two are independent: the check prints nothing, and the text is returned as one string for the
 * caller to show.
 */
#include "desktop/DesktopUsage.h"

namespace velt {

std::string DesktopUsageText() {
    return "usage: VeltAbRioCfgAdpt [FILE]\n"
           "       VeltAbRioCfgAdpt --plant [INVENTORY]\n"
           "\n"
           "Configures the VELT-AB-RIO adapter module in a window. It lays out the Remote I/O racks and\n"
           "block-transfer modules that the module joins to a ControlLogix controller, maps them into the\n"
           "scheduled blocks, downloads the configuration to the module and uploads it back.\n"
           "\n"
           "Arguments:\n"
           "  FILE                  open this configuration file (.VeltAbRioAdpt) at start-up\n"
           "  --plant [INVENTORY]   open the Plant window of this plant inventory (CSV:\n"
           "                        name,address,file,tags); without INVENTORY the inventory used last,\n"
           "                        or the one chosen in the file dialog when none was used yet\n"
           "  -h, --help            show this text\n"
           "\n"
           "The settings are kept in ~/.config/Morvane/VELT-AB-RIO/VeltAbRioCfgAdpt.conf; on Windows in\n"
           "the registry, under HKEY_CURRENT_USER\\Software\\Morvane\\VELT-AB-RIO\\VeltAbRioCfgAdpt.\n";
}

bool DesktopAsksForUsage(const std::vector<std::string>& args) {
    // The empty test must come first, since args[0] does not exist without arguments. Only the
    // first argument counts, so --plant followed by -h does not ask for the usage text.
    return !args.empty() && (args[0] == "-h" || args[0] == "--help");
}

}  // namespace velt
