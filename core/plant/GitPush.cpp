#include "plant/GitPush.h"

#include <charconv>
#include <vector>

#include "plant/GitCommit.h"
#include "platform/Format.h"
#include "platform/RunProgram.h"

namespace velt {
namespace {

// Nothing may wait for an answer: git's terminal prompt off; GIT_ASKPASS set and empty, which git takes
// as "no password program" without looking further (core.askPass, SSH_ASKPASS); the credential manager
// of Git for Windows told not to open its window. A remote that wants a password then fails at once.
ProgramOptions Unattended(int timeLimitMs) {
    ProgramOptions options;
    options.Environment = {{"GIT_TERMINAL_PROMPT", "0"}, {"GIT_ASKPASS", ""}, {"GCM_INTERACTIVE", "never"}};
    options.TimeLimitMs = timeLimitMs;
    return options;
}

// One git command in the work tree of dir; false, with why in problem, when it could not be run or
// ended otherwise than with exit code 0.
bool Git(const std::string& dir, std::vector<std::string> args, int timeLimitMs, ProgramOutcome& outcome,
         std::string& problem) {
    const std::string what = "git " + args.front();
    args.insert(args.begin(), {"git", "-C", dir});
    if (auto error = RunProgram(args, outcome, Unattended(timeLimitMs))) {
        problem = "git is not available (" + *error + ")";
        return false;
    }
    if (outcome.TimedOut) {
        problem = Format("%s did not end within %d s", what.c_str(), timeLimitMs / 1000);
        return false;
    }
    if (outcome.ExitCode != 0) {
        problem = what + " failed: " + GitOutputTrimmed(outcome.Output);
        return false;
    }
    return true;
}

// The number git printed; -1 when it printed none.
int CountOf(const std::string& output) {
    const std::string text = GitOutputTrimmed(output);
    int count = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), count);
    return ec == std::errc() && end == text.data() + text.size() ? count : -1;
}

std::string Commits(int count) {
    return Format("%d commit%s", count, count == 1 ? "" : "s");
}

constexpr const char* kHeads = "refs/heads/";

}  // namespace

PushResult PushToUpstream(const std::string& dir, int timeLimitMs) {
    PushResult result;
    ProgramOutcome out;
    // Local questions get the same limit: a work tree on a network share may hang as well.
    if (!Git(dir, {"symbolic-ref", "--quiet", "HEAD"}, timeLimitMs, out, result.Text)) {
        if (out.ExitCode == 1) result.Text = "no branch is checked out in '" + dir + "'; nothing pushed";
        return result;
    }
    const std::string head = GitOutputTrimmed(out.Output);
    if (head.rfind(kHeads, 0) != 0) {
        result.Text = "no branch is checked out in '" + dir + "'; nothing pushed";
        return result;
    }
    const std::string branch = head.substr(std::string(kHeads).size());
    std::string remote;
    std::string merge;
    std::string ignored;
    if (Git(dir, {"config", "--get", "branch." + branch + ".remote"}, timeLimitMs, out, ignored))
        remote = GitOutputTrimmed(out.Output);
    if (Git(dir, {"config", "--get", "branch." + branch + ".merge"}, timeLimitMs, out, ignored))
        merge = GitOutputTrimmed(out.Output);
    // A branch of the remote, named in full: anything else (a "+" that would force) is no upstream.
    if (remote.empty() || merge.rfind(kHeads, 0) != 0) {
        result.Text = "the branch '" + branch +
                      "' has no upstream; nothing pushed (give it one once: git push -u REMOTE " + branch +
                      ")";
        return result;
    }
    const std::string upstream = remote + "/" + merge.substr(std::string(kHeads).size());

    // What the upstream holds now: its commit, by the fetch's own record of what it fetched.
    if (!Git(dir, {"fetch", "--quiet", "--no-tags", "--", remote, merge}, timeLimitMs, out, result.Text)) {
        result.Text += "; nothing pushed";
        return result;
    }
    if (!Git(dir, {"rev-parse", "--verify", "--quiet", "FETCH_HEAD^{commit}"}, timeLimitMs, out, result.Text))
        return result;
    const std::string theirs = GitOutputTrimmed(out.Output);
    if (!Git(dir, {"rev-list", "--count", head + ".." + theirs}, timeLimitMs, out, result.Text))
        return result;
    const int missing = CountOf(out.Output);
    if (missing != 0) {
        result.Text = missing > 0
                          ? Format(
                                "the upstream %s has %s this folder does not have: nothing pushed; pull "
                                "them in by hand",
                                upstream.c_str(), Commits(missing).c_str())
                          : "git rev-list gave no count; nothing pushed";
        return result;
    }
    if (!Git(dir, {"rev-list", "--count", theirs + ".." + head}, timeLimitMs, out, result.Text))
        return result;
    const int waiting = CountOf(out.Output);
    if (waiting < 0) {
        result.Text = "git rev-list gave no count; nothing pushed";
        return result;
    }
    if (waiting == 0) {
        result.Done = true;
        result.Text = "nothing to push: " + upstream + " holds every commit";
        return result;
    }
    // The branch to its upstream branch by name, a fast-forward or nothing.
    if (!Git(dir, {"push", "--quiet", "--", remote, head + ":" + merge}, timeLimitMs, out, result.Text)) {
        result.Text += Format("; %s kept here, pushed by the next push", Commits(waiting).c_str());
        return result;
    }
    result.Done = true;
    result.Pushed = waiting;
    result.Text = "pushed " + Commits(waiting) + " to " + upstream;
    return result;
}

}  // namespace velt
