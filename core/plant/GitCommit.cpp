#include "plant/GitCommit.h"

#include <filesystem>
#include <random>

#include "platform/AtomicFile.h"
#include "platform/Format.h"
#include "platform/PathNames.h"
#include "platform/RunProgram.h"

namespace velt {

std::string GitOutputTrimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

namespace {

// git with its global options: the work tree of dir, file names taken as they are.
std::vector<std::string> Git(const std::string& dir, std::initializer_list<std::string> args) {
    std::vector<std::string> all = {"git", "-C", dir, "--literal-pathspecs"};
    all.insert(all.end(), args);
    return all;
}

ErrorText Run(const std::vector<std::string>& args, const char* what) {
    ProgramOutcome outcome;
    if (auto error = RunProgram(args, outcome)) return *error;
    if (outcome.ExitCode == 0) return std::nullopt;
    return std::string("git ") + what + " failed: " + GitOutputTrimmed(outcome.Output);
}

// A new file in the system's temporary folder, removed when this goes out of scope. The paths and
// the message go to git in such files: a command line has a length limit (32,767 characters on
// Windows, 128 KiB for one argument on Linux) that a first backup of a large plant passes.
class TemporaryFile {
  public:
    TemporaryFile() = default;
    ~TemporaryFile() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove(FsPath(path_), ec);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    ErrorText Write(std::string_view contents) {
        std::error_code ec;
        const std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
        if (ec) return "no temporary folder: " + ec.message();
        std::random_device seed;
        std::mt19937_64 random(seed());
        for (int attempt = 0;; ++attempt) {
            const std::string path =
                PathInFolder(Utf8FromPath(folder),
                             Format("velt-git-%016llx.txt", static_cast<unsigned long long>(random())));
            bool taken = false;
            ErrorText error = WriteNewFileAtomically(path, contents, taken);
            if (!error) path_ = path;
            if (!taken || attempt == 100) return error;
        }
    }
    [[nodiscard]] const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace

ErrorText CommitToGit(const std::string& dir, const std::vector<std::string>& files,
                      const std::string& message) {
    ProgramOutcome inside;
    if (auto error = RunProgram(Git(dir, {"rev-parse", "--is-inside-work-tree"}), inside))
        return "git is not available (" + *error + ")";
    if (inside.ExitCode != 0 || GitOutputTrimmed(inside.Output) != "true")
        return "'" + dir + "' is not inside a git work tree";
    if (files.empty()) return std::nullopt;
    // The paths separated by NUL: any name a module may have passes as it is.
    std::string list;
    for (const auto& f : files) list += f + '\0';
    TemporaryFile paths;
    TemporaryFile text;
    if (auto error = paths.Write(list)) return "git add not started: " + *error;
    if (auto error = text.Write(message)) return "git commit not started: " + *error;
    const std::string pathspec = "--pathspec-from-file=" + paths.Path();
    if (auto error = Run(Git(dir, {"add", pathspec, "--pathspec-file-nul"}), "add")) return error;
    // With paths, git commits those paths only, whatever else is staged in the work tree.
    return Run(Git(dir, {"commit", "--quiet", "--file=" + text.Path(), pathspec, "--pathspec-file-nul"}),
               "commit");
}

}  // namespace velt
