#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/PathNames.h"
#include "platform/RunProgram.h"
#include "support/TempDir.h"

namespace velt::test {

// git in the work tree of dir, which must succeed; its output.
inline std::string Git(const std::string& dir, std::vector<std::string> args) {
    args.insert(args.begin(), {"git", "-C", dir});
    ProgramOutcome outcome;
    EXPECT_FALSE(RunProgram(args, outcome));
    EXPECT_EQ(0, outcome.ExitCode) << outcome.Output;
    return outcome.Output;
}

// Whether git can be started here.
inline bool HaveGit() {
    ProgramOutcome version;
    return !RunProgram({"git", "--version"}, version) && version.ExitCode == 0;
}

// One history for several sites, on this machine: a bare repository as the upstream, and work trees
// cloned from it, each with a first commit in common and its branch "main" tracking the upstream's.
class GitSites {
  public:
    GitSites() {
        Git(Utf8FromPath(dir_.Path()), {"init", "--quiet", "--bare", "--initial-branch=main", Upstream()});
        const std::string first = Site("first");
        WriteWholeFile(PathInFolder(first, "README"), "backups\n");
        Git(first, {"add", "README"});
        Git(first, {"commit", "--quiet", "-m", "Backup folder"});
        Git(first, {"push", "--quiet", "origin", "main"});
    }

    // The bare repository's path.
    [[nodiscard]] std::string Upstream() const {
        return PathInFolder(Utf8FromPath(dir_.Path()), "upstream.git");
    }

    // A work tree named name cloned from the upstream (made on first use), as a site's backup folder.
    std::string Site(const std::string& name) {
        return SiteAt(PathInFolder(Utf8FromPath(dir_.Path()), name));
    }

    // The same at path, a folder that is not there yet or one that is a clone already.
    std::string SiteAt(const std::string& path) {
        if (!std::filesystem::exists(FsPath(path))) {
            Git(Utf8FromPath(dir_.Path()), {"clone", "--quiet", Upstream(), path});
            Git(path, {"config", "user.name", "Plant Test"});
            Git(path, {"config", "user.email", "plant@example.invalid"});
            // An empty upstream has no branch to check out yet: name it.
            Git(path, {"checkout", "--quiet", "-B", "main"});
            Git(path, {"config", "branch.main.remote", "origin"});
            Git(path, {"config", "branch.main.merge", "refs/heads/main"});
        }
        return path;
    }

    // A commit of one file in site.
    static void Commit(const std::string& site, const std::string& file, const std::string& text) {
        WriteWholeFile(PathInFolder(site, file), text);
        Git(site, {"add", "--", file});
        Git(site, {"commit", "--quiet", "-m", "Change of " + file});
    }

    // The commit a name stands for in the repository at path.
    static std::string Head(const std::string& path, const std::string& name = "main") {
        return Git(path, {"rev-parse", name});
    }

    // The upstream refuses every push from now on (until Accept), with its hook's message.
    void Refuse() const {
        const std::string hooks = PathInFolder(Upstream(), "hooks");
        std::filesystem::create_directories(FsPath(hooks));
        const std::string hook = PathInFolder(hooks, "pre-receive");
        WriteWholeFile(hook, "#!/bin/sh\necho 'pushes are closed tonight' >&2\nexit 1\n");
        std::filesystem::permissions(FsPath(hook), std::filesystem::perms::owner_all);
    }
    void Accept() const {
        std::filesystem::remove(FsPath(PathInFolder(PathInFolder(Upstream(), "hooks"), "pre-receive")));
    }

  private:
    TempDir dir_;
};

}  // namespace velt::test
