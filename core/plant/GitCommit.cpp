#include "plant/GitCommit.h"

#include "platform/RunProgram.h"

namespace velt {
namespace {

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

// git with its global options: the work tree of dir, file names taken as they are.
std::vector<std::string> Git(const std::string& dir, std::initializer_list<std::string> args) {
    std::vector<std::string> all = {"git", "-C", dir, "--literal-pathspecs"};
    all.insert(all.end(), args);
    return all;
}

ErrorText Run(std::vector<std::string> args, const std::vector<std::string>& files, const char* what) {
    args.insert(args.end(), files.begin(), files.end());
    ProgramOutcome outcome;
    if (auto error = RunProgram(args, outcome)) return *error;
    if (outcome.ExitCode == 0) return std::nullopt;
    return std::string("git ") + what + " failed: " + Trimmed(outcome.Output);
}

}  // namespace

ErrorText CommitToGit(const std::string& dir, const std::vector<std::string>& files,
                      const std::string& message) {
    ProgramOutcome inside;
    if (auto error = RunProgram(Git(dir, {"rev-parse", "--is-inside-work-tree"}), inside))
        return "git is not available (" + *error + ")";
    if (inside.ExitCode != 0 || Trimmed(inside.Output) != "true")
        return "'" + dir + "' is not inside a git work tree";
    if (files.empty()) return std::nullopt;
    if (auto error = Run(Git(dir, {"add", "--"}), files, "add")) return error;
    // With paths, git commits those paths only, whatever else is staged in the work tree.
    return Run(Git(dir, {"commit", "--quiet", "-m", message, "--"}), files, "commit");
}

}  // namespace velt
