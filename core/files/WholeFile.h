#pragma once

#include <string>

#include "platform/ErrorText.h"

namespace velt {

// Reads the whole regular file at path into contents. Nothing on success, else the reason naming the
// path; missing (when given) tells whether the file is simply not there.
ErrorText ReadWholeFile(const std::string& path, std::string& contents, bool* missing = nullptr);

}  // namespace velt
