#pragma once

#include <optional>
#include <string>

namespace velt {

// The result of every operation that can fail: nothing on success, else the message to show.
// Lower layers pass the text up unchanged; the command that started the work shows it.
using ErrorText = std::optional<std::string>;

}  // namespace velt
