#pragma once

#include <string>
#include <string_view>

namespace velt {

// Text from outside (a module's name, a BT Type, a line of a file) as it may be shown to a user:
// every control character (0x00-0x1F, 0x7F) in a visible escaped form ("\n", "\r", "\t", "\x1b"),
// so it can neither start a line of its own nor drive the terminal. Everything else is unchanged.
// Every front end passes what it shows through this.
std::string VisibleText(std::string_view text);

}  // namespace velt
