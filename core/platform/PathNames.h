#pragma once

#include <string>

namespace velt {

// The path of a file name inside a folder; an empty folder leaves the name as it is.
inline std::string PathInFolder(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// The path cut after its last separator, separator kept; empty when it has none.
inline std::string FolderPartOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace velt
