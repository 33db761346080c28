#include <gtest/gtest.h>

#include <thread>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "files/ConfigWriter.h"
#include "plant/PlantBackup.h"
#include "plant/PlantFixture.h"
#include "platform/FileLock.h"
#include "platform/PathNames.h"
#include "platform/RunProgram.h"
#include "support/LoopbackPorts.h"

namespace velt {
namespace {

using Lines = std::vector<std::string>;
using namespace std::chrono;

// 2024-03-01 02:00:00 UTC, and the days after it.
system_clock::time_point Night(int day) {
    return sys_days{year{2024} / March / day} + hours{2};
}

class PlantBackupThreads : public test::PlantFixture {
  protected:
    // One run at the given time; "NAME STATE" for each module in the order delivered.
    Lines Backup(system_clock::time_point time, BackupRun* run = nullptr, bool git = false,
                 int lockWaitMs = 200) {
        PlantOptions options = Options(4);
        options.Clock = [time] { return time; };
        options.LockWaitMs = lockWaitMs;
        Lines lines;
        BackupRun r =
            BackupPlant(Load(), backups, git, options, [&](const InventoryModule& m, const ModuleBackup& b) {
                lines.push_back(m.Name + " " + BackupStateText(b));
            });
        if (run != nullptr) *run = std::move(r);
        return lines;
    }

    // One module, and its backup folder locked by another holder, as a running backup or restore has it.
    void StartHeldByAnother(FileLock& other) {
        AddModule("M", *approved);
        Start();
        std::filesystem::create_directories(backups);
        bool busy = false;
        ASSERT_FALSE(other.TryLock(backups + "/backup.lock", busy));
    }

    // Every file below the backup folder, relative to it.
    std::set<std::string> Files() {
        std::set<std::string> files;
        for (const auto& e : std::filesystem::recursive_directory_iterator(backups))
            if (e.is_regular_file())
                files.insert(std::filesystem::relative(e.path(), backups).generic_string());
        return files;
    }
    std::string Backed(const std::string& name) { return test::ReadWholeFile(backups + "/" + name); }
    std::string Log() { return test::ReadWholeFile(backups + "/backup-log.csv"); }
    std::string Address(size_t i) { return "127.0.0.1:" + std::to_string(threads[i]->Port()); }

    // Replaces what module i holds, as an engineer's download would.
    void Hold(size_t i, const RioModel& image) {
        threads[i]->With([&](sim::ModuleSim& s) { sim::StoreImage(image, s.State); });
    }

    std::unique_ptr<RioModel> approved = test::ExamplePlant();
    std::string backups = dir.File("backups");
};

// Two nights: the first takes every module's first backup; on the second one module was changed and
// one fails. Only the changed module gets a history file; the failing one keeps its backup untouched.
TEST_F(PlantBackupThreads, SecondRunKeepsHistoryOnlyForTheChangedModule) {
    AddModule("SAME", *approved);
    AddModule("CHANGING", *approved);
    AddModule("FLAKY", *approved);
    Start();
    BackupRun run;
    EXPECT_EQ((Lines{"SAME first backup", "CHANGING first backup", "FLAKY first backup"}),
              Backup(Night(1), &run));
    EXPECT_EQ("3 modules: 0 unchanged, 3 changed", run.Summary.Text());
    EXPECT_EQ(1, run.Summary.ExitCode());
    const std::string firstText = WriteConfig(*approved);
    EXPECT_EQ(firstText, Backed("SAME.VeltAbRioAdpt"));
    EXPECT_EQ(firstText, Backed("CHANGING.VeltAbRioAdpt"));

    auto changed = std::make_unique<RioModel>(*approved);
    changed->Cfg.Baud = 2;
    Hold(1, *changed);
    threads[2]->With([](sim::ModuleSim& s) { s.Faults.BadCheckSum = true; });
    EXPECT_EQ(
        (Lines{"SAME unchanged",
               "CHANGING changed: 1 difference (previous in history/CHANGING/20240302T020000Z.VeltAbRioAdpt)",
               "FLAKY not read: ReadRioCfg: RioCfg Invalid, CheckSum Invalid (last backup kept)"}),
        Backup(Night(2), &run));
    EXPECT_EQ("3 modules: 1 unchanged, 1 changed, 1 not backed up", run.Summary.Text());
    EXPECT_EQ(2, run.Summary.ExitCode());

    EXPECT_EQ((std::set<std::string>{"SAME.VeltAbRioAdpt", "CHANGING.VeltAbRioAdpt", "FLAKY.VeltAbRioAdpt",
                                     "history/CHANGING/20240302T020000Z.VeltAbRioAdpt", "backup-log.csv",
                                     "backup.lock"}),
              Files());
    EXPECT_EQ(firstText, Backed("history/CHANGING/20240302T020000Z.VeltAbRioAdpt"));
    EXPECT_EQ(WriteConfig(*changed), Backed("CHANGING.VeltAbRioAdpt"));
    EXPECT_EQ(firstText, Backed("FLAKY.VeltAbRioAdpt"));
    EXPECT_EQ(firstText, Backed("SAME.VeltAbRioAdpt"));

    EXPECT_EQ(
        "time,name,address,result,changed,differences,message,reported name,user,computer\r\n"
        "20240301T020000Z,SAME," +
            Address(0) +
            ",ok,yes,,first backup,SAME,anna,ENG-PC-3\r\n"
            "20240301T020000Z,CHANGING," +
            Address(1) +
            ",ok,yes,,first backup,CHANGING,anna,ENG-PC-3\r\n"
            "20240301T020000Z,FLAKY," +
            Address(2) +
            ",ok,yes,,first backup,FLAKY,anna,ENG-PC-3\r\n"
            "20240302T020000Z,SAME," +
            Address(0) +
            ",ok,no,0,,SAME,anna,ENG-PC-3\r\n"
            "20240302T020000Z,CHANGING," +
            Address(1) +
            ",ok,yes,1,previous backup in "
            "history/CHANGING/20240302T020000Z.VeltAbRioAdpt,CHANGING,anna,ENG-PC-3\r\n"
            "20240302T020000Z,FLAKY," +
            Address(2) +
            ",not read,no,,\"ReadRioCfg: RioCfg Invalid, CheckSum Invalid\",FLAKY,anna,ENG-PC-3\r\n",
        Log());
    EXPECT_TRUE(OnlyReadsReachedTheModules());
}

// A module that fails before its first backup says that there is none to keep; no file is made for it.
TEST_F(PlantBackupThreads, AFailureBeforeTheFirstBackupSaysThereIsNone) {
    AddModule("M", *approved);
    test::ClosedPort refused;
    Start({}, "GONE,127.0.0.1:" + std::to_string(refused.Port()) + ",\r\n");
    BackupRun run;
    EXPECT_EQ((Lines{"M first backup",
                     "GONE unreachable: TCP Connect Error=Connection refused (10061) (no backup yet)"}),
              Backup(Night(1), &run));
    EXPECT_EQ(2, run.Summary.ExitCode());
    EXPECT_EQ((std::set<std::string>{"M.VeltAbRioAdpt", "backup-log.csv", "backup.lock"}), Files());
}

// Changes within the same second never overwrite the history file of an earlier one, and the
// history's names sort as the runs happened (past ten runs too).
TEST_F(PlantBackupThreads, HistoryOfTheSameSecondIsKeptBesideTheFirstInOrder) {
    AddModule("M", *approved);
    Start();
    Backup(Night(1));
    auto changed = std::make_unique<RioModel>(*approved);
    changed->Cfg.Baud = 2;
    Hold(0, *changed);
    Backup(Night(2));
    Hold(0, *approved);
    EXPECT_EQ((Lines{"M changed: 1 difference (previous in history/M/20240302T020000Z_002.VeltAbRioAdpt)"}),
              Backup(Night(2)));
    for (int run = 3; run <= 11; ++run) {
        Hold(0, run % 2 == 0 ? *approved : *changed);
        Backup(Night(2));
    }
    // Version k of the same second replaced the image held before run k: the approved one first.
    std::vector<std::string> versions;
    for (const auto& file : Files())
        if (file.starts_with("history/M/")) versions.push_back(file);
    ASSERT_EQ(11u, versions.size());
    EXPECT_EQ("history/M/20240302T020000Z.VeltAbRioAdpt", versions.front());
    EXPECT_EQ("history/M/20240302T020000Z_011.VeltAbRioAdpt", versions.back());
    for (size_t k = 0; k < versions.size(); ++k)
        EXPECT_EQ(WriteConfig(k % 2 == 0 ? *approved : *changed), Backed(versions[k])) << versions[k];
}

// A history folder that cannot be made is reported as such, and the module keeps its last backup.
TEST_F(PlantBackupThreads, AHistoryFolderThatCannotBeMadeIsReported) {
    AddModule("M", *approved);
    Start();
    Backup(Night(1));
    std::filesystem::create_directories(PathFromUtf8(backups + "/history"));
    test::WriteWholeFile(backups + "/history/M", "a file where the module's history folder belongs");
    auto changed = std::make_unique<RioModel>(*approved);
    changed->Cfg.Baud = 2;
    Hold(0, *changed);
    BackupRun run;
    const Lines lines = Backup(Night(2), &run);
    ASSERT_EQ(1u, lines.size());
    const std::string folder = PathInFolder(backups, "history/M");
    EXPECT_EQ(0u, lines[0].find("M not written: cannot make the folder '" + folder + "': ")) << lines[0];
    EXPECT_EQ(WriteConfig(*approved), Backed("M.VeltAbRioAdpt"));
    EXPECT_EQ(2, run.Summary.ExitCode());
}

// A backup folder deep in a plant's share: past 260 characters with its history and the files in it.
TEST_F(PlantBackupThreads, AFolderPathLongerThanThreeHundredCharacters) {
    AddModule("M", *approved);
    Start();
    std::string deep = dir.File("backups");
    for (int i = 0; i < 7; ++i)
        deep = PathInFolder(deep, "level-" + std::to_string(i) + std::string(34, 'x'));
    ASSERT_GT(deep.size(), 300u);
    backups = deep;
    EXPECT_EQ((Lines{"M first backup"}), Backup(Night(1)));
    auto changed = std::make_unique<RioModel>(*approved);
    changed->Cfg.Baud = 2;
    Hold(0, *changed);
    EXPECT_EQ((Lines{"M changed: 1 difference (previous in history/M/20240302T020000Z.VeltAbRioAdpt)"}),
              Backup(Night(2)));
    EXPECT_EQ(WriteConfig(*approved), Backed("history/M/20240302T020000Z.VeltAbRioAdpt"));
    EXPECT_EQ(WriteConfig(*changed), Backed("M.VeltAbRioAdpt"));
    EXPECT_NE(std::string::npos, Log().find(",M,")) << Log();
}

// While another run holds the folder, a second one waits its time, then is refused and touches nothing.
TEST_F(PlantBackupThreads, SecondRunOnTheSameFolderIsRefused) {
    FileLock other;
    ASSERT_NO_FATAL_FAILURE(StartHeldByAnother(other));
    BackupRun run;
    EXPECT_TRUE(Backup(Night(1), &run).empty());
    ASSERT_TRUE(run.Refused);
    EXPECT_EQ("'" + backups + "' is in use by another backup or restore (" +
                  PathInFolder(backups, "backup.lock") + " is still locked after 1 s); nothing was done",
              *run.Refused);
    EXPECT_EQ((std::set<std::string>{"backup.lock"}), Files());
    EXPECT_TRUE(Commands(0).empty());

    other.Unlock();
    EXPECT_EQ((Lines{"M first backup"}), Backup(Night(1), &run));
    EXPECT_FALSE(run.Refused);
}

// A holder that lets go within the wait (a restore's write) costs the backup nothing but the wait.
TEST_F(PlantBackupThreads, ARunWaitsForAHolderThatLetsGo) {
    FileLock other;
    ASSERT_NO_FATAL_FAILURE(StartHeldByAnother(other));
    std::thread holder([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.Unlock();
    });
    BackupRun run;
    // A wait far longer than the hold: the run finds the folder free whenever it looks.
    const Lines lines = Backup(Night(1), &run, false, 60000);
    holder.join();
    EXPECT_FALSE(run.Refused) << *run.Refused;
    EXPECT_EQ((Lines{"M first backup"}), lines);
}

class PlantBackupGitThreads : public PlantBackupThreads {
  protected:
    void SetUp() override {
        ProgramOutcome outcome;
        if (auto error = RunProgram({"git", "--version"}, outcome)) GTEST_SKIP() << "no git here: " << *error;
        PlantBackupThreads::SetUp();
    }
    std::string Git(std::vector<std::string> args) {
        args.insert(args.begin(), {"git", "-C", backups});
        ProgramOutcome outcome;
        EXPECT_FALSE(RunProgram(args, outcome));
        EXPECT_EQ(0, outcome.ExitCode) << outcome.Output;
        return outcome.Output;
    }
};

// --git commits the changed files and the log, naming the changed modules, and nothing else of the
// work tree; a night without a change makes no commit.
TEST_F(PlantBackupGitThreads, CommitsTheChangedFilesNamingTheModules) {
    AddModule("PRESS-1", *approved);
    AddModule("PRESS-2", *approved);
    Start();
    std::filesystem::create_directories(backups);
    Git({"init", "--quiet"});
    Git({"config", "user.name", "Plant Test"});
    Git({"config", "user.email", "plant@example.invalid"});
    test::WriteWholeFile(backups + "/notes.txt", "not ours");

    BackupRun run;
    Backup(Night(1), &run, true);
    EXPECT_TRUE(run.Committed);
    EXPECT_TRUE(run.Problems.empty()) << run.Problems[0];
    // The message as git keeps it, and the blank line git log puts after it.
    EXPECT_EQ("Backup 2024-03-01 02:00:00 UTC: PRESS-1, PRESS-2\n\nChanged modules:\nPRESS-1\nPRESS-2\n\n",
              Git({"log", "-1", "--format=%B"}));
    EXPECT_EQ("PRESS-1.VeltAbRioAdpt\nPRESS-2.VeltAbRioAdpt\nbackup-log.csv\n", Git({"ls-files"}));

    auto changed = std::make_unique<RioModel>(*approved);
    changed->Cfg.Baud = 2;
    Hold(1, *changed);
    Backup(Night(2), &run, true);
    EXPECT_TRUE(run.Committed);
    EXPECT_EQ("Backup 2024-03-02 02:00:00 UTC: PRESS-2\n", Git({"log", "-1", "--format=%s"}));
    EXPECT_EQ("PRESS-2.VeltAbRioAdpt\nbackup-log.csv\nhistory/PRESS-2/20240302T020000Z.VeltAbRioAdpt\n",
              Git({"show", "--name-only", "--format=", "HEAD"}));

    Backup(Night(3), &run, true);
    EXPECT_FALSE(run.Committed);
    EXPECT_TRUE(run.Problems.empty());
    EXPECT_EQ("2\n", Git({"rev-list", "--count", "HEAD"}));
    EXPECT_EQ("?? notes.txt\n", Git({"status", "--porcelain", "--untracked-files=all", "--", "notes.txt"}));
}

// Outside a work tree, --git says so; the backup itself is done.
TEST_F(PlantBackupGitThreads, OutsideAWorkTreeTheBackupIsStillDone) {
    AddModule("M", *approved);
    Start();
    BackupRun run;
    EXPECT_EQ((Lines{"M first backup"}), Backup(Night(1), &run, true));
    EXPECT_FALSE(run.Committed);
    ASSERT_EQ(1u, run.Problems.size());
    EXPECT_EQ(
        "--git: '" + backups + "' is not inside a git work tree; the backup is done, nothing was committed",
        run.Problems[0]);
    EXPECT_EQ(WriteConfig(*approved), Backed("M.VeltAbRioAdpt"));
}

}  // namespace
}  // namespace velt
