#pragma once

#include <string>

namespace velt {

// The name of the user this program runs as (UTF-8); empty when the system tells none.
std::string CurrentUserName();

// This computer's name on the network (UTF-8), as the system gives it; empty when it tells none.
std::string ComputerName();

}  // namespace velt
