#pragma once

#include <string>

#include "model/RioModel.h"
#include "platform/ErrorText.h"

namespace velt {

inline constexpr const char* kConfigHeader = "VELT-AB-RIO-Adapter";

// The whole configuration file for the model, lines ended by CR LF. Changes nothing in the model.
std::string WriteConfig(const RioModel& model);

// Writes the configuration file through a temporary file, so a failed save leaves an existing file
// as it was. Returns the reason on failure.
ErrorText SaveConfigFile(const std::string& path, const RioModel& model, std::string* written = nullptr);

}  // namespace velt
