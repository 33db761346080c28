#pragma once

#include <string>
#include <string_view>

#include "platform/ErrorText.h"

namespace velt {

// Adds bytes at the end of the file at path, creating it when missing, in one write: lines appended so
// never interleave with another writer's. The reason, naming the path, on failure.
ErrorText AppendToFile(const std::string& path, std::string_view bytes);

}  // namespace velt
