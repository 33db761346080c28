#include "Cli.h"

namespace velt::cli {

int RunCheck(CliContext& ctx);
int RunShow(CliContext& ctx);
int RunAutomap(CliContext& ctx);
int RunRemap(CliContext& ctx);
int RunClearMaps(CliContext& ctx);
int RunIdentify(CliContext& ctx);
int RunDownload(CliContext& ctx);
int RunUpload(CliContext& ctx);
int RunAutoconfigure(CliContext& ctx);
int RunExportAliases(CliContext& ctx);
int RunExportScanner(CliContext& ctx);

const std::vector<CommandSpec>& Commands() {
    static const std::vector<CommandSpec> table = {
        {"check", "check FILE                 read FILE and its templates; prints OK", RunCheck},
        {"show", "show FILE                  print the network tree of FILE", RunShow},
        {"automap", "automap FILE -o OUT        map every unassigned entry, save as OUT", RunAutomap},
        {"remap", "remap FILE -o OUT          clear and re-map every entry, save as OUT", RunRemap},
        {"clear-maps", "clear-maps FILE -o OUT     clear every mapping, save as OUT", RunClearMaps},
        {"export-aliases",
         "export-aliases FILE -o OUT [--mon-inp-prefix P] [--base-tag B] [--mon-out-prefix P]\n"
         "      [--mon-out-skip-cfg-words] [--no-active] [--act-prefix P] [--act-base-tag B]\n"
         "      [--no-placeholders] [--placeholder-prefix P] [--placeholder-base-tag B]\n"
         "      [--placeholder-skip-cfg-words] [--no-diagnostics] [--velt2 | --no-velt2]\n"
         "                             write the RSLogix 5000 alias file of FILE as OUT",
         RunExportAliases},
        {"export-scanner",
         "export-scanner FILE -o OUT (--from-templates | --ip A)\n"
         "                             write the scanner configuration file of FILE as OUT",
         RunExportScanner},
        {"identify", "identify --ip A            identify the module at address A; prints its name",
         RunIdentify},
        {"download", "download FILE --ip A       write FILE's configuration to the module at A", RunDownload},
        {"upload", "upload --ip A -o OUT       read the configuration of the module at A, save as OUT",
         RunUpload},
        {"autoconfigure",
         "autoconfigure --ip A -o OUT  build a configuration from what the module at A hears,\n"
         "                             write it to the module, save as OUT",
         RunAutoconfigure},
    };
    return table;
}

}  // namespace velt::cli
