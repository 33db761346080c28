#pragma once

#include <string>

namespace velt {

// How long one git command that reaches the upstream (fetch, push) may take before it is ended: an
// unattended run never waits for a network that does not answer.
inline constexpr int kGitNetworkTimeLimitMs = 120000;

// What a push to the upstream did.
struct PushResult {
    bool Done = false;  // the upstream holds every commit of the branch now (none may have waited)
    int Pushed = 0;     // commits sent
    // "pushed 2 commits to origin/main", "nothing to push: ...", or why nothing was pushed.
    std::string Text;
};

// Pushes the branch checked out in the git work tree that holds dir to its upstream (the remote and
// branch git's branch.NAME.remote and branch.NAME.merge name), never forced. The upstream is fetched
// first: when it has commits the branch lacks (another site pushed), nothing is pushed and both are left
// as they are, for a person to bring together. A push that fails leaves the local commits as they are;
// the next push sends them. git is started by its argument vector, with an environment that keeps it
// from asking for anything (no terminal prompt, no password program, no credential window), each of its
// network commands ended after timeLimitMs.
PushResult PushToUpstream(const std::string& dir, int timeLimitMs = kGitNetworkTimeLimitMs);

}  // namespace velt
