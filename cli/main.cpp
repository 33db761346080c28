/*
 * Starts the command line program by preparing the standard streams and passing arguments, program
 * folder and streams to RunCli, whose result is the exit code.
 */
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "Cli.h"
#include "platform/Console.h"
#include "platform/PathNames.h"
#include "platform/ProgramDir.h"

namespace {

// The folder of the running executable, from which the default template folder follows.
std::string ExecutableDir(const char* argv0) {
    // Falls back to argv[0], made absolute against the current directory, when the platform gives
    // no folder.
    if (auto dir = velt::ProgramDir()) return *dir;
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::absolute(velt::PathFromUtf8(argv0), ec);
    return velt::Utf8FromPath(self.parent_path());
}

}  // namespace

int main(int argc, char** argv) {
    velt::PrepareStandardStreams();
    return velt::cli::RunCli(velt::CommandLineArguments(argc, argv), ExecutableDir(argv[0]), std::cout,
                             std::cerr, velt::StandardErrorIsTerminal(), &std::cin,
                             velt::StandardInputIsTerminal());
}
