/*
 * Finds the executable's folder by reading the /proc/self/exe link that Linux keeps for each
 * process.
 */
#include <filesystem>
#include <system_error>

#include "platform/ProgramDir.h"

namespace velt {

std::optional<std::string> ProgramDir() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    return self.parent_path().string();
}

}  // namespace velt
