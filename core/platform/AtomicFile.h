#pragma once

#include <string>
#include <string_view>

#include "platform/ErrorText.h"

namespace velt {

// Writes a whole file through a temporary file in the same folder, flushed to disk and then renamed
// over the target, so a failure never leaves a half-written file: the old file stays as it was.
// Returns a text naming the path and the system's reason on failure.
ErrorText WriteFileAtomically(const std::string& path, std::string_view contents);

}  // namespace velt
