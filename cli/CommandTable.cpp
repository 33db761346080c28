#include "Cli.h"

namespace velt::cli {

const std::vector<CommandSpec>& Commands() {
    static const std::vector<CommandSpec> table = {};
    return table;
}

}  // namespace velt::cli
