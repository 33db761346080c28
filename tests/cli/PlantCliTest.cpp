#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Cli.h"
#include "plant/GitSites.h"
#include "plant/PlantFixture.h"
#include "plant/UtcTime.h"
#include "platform/InterruptSignal.h"
#include "platform/PathNames.h"
#include "support/LoopbackPorts.h"
#include "support/StandInProgram.h"
#include "support/SystemCases.h"

namespace velt {
namespace {

// veltcfg plant run in this process against simulated modules on threads of the test.
class PlantCliThreads : public test::PlantFixture {
  protected:
    struct Run {
        int Exit;
        std::string Out;
        std::string Err;
    };

    static Run Veltcfg(std::vector<std::string> args) {
        args.insert(args.begin(), {"--templates", std::string(VELT_SOURCE_DIR) + "/Templates"});
        std::ostringstream out;
        std::ostringstream err;
        const int rc = cli::RunCli(args, "", out, err, false);
        return {rc, out.str(), err.str()};
    }
    std::string Address(size_t i) { return "127.0.0.1:" + std::to_string(threads[i]->Port()); }
    // plant restore of module NAME's approved file into the backup folder, its input a terminal that
    // gives answer.
    Run Restore(const std::string& name, const std::string& answer,
                const std::vector<std::string>& more = {}) {
        std::vector<std::string> all = {"--templates", std::string(VELT_SOURCE_DIR) + "/Templates",
                                        "plant",       "restore",
                                        inventoryPath, name,
                                        "--into",      dir.File("backups"),
                                        "--approved"};
        all.insert(all.end(), more.begin(), more.end());
        std::istringstream in(answer);
        std::ostringstream out;
        std::ostringstream err;
        const int rc = cli::RunCli(all, "", out, err, false, &in, true);
        return {rc, out.str(), err.str()};
    }

    std::unique_ptr<RioModel> approved = test::ExamplePlant();
};

// One line a module in columns, then the summary; the exit code follows the worst module: 0 all the
// same, 1 some differ, 2 some not checked (which wins over 1).
TEST_F(PlantCliThreads, CheckLinesAndExitCodes) {
    auto changed = std::make_unique<RioModel>(*approved);
    changed->Cfg.Baud = 2;
    AddModule("PRESS-1", *approved);
    AddModule("P2", *changed);
    test::ClosedPort refused;
    const std::string refusedAddress = "127.0.0.1:" + std::to_string(refused.Port());

    Start({}, "GONE," + refusedAddress + ",line3.VeltAbRioAdpt\r\n");
    const size_t width = std::max({Address(0).size(), Address(1).size(), refusedAddress.size()});
    auto pad = [&](const std::string& a) { return a + std::string(width - a.size() + 2, ' '); };
    Run run = Veltcfg({"plant", "check", inventoryPath, "--jobs", "2"});
    EXPECT_EQ(2, run.Exit);
    EXPECT_EQ("PRESS-1  " + pad(Address(0)) + "same\n" + "P2       " + pad(Address(1)) +
                  "differs: 1 difference\n" + "GONE     " + pad(refusedAddress) +
                  "unreachable: TCP Connect Error=Connection refused (10061)\n" +
                  "3 modules: 1 same, 1 differs, 1 not checked\n",
              run.Out);
    EXPECT_EQ("", run.Err);

    // Without the unreachable module: 1, since one differs.
    test::WriteWholeFile(inventoryPath, "name,address,file\nPRESS-1," + Address(0) +
                                            ",line3.VeltAbRioAdpt\nP2," + Address(1) +
                                            ",line3.VeltAbRioAdpt\n");
    EXPECT_EQ(1, Veltcfg({"plant", "check", inventoryPath}).Exit);
    test::WriteWholeFile(inventoryPath,
                         "name,address,file\nPRESS-1," + Address(0) + ",line3.VeltAbRioAdpt\n");
    EXPECT_EQ(0, Veltcfg({"plant", "check", inventoryPath}).Exit);
}

// A module taken out with '#' is named on stderr and never stops the run: the exit code is the other
// modules'.
TEST_F(PlantCliThreads, ACommentedOutModuleIsNamedAndTheOthersRun) {
    AddModule("PRESS-1", *approved);
    Start({}, "#OLD-PRESS,10.0.0.99,line3.VeltAbRioAdpt\r\n");
    // check: the module is the same (0); backup: its first backup, a change (1).
    for (const auto& [command, exit] : {std::pair<std::string, int>{"check", 0}, {"backup", 1}}) {
        std::vector<std::string> args = {"plant", command, inventoryPath};
        if (command == "backup") args.insert(args.end(), {"--into", dir.File("backups")});
        const Run run = Veltcfg(args);
        EXPECT_EQ(exit, run.Exit) << command << ": " << run.Err;
        EXPECT_EQ(
            "veltcfg: " + inventoryPath +
                " line 3: the module \"#OLD-PRESS\" at 10.0.0.99 is commented out ('#'): not checked or "
                "backed up (put the name in double quotes if it starts with '#')\n",
            run.Err)
            << command;
        EXPECT_EQ(std::string::npos, run.Out.find("OLD-PRESS")) << command;
    }
}

// --json: every module with its state and the rows of compare.
TEST_F(PlantCliThreads, CheckJson) {
    auto changed = std::make_unique<RioModel>(*approved);
    changed->Cfg.Baud = 2;
    AddModule("P\xC3\xBC", *changed);
    Start();
    const Run run = Veltcfg({"plant", "check", inventoryPath, "--json"});
    EXPECT_EQ(1, run.Exit);
    EXPECT_EQ(
        "{\"modules\":[{\"name\":\"P\\u00fc\",\"address\":\"127.0.0.1\",\"port\":" +
            std::to_string(threads[0]->Port()) +
            ",\"file\":\"line3.VeltAbRioAdpt\",\"state\":\"differs\",\"text\":\"differs: 1 difference\","
            "\"message\":\"\",\"differences\":[{\"tag\":16777216,\"kind\":\"root\",\"subject\":\"Baud\","
            "\"a\":\"115k\",\"b\":\"230k\",\"text\":\"Baud: 115k / 230k\"}]}],"
            "\"summary\":{\"modules\":1,\"same\":0,\"differ\":1,\"noApprovedFile\":0,\"notChecked\":0,"
            "\"stopped\":0}}\n",
        run.Out);
}

// The first backup is a change (1), the next night without one is 0; --json tells the same.
TEST_F(PlantCliThreads, BackupExitCodes) {
    AddModule("M", *approved);
    Start();
    const std::string into = dir.File("backups");
    Run run = Veltcfg({"plant", "backup", inventoryPath, "--into", into});
    EXPECT_EQ(1, run.Exit) << run.Err;
    EXPECT_EQ("M  " + Address(0) + "  first backup\n1 module: 0 unchanged, 1 changed\n", run.Out);
    run = Veltcfg({"plant", "backup", inventoryPath, "--into", into, "--json"});
    EXPECT_EQ(0, run.Exit) << run.Err;
    EXPECT_EQ("{\"modules\":[{\"name\":\"M\",\"address\":\"127.0.0.1\",\"port\":" +
                  std::to_string(threads[0]->Port()) +
                  ",\"file\":\"line3.VeltAbRioAdpt\",\"state\":\"unchanged\",\"text\":\"unchanged\","
                  "\"changed\":false,"
                  "\"differences\":0,\"history\":null,\"message\":\"\"}],\"summary\":{\"modules\":1,"
                  "\"unchanged\":1,"
                  "\"changed\":0,\"notBackedUp\":0,\"stopped\":0},\"committed\":false}\n",
              run.Out);
}

// --git --push: the run's commit goes to the upstream, with its count after the summary. A refused push
// keeps the commit and exits 2 (not everything done); the next run pushes what waits. An upstream that
// another site pushed to first is left as it is, and so is the folder; without an upstream, exit 2.
TEST_F(PlantCliThreads, BackupPushesToTheUpstream) {
    if (!test::HaveGit()) GTEST_SKIP() << "no git here";
    AddModule("M", *approved);
    Start();
    test::GitSites sites;
    const std::string into = sites.Site("site-a");
    const std::vector<std::string> backup = {"plant", "backup", inventoryPath, "--into",
                                             into,    "--git",  "--push"};
    Run run = Veltcfg(backup);
    EXPECT_EQ(1, run.Exit) << run.Err;
    EXPECT_EQ("M  " + Address(0) +
                  "  first backup\n1 module: 0 unchanged, 1 changed\npushed 1 commit to origin/main\n",
              run.Out);
    EXPECT_EQ(test::GitSites::Head(into), test::GitSites::Head(sites.Upstream()));

    sites.Refuse();
    test::GitSites::Commit(into, "notes.txt", "waiting");
    const std::string waiting = test::GitSites::Head(into);
    run = Veltcfg(backup);
    EXPECT_EQ(2, run.Exit);
    EXPECT_EQ("M  " + Address(0) + "  unchanged\n1 module: 1 unchanged, 0 changed\n", run.Out);
    EXPECT_EQ(0u, run.Err.find("veltcfg: --push: git push failed: ")) << run.Err;
    EXPECT_NE(std::string::npos, run.Err.find("pushes are closed tonight")) << run.Err;
    EXPECT_NE(std::string::npos, run.Err.find("; 1 commit kept here, pushed by the next push\n")) << run.Err;
    EXPECT_EQ(waiting, test::GitSites::Head(into));

    sites.Accept();
    run = Veltcfg(backup);
    EXPECT_EQ(0, run.Exit) << run.Err;
    EXPECT_EQ("M  " + Address(0) +
                  "  unchanged\n1 module: 1 unchanged, 0 changed\npushed 1 commit to origin/main\n",
              run.Out);
    EXPECT_EQ(waiting, test::GitSites::Head(sites.Upstream()));

    const std::string other = sites.Site("site-b");
    test::GitSites::Commit(other, "plan.txt", "from site b");
    test::Git(other, {"push", "--quiet", "origin", "main"});
    test::GitSites::Commit(into, "notes.txt", "waiting again");
    run = Veltcfg(backup);
    EXPECT_EQ(2, run.Exit);
    EXPECT_EQ(
        "veltcfg: --push: the upstream origin/main has 1 commit this folder does not have: nothing pushed; "
        "pull them in by hand\n",
        run.Err);
    EXPECT_EQ(test::GitSites::Head(other), test::GitSites::Head(sites.Upstream()));

    test::Git(into, {"config", "--unset", "branch.main.remote"});
    run = Veltcfg(backup);
    EXPECT_EQ(2, run.Exit);
    EXPECT_NE(std::string::npos, run.Err.find("has no upstream; nothing pushed")) << run.Err;
}

// plant restore --git --push: the restore's commit goes to the upstream. Refused, the restore stands and
// its commit is kept, the exit code 2; the next restore that commits nothing pushes what waits.
TEST_F(PlantCliThreads, RestorePushesItsCommit) {
    if (!test::HaveGit()) GTEST_SKIP() << "no git here";
    auto changed = std::make_unique<RioModel>(*approved);
    changed->Cfg.Baud = 2;
    AddModule("M", *changed);
    Start();
    test::GitSites sites;
    const std::string into = sites.SiteAt(dir.File("backups"));
    const std::string before = test::GitSites::Head(sites.Upstream());
    sites.Refuse();
    Run run = Restore("M", "", {"--yes", "--git", "--push"});
    EXPECT_EQ(2, run.Exit);
    EXPECT_EQ(0u, run.Out.find("M  " + Address(0) + "  restored the approved file")) << run.Out;
    EXPECT_EQ(0u, run.Err.find("veltcfg: --push: git push failed: ")) << run.Err;
    const std::string kept = test::GitSites::Head(into);
    EXPECT_NE(before, kept) << "the restore's commit is made";
    EXPECT_EQ(before, test::GitSites::Head(sites.Upstream()));

    sites.Accept();
    run = Restore("M", "", {"--yes", "--git", "--push"});
    EXPECT_EQ(0, run.Exit) << run.Err;
    EXPECT_EQ("M  " + Address(0) +
                  "  already holds the approved file; nothing written\npushed 1 commit to origin/main\n",
              run.Out);
    EXPECT_EQ(kept, test::GitSites::Head(sites.Upstream()));
}

TEST_F(PlantCliThreads, ReportIsWritten) {
    AddModule("M", *approved);
    Start();
    const std::string out = dir.File("plant.html");
    const Run run = Veltcfg({"plant", "report", inventoryPath, "-o", out});
    EXPECT_EQ(0, run.Exit) << run.Err;
    EXPECT_EQ("", run.Out);
    EXPECT_NE(std::string::npos, test::ReadWholeFile(out).find("<td class=\"state\">same</td>"));
}

// A simulator's request log that a test can wait on: it tells when a request has reached the module.
class RequestWatch : public std::streambuf {
  public:
    void WaitFor(const std::string& text) {
        std::unique_lock lock(mutex_);
        seen_.wait(lock, [&] { return text_.find(text) != std::string::npos; });
    }

  protected:
    int_type overflow(int_type c) override {
        if (c == traits_type::eof()) return traits_type::not_eof(c);
        {
            std::lock_guard lock(mutex_);
            text_ += traits_type::to_char_type(c);
        }
        seen_.notify_all();
        return c;
    }

  private:
    std::mutex mutex_;
    std::condition_variable seen_;
    std::string text_;
};

// Ctrl+C while a module is silent: the wait ends at once, the finished module and the stopped one
// are shown, the summary says what was not done, and the exit code is 2.
TEST_F(PlantCliThreads, CtrlCStopsCleanly) {
    AddModule("A", *approved);
    AddSilentModule("SILENT", *approved);
    Start();
    RequestWatch watch;
    std::ostream log(&watch);
    threads[1]->Server().SetLog(&log);

    Run run{};
    // One job: SILENT starts after A has finished. The handler is in place before any module starts.
    std::thread veltcfg([&] { run = Veltcfg({"plant", "check", inventoryPath, "--jobs", "1"}); });
    watch.WaitFor("Identify");
    EXPECT_EQ(std::optional<bool>(true), DeliverStopRequest(StopRequest::CtrlC));
    veltcfg.join();
    EXPECT_EQ(2, run.Exit);
    EXPECT_EQ("A       " + Address(0) + "  same\n" + "SILENT  " + Address(1) +
                  "  stopped\n2 modules: 1 same, 1 stopped before the end\n",
              run.Out);
    EXPECT_EQ("veltcfg: stopped by Ctrl+C; 1 module not done\n", run.Err);
    threads.clear();  // the servers end before the log they write to
}

// A version that would clear the module (a 0-byte approved file reads as no rack and no BT module) is
// named as such in the question, and with --yes written only when --allow-empty says so.
TEST_F(PlantCliThreads, AnEmptyVersionIsNamedAndNotWrittenUnasked) {
    AddModule("M", *approved);
    Start();
    test::WriteWholeFile(dir.File(test::kApprovedFile), "");
    auto restore = [&](const std::string& answer, const std::vector<std::string>& more) {
        return Restore("M", answer, more);
    };
    const auto written = [&] {
        const auto commands = Commands(0);
        return std::find(commands.begin(), commands.end(), "WriteRioCfg") != commands.end();
    };

    Run run = restore("", {"--yes"});
    EXPECT_EQ(2, run.Exit);
    EXPECT_EQ(
        "veltcfg: the approved file is an empty configuration (no rack, no BT module) and would clear the "
        "module; give --allow-empty to write it\n",
        run.Err);
    EXPECT_NE(std::string::npos, run.Out.find("not restored: not confirmed; nothing written")) << run.Out;
    EXPECT_FALSE(written());

    run = restore("n\n", {});
    EXPECT_EQ(0u,
              run.Err.find("The approved file is an empty configuration (no rack, no BT module): writing it "
                           "clears the module. Write the approved file to 'M' at "))
        << run.Err;
    EXPECT_FALSE(written());

    run = restore("", {"--yes", "--allow-empty"});
    EXPECT_EQ(0, run.Exit) << run.Err;
    EXPECT_TRUE(written());
}

// A module that calls itself otherwise than at its last good backup (another module may stand at the
// address) is said first in the question, and with --yes written only when --any-name says so.
TEST_F(PlantCliThreads, AModuleThatCallsItselfOtherwiseIsNamedAndNotWrittenUnasked) {
    auto changed = std::make_unique<RioModel>(*approved);
    changed->Cfg.Baud = 2;
    AddModule("M", *changed).State.Identity.Name = "LINE-5";
    Start();
    std::filesystem::create_directories(PathFromUtf8(dir.File("backups")));
    test::WriteWholeFile(dir.File("backups/backup-log.csv"),
                         "time,name,address,result,changed,differences,message,reported name\r\n"
                         "20240201T020000Z,M," +
                             Address(0) + ",ok,yes,,first backup,LINE-4\r\n");
    const auto written = [&] {
        const auto commands = Commands(0);
        return std::find(commands.begin(), commands.end(), "WriteRioCfg") != commands.end();
    };
    const std::string change = "the module at " + Address(0) +
                               " now calls itself 'LINE-5'; at its last backup it called itself 'LINE-4'";

    Run run = Restore("M", "", {"--yes"});
    EXPECT_EQ(2, run.Exit);
    EXPECT_EQ("veltcfg: " + change + "; give --any-name to write the approved file to it\n", run.Err);
    EXPECT_EQ("M  " + Address(0) + "  not restored: not confirmed; nothing written\n", run.Out);
    EXPECT_FALSE(written());

    // --allow-empty says nothing of the name.
    run = Restore("M", "", {"--yes", "--allow-empty"});
    EXPECT_EQ(2, run.Exit);
    EXPECT_FALSE(written());

    run = Restore("M", "n\n");
    EXPECT_EQ(2, run.Exit);
    EXPECT_EQ("T" + change.substr(1) + ". Write the approved file to 'M' at " + Address(0) +
                  "? Its configuration is replaced (1 difference). [y/N] ",
              run.Err);
    EXPECT_FALSE(written());

    run = Restore("M", "", {"--yes", "--any-name"});
    EXPECT_EQ(0, run.Exit) << run.Err;
    EXPECT_EQ("", run.Err);
    EXPECT_TRUE(written());
}

// restore on a terminal: the differences and the question; "n" writes nothing, "y" restores. With --yes
// nothing is asked, and a module that is not in the inventory is named.
TEST_F(PlantCliThreads, RestoreAsksOnTheTerminal) {
    auto changed = std::make_unique<RioModel>(*approved);
    changed->Cfg.Baud = 2;
    AddModule("M", *changed);
    Start();
    const std::string into = dir.File("backups");
    const std::vector<std::string> args = {"--templates", std::string(VELT_SOURCE_DIR) + "/Templates",
                                           "plant",       "restore",
                                           inventoryPath, "M",
                                           "--into",      into,
                                           "--approved"};
    auto restore = [&](const std::string& answer, const std::vector<std::string>& more = {}) {
        return Restore("M", answer, more);
    };
    const std::string question = "Write the approved file to 'M' at " + Address(0) +
                                 "? Its configuration is replaced (1 difference). [y/N] ";
    const std::string differences =
        "What the module holds (a) against the approved file (b):\n  Baud: 230k / 115k\n";
    Run run = restore("n\n");
    EXPECT_EQ(2, run.Exit);
    EXPECT_EQ(differences + "M  " + Address(0) + "  not restored: not confirmed; nothing written\n", run.Out);
    EXPECT_EQ(question, run.Err);

    run = restore("y\n");
    EXPECT_EQ(0, run.Exit) << run.Err;
    EXPECT_EQ(
        differences + "M  " + Address(0) +
            "  restored the approved file: 1 difference written, read back the same (previous in history/M/",
        run.Out.substr(0, run.Out.find("history/M/") + 10));

    run = restore("", {"--yes"});
    EXPECT_EQ(0, run.Exit) << run.Err;
    EXPECT_EQ("M  " + Address(0) + "  already holds the approved file; nothing written\n", run.Out);
    EXPECT_EQ("", run.Err);

    std::vector<std::string> other = args;
    other[5] = "m";
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(2, cli::RunCli(other, "", out, err, false, nullptr, false));
    other.emplace_back("--yes");
    std::ostringstream err2;
    EXPECT_EQ(2, cli::RunCli(other, "", out, err2, false));
    EXPECT_EQ("veltcfg: no module 'm' in " + inventoryPath + "\n", err2.str());
}

// Unattended runs: the hooks hear of what changed since the run before, from the backup log or, for
// check, the check log in --backups; a failing hook is told and leaves the exit code as it was.
TEST_F(PlantCliThreads, HooksHearOfChanges) {
    AddModule("M", *approved);
    Start();
    const std::string into = dir.File("backups");
    const std::string record = dir.File("record.txt");
    const std::string probe = std::string("\"") + VELT_HOOK_PROBE_PATH + "\" \"" + record + "\"";
    auto recorded = [&] {
        std::error_code ec;
        return std::filesystem::exists(PathFromUtf8(record), ec) ? test::ReadLines(record)
                                                                 : std::vector<std::string>{};
    };
    const std::vector<std::string> backup = {"plant",           "backup",       inventoryPath,
                                             "--into",          into,           "--on-change",
                                             probe + " backup", "--on-failure", probe + " --exit 4"};
    const std::vector<std::string> check = {"plant", "check",       inventoryPath,   "--backups",
                                            into,    "--on-change", probe + " check"};
    EXPECT_EQ(1, Veltcfg(backup).Exit);  // first backup: no change to tell
    EXPECT_EQ(0, Veltcfg(check).Exit);   // first check: the same
    EXPECT_EQ(std::vector<std::string>{}, recorded());

    auto changed = std::make_unique<RioModel>(*approved);
    changed->Cfg.Baud = 2;
    threads[0]->With([&](sim::ModuleSim& s) { sim::StoreImage(*changed, s.State); });
    Run run = Veltcfg(check);
    EXPECT_EQ(1, run.Exit);
    EXPECT_EQ("", run.Err);
    run = Veltcfg(backup);
    EXPECT_EQ(1, run.Exit) << run.Err;
    EXPECT_EQ(1, Veltcfg(check).Exit);  // still differs: nothing new to tell
    const std::string env = " VELT_MODULE=M VELT_ADDRESS=" + Address(0);
    EXPECT_EQ((std::vector<std::string>{
                  "[check]" + env + " VELT_STATE=differs VELT_MESSAGE=differs: 1 difference VELT_FILE=" +
                      dir.File("line3.VeltAbRioAdpt"),
                  "[backup]" + env + " VELT_STATE=changed VELT_MESSAGE=" +
                      run.Out.substr(run.Out.find("changed"), run.Out.find('\n') - run.Out.find("changed")) +
                      " VELT_FILE=" + PathInFolder(into, "M.VeltAbRioAdpt")}),
              recorded());

    // The module stops answering: --on-failure runs, fails, and is told; the exit code is the backup's.
    threads.clear();
    run = Veltcfg(backup);
    EXPECT_EQ(2, run.Exit);
    EXPECT_NE(std::string::npos,
              run.Err.find("veltcfg: --on-failure for 'M': exit code 4: probe failing on purpose\n"))
        << run.Err;
    // The header and a line for each of the three checks.
    EXPECT_EQ(4u, test::ReadLines(into + "/check-log.csv").size());
}

// plant check --backups DIR tells on stderr each module whose last backup taken in DIR is stale, as
// the Plant window marks it; a folder without a backup log keeps no backups and tells nothing.
TEST(PlantCli, CheckTellsStaleBackups) {
    test::TempDir dir;
    test::ClosedPort refused[3];
    const auto address = [&refused](int i) { return "127.0.0.1:" + std::to_string(refused[i].Port()); };
    const std::string inv = dir.File("plant.csv");
    test::WriteWholeFile(inv, "name,address,file,tags\nOLD," + address(0) + ",,\nFRESH," + address(1) +
                                  ",,\nNEVER," + address(2) + ",,\n");
    const auto now = std::chrono::system_clock::now();
    const std::string backups = dir.File("backups");
    std::filesystem::create_directory(backups);
    const std::vector<std::string> args = {"plant", "check", inv, "--backups", backups};
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(2, cli::RunCli(args, "", out, err, false));
    EXPECT_EQ("", err.str());

    std::filesystem::remove(backups + "/check-log.csv");
    test::WriteWholeFile(backups + "/backup-log.csv",
                         "time,name,address,result,changed,differences,message,reported name\r\n" +
                             UtcStamp(now - std::chrono::hours(24 * 9 + 1)) + ",OLD," + address(0) +
                             ",ok,no,0,,\r\n" + UtcStamp(now - std::chrono::hours(1)) + ",FRESH," +
                             address(1) + ",ok,no,0,,\r\n");
    std::ostringstream out2;
    std::ostringstream err2;
    EXPECT_EQ(2, cli::RunCli(args, "", out2, err2, false));
    EXPECT_EQ(
        "veltcfg: OLD: last backup taken 9 days ago (stale after 7 days)\n"
        "veltcfg: NEVER: no backup taken (stale after 7 days)\n",
        err2.str());
}

// Wrong usage and an inventory that does not read: the message, nothing checked.
TEST(PlantCli, UsageAndInventoryErrors) {
    test::TempDir dir;
    const std::string inv = dir.File("plant.csv");
    test::WriteWholeFile(inv, "name,address,file,tags\nA,10.1.2,,\n");
    const struct {
        std::vector<std::string> Args;
        int Exit;
        std::string Err;
    } cases[] = {
        {{"plant"}, 2, "veltcfg: missing plant command (check, backup, report, restore or schedule)\n"},
        {{"plant", "audit"},
         2,
         "veltcfg: unknown plant command 'audit' (check, backup, report, restore or schedule)\n"},
        {{"plant", "check"}, 2, "veltcfg: missing INVENTORY\n"},
        {{"plant", "check", inv, "--jobs", "0"}, 2, "veltcfg: invalid value '0' for --jobs (1-256)\n"},
        {{"plant", "check", inv, "--jobs", "257"}, 2, "veltcfg: invalid value '257' for --jobs (1-256)\n"},
        {{"plant", "check", inv, "--into", "x"}, 2, "veltcfg: unknown option '--into'\n"},
        {{"plant", "backup", inv}, 2, "veltcfg: missing '--into DIR'\n"},
        {{"plant", "report", inv}, 2, "veltcfg: missing '-o OUT'\n"},
        {{"plant", "check", inv},
         2,
         "veltcfg: " + inv + " line 2: address \"10.1.2\" is not an IPv4 address\n"},
        {{"plant", "backup", inv, "--into", dir.File("b")},
         2,
         "veltcfg: " + inv + " line 2: address \"10.1.2\" is not an IPv4 address\n"},
        {{"plant", "report", inv, "-o", dir.File("r.html")},
         1,
         "veltcfg: " + inv + " line 2: address \"10.1.2\" is not an IPv4 address\n"},
        {{"plant", "restore", inv, "A", "--into", "b", "--approved"},
         2,
         "veltcfg: plant restore asks before it writes, and its input is not a terminal; give --yes to "
         "restore without asking\n"},
        {{"plant", "restore", inv, "--into", "b", "--approved", "--yes"}, 2, "veltcfg: missing NAME\n"},
        {{"plant", "restore", inv, "A", "--into", "b", "--yes"},
         2,
         "veltcfg: give one of '--approved' and '--version STAMP'\n"},
        {{"plant", "restore", inv, "A", "--into", "b", "--approved", "--version", "x", "--yes"},
         2,
         "veltcfg: give one of '--approved' and '--version STAMP'\n"},
        {{"plant", "restore", inv, "A", "--approved", "--yes"}, 2, "veltcfg: missing '--into DIR'\n"},
        {{"plant", "backup", inv, "--into", "b", "--push"},
         2,
         "veltcfg: --push needs --git: it pushes what the run commits\n"},
        {{"plant", "restore", inv, "A", "--into", "b", "--approved", "--yes", "--push"},
         2,
         "veltcfg: --push needs --git: it pushes what the run commits\n"},
        {{"plant", "check", inv, "--on-failure", "notify"},
         2,
         "veltcfg: --on-change and --on-failure need '--backups DIR', where plant check keeps its log\n"},
        {{"plant", "backup", inv, "--into", "b", "--on-change", "\"notify"},
         2,
         "veltcfg: invalid value for --on-change: a quote is not closed in '\"notify'\n"},
        {{"plant", "check", dir.File("none.csv")},
         2,
         "veltcfg: inventory: cannot open '" + dir.File("none.csv") + "': " + test::NoSuchFileText() + "\n"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(c.Exit, cli::RunCli(c.Args, "", out, err, false)) << c.Args.back();
        EXPECT_EQ("", out.str());
        const std::string e = err.str();
        EXPECT_EQ(c.Err, e.substr(0, e.find("Try 'veltcfg --help'"))) << c.Args.back();
    }
}

}  // namespace
}  // namespace velt
