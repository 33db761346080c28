#pragma once

#include <optional>
#include <string>

namespace velt {

// The folder of the running program's executable, without a separator at its end; nothing when the
// system cannot tell it.
std::optional<std::string> ProgramDir();

}  // namespace velt
