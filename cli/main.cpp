#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "Cli.h"

namespace {

// The folder of the running executable, from which the default template folder follows.
std::string ExecutableDir(const char* argv0) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) self = std::filesystem::absolute(argv0, ec);
    return self.parent_path().string();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return velt::cli::RunCli(args, ExecutableDir(argv[0]), std::cout, std::cerr, isatty(STDERR_FILENO) != 0);
}
