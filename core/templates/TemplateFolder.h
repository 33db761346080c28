#pragma once

#include <string>
#include <vector>

namespace velt {

// The Types of the templates in a folder: the names of its regular files that end in ".BtModTpl",
// without that extension, sorted by name (a folder lists its entries in no defined order). Names
// that could not be loaded as a Type ("." or an empty name) are left out; a folder that cannot be
// read lists nothing.
std::vector<std::string> ListTemplateTypes(const std::string& templatesDir);

}  // namespace velt
