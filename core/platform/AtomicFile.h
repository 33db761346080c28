#pragma once

#include <string>
#include <string_view>

#include "platform/ErrorText.h"

namespace velt {

// Writes a whole file through a temporary file in the same folder, flushed to disk and then renamed
// over the target, so a failure never leaves a half-written file: the old file stays as it was.
// Returns a text naming the path and the system's reason on failure.
ErrorText WriteFileAtomically(const std::string& path, std::string_view contents);

// The same for a new file: it is put in place only where nothing of that name exists, in one step, so
// two writers can never both take one name. When the name is taken, nothing is written and taken is
// set; the caller picks another name.
ErrorText WriteNewFileAtomically(const std::string& path, std::string_view contents, bool& taken);

}  // namespace velt
