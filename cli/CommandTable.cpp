#include "Cli.h"
#include "Commands.h"

namespace velt::cli {

const std::vector<CommandSpec>& Commands() {
    static const std::vector<CommandSpec> table = {
        {"identify", "identify --ip A          identify the module at address A and print its name",
         RunIdentify},
        {"download", "download FILE --ip A      write FILE's configuration to the module at A", RunDownload},
        {"upload", "upload --ip A -o OUT      read the configuration of the module at A, save as OUT",
         RunUpload},
        {"autoconfigure",
         "autoconfigure --ip A -o OUT  build a configuration from what the module at A hears, write it to "
         "the module,"
         " save as OUT",
         RunAutoconfigure},
        {"export-aliases", "export-aliases FILE -o OUT [options]  write the RSLogix 5000 alias file of FILE",
         RunExportAliases},
        {"export-scanner",
         "export-scanner FILE -o OUT --from-templates | --ip A  write the scanner configuration file of FILE",
         RunExportScanner},
    };
    return table;
}

}  // namespace velt::cli
