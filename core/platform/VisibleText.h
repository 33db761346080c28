#pragma once

#include <string>
#include <string_view>

namespace velt {

// Whether line breaks and tabs stay as they are (a window that lays out lines) or are escaped too (a
// terminal line that must stay one line).
enum class LineBreaks { Escape, Keep };

// Text from outside (a module's name, a BT Type, a line of a file) as it may be shown to a user:
// every control character (0x00-0x1F, 0x7F) in a visible escaped form ("\n", "\r", "\t", "\x1b"),
// so it can neither start a line of its own nor drive the terminal. Everything else is unchanged.
// Every front end passes what it shows through this.
std::string VisibleText(std::string_view text, LineBreaks breaks = LineBreaks::Escape);

}  // namespace velt
