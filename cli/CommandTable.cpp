#include "Cli.h"
#include "Commands.h"

namespace velt::cli {

const std::vector<CommandSpec>& Commands() {
    static const std::vector<CommandSpec> table = {
        {"identify", "identify --ip A          identify the module at address A and print its name",
         RunIdentify},
    };
    return table;
}

}  // namespace velt::cli
