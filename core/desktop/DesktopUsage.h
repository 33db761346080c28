#pragma once

#include <string>
#include <vector>

namespace velt {

// The desktop program's usage text: what it does with its arguments.
std::string DesktopUsageText();

// Whether the desktop program's arguments (its own name left out) ask for the usage text: -h or --help
// as the first one, where the program looks for its options.
bool DesktopAsksForUsage(const std::vector<std::string>& args);

}  // namespace velt
