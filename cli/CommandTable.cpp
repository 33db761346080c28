#include "Cli.h"

namespace velt::cli {

int RunCheck(CliContext& ctx);
int RunShow(CliContext& ctx);
int RunAutomap(CliContext& ctx);
int RunRemap(CliContext& ctx);
int RunClearMaps(CliContext& ctx);
int RunIdentify(CliContext& ctx);

const std::vector<CommandSpec>& Commands() {
    static const std::vector<CommandSpec> table = {
        {"check", "check FILE                 read FILE and its templates; prints OK", RunCheck},
        {"show", "show FILE                  print the network tree of FILE", RunShow},
        {"automap", "automap FILE -o OUT        map every unassigned entry, save as OUT", RunAutomap},
        {"remap", "remap FILE -o OUT          clear and re-map every entry, save as OUT", RunRemap},
        {"clear-maps", "clear-maps FILE -o OUT     clear every mapping, save as OUT", RunClearMaps},
        {"identify", "identify --ip A            identify the module at address A; prints its name",
         RunIdentify},
    };
    return table;
}

}  // namespace velt::cli
