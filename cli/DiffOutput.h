#pragma once

#include <string>
#include <vector>

#include "Cli.h"
#include "compare/ConfigDiff.h"

namespace velt::cli {

// The exit code of diff and compare when the comparison could not be made.
inline constexpr int kExitNotCompared = 2;

class JsonWriter;

// The differences as a JSON array of rows: tag, kind, subject, a, b and text of each.
void WriteDifferenceRows(JsonWriter& w, const std::vector<ConfigDifference>& differences);

// Prints the differences as diff and compare do, one a line or "No differences", or as one JSON
// document; returns their exit code: 0 equal, 1 different.
int PrintDifferences(CliContext& ctx, const std::vector<ConfigDifference>& differences, bool json);

}  // namespace velt::cli
