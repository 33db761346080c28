#pragma once

#include <string>
#include <vector>

#include "Cli.h"
#include "compare/ConfigDiff.h"
#include "model/ItemTag.h"

namespace velt::cli {

// The kind of a tree item as the JSON documents name it: "root", "rack", "partialRack", "moduleSlot".
const char* JsonItemKind(uint32_t tag);

// Prints the differences as diff and compare do, one a line or "No differences", or as one JSON
// document; returns their exit code: 0 equal, 1 different.
int PrintDifferences(CliContext& ctx, const std::vector<ConfigDifference>& differences, bool json);

}  // namespace velt::cli
