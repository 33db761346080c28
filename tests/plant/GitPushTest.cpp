#include "plant/GitPush.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "plant/GitSites.h"

namespace velt {
namespace {

class GitPush : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::HaveGit()) GTEST_SKIP() << "no git here";
        sites.emplace();
        site = sites->Site("site-a");
    }
    std::optional<test::GitSites> sites;
    std::string site;
};

// The site's new commits go to the upstream, counted; a push with nothing new sends nothing and is done.
TEST_F(GitPush, NewCommitsArePushedAndCounted) {
    test::GitSites::Commit(site, "A.VeltAbRioAdpt", "one");
    test::GitSites::Commit(site, "B.VeltAbRioAdpt", "two");
    const PushResult push = PushToUpstream(site);
    EXPECT_TRUE(push.Done) << push.Text;
    EXPECT_EQ(2, push.Pushed);
    EXPECT_EQ("pushed 2 commits to origin/main", push.Text);
    EXPECT_EQ(test::GitSites::Head(site), test::GitSites::Head(sites->Upstream()));

    const PushResult again = PushToUpstream(site);
    EXPECT_TRUE(again.Done);
    EXPECT_EQ(0, again.Pushed);
    EXPECT_EQ("nothing to push: origin/main holds every commit", again.Text);
}

// Another site pushed first: this one's commit stays here and the upstream stays as it is, with the count
// of what this folder lacks.
TEST_F(GitPush, AnUpstreamAheadIsLeftAsItIs) {
    const std::string other = sites->Site("site-b");
    test::GitSites::Commit(other, "B.VeltAbRioAdpt", "from site b");
    ASSERT_TRUE(PushToUpstream(other).Done);
    const std::string upstream = test::GitSites::Head(sites->Upstream());
    test::GitSites::Commit(site, "A.VeltAbRioAdpt", "from site a");
    const std::string mine = test::GitSites::Head(site);

    const PushResult push = PushToUpstream(site);
    EXPECT_FALSE(push.Done);
    EXPECT_EQ(0, push.Pushed);
    EXPECT_EQ(
        "the upstream origin/main has 1 commit this folder does not have: nothing pushed; pull them in by "
        "hand",
        push.Text);
    EXPECT_EQ(upstream, test::GitSites::Head(sites->Upstream()));
    EXPECT_EQ(mine, test::GitSites::Head(site));
}

// The upstream refuses the push: the commit is kept here, the refusal told, and the next push, once
// the upstream takes it, sends it with what was committed since.
TEST_F(GitPush, ARefusedPushIsKeptForTheNextOne) {
    sites->Refuse();
    test::GitSites::Commit(site, "A.VeltAbRioAdpt", "one");
    const std::string mine = test::GitSites::Head(site);
    const std::string upstream = test::GitSites::Head(sites->Upstream());
    const PushResult refused = PushToUpstream(site);
    EXPECT_FALSE(refused.Done);
    EXPECT_EQ(0, refused.Pushed);
    EXPECT_NE(std::string::npos, refused.Text.find("git push failed: ")) << refused.Text;
    EXPECT_NE(std::string::npos, refused.Text.find("pushes are closed tonight")) << refused.Text;
    EXPECT_NE(std::string::npos, refused.Text.find("; 1 commit kept here, pushed by the next push"))
        << refused.Text;
    EXPECT_EQ(mine, test::GitSites::Head(site));
    EXPECT_EQ(upstream, test::GitSites::Head(sites->Upstream()));

    sites->Accept();
    test::GitSites::Commit(site, "B.VeltAbRioAdpt", "two");
    const PushResult next = PushToUpstream(site);
    EXPECT_TRUE(next.Done) << next.Text;
    EXPECT_EQ(2, next.Pushed);
    EXPECT_EQ(test::GitSites::Head(site), test::GitSites::Head(sites->Upstream()));
}

// Without an upstream there is nowhere to push: said so, nothing done. An upstream that cannot be
// reached fails the fetch: nothing pushed, the commit kept.
TEST_F(GitPush, NoUpstreamOrNoneReachableIsSaid) {
    test::Git(site, {"config", "--unset", "branch.main.merge"});
    PushResult push = PushToUpstream(site);
    EXPECT_FALSE(push.Done);
    EXPECT_EQ("the branch 'main' has no upstream; nothing pushed (give it one once: git push -u REMOTE main)",
              push.Text);

    test::Git(site, {"config", "branch.main.merge", "refs/heads/main"});
    test::Git(site, {"remote", "set-url", "origin", sites->Upstream() + "-gone"});
    test::GitSites::Commit(site, "A.VeltAbRioAdpt", "one");
    push = PushToUpstream(site);
    EXPECT_FALSE(push.Done);
    EXPECT_EQ(0u, push.Text.find("git fetch failed: ")) << push.Text;
    EXPECT_NE(std::string::npos, push.Text.find("; nothing pushed")) << push.Text;
}

// An upstream that never answers (a network that swallows the connection) cannot hold an unattended run:
// the fetch is ended at the time limit, said so, nothing pushed and the commit kept.
TEST_F(GitPush, AnUpstreamThatNeverAnswersIsEndedAtTheTimeLimit) {
    // The connection program waits far beyond the limit before it would even start.
    test::Git(site, {"config", "core.sshCommand", "sleep 300;"});
    test::Git(site, {"remote", "set-url", "origin", "ssh://upstream.invalid/plant.git"});
    test::GitSites::Commit(site, "A.VeltAbRioAdpt", "one");
    const std::string mine = test::GitSites::Head(site);
    const PushResult push = PushToUpstream(site, 1000);
    EXPECT_FALSE(push.Done);
    EXPECT_EQ("git fetch did not end within 1 s; nothing pushed", push.Text);
    EXPECT_EQ(mine, test::GitSites::Head(site));
}

}  // namespace
}  // namespace velt
