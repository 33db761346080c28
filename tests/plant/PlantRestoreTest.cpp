#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include "files/ConfigWriter.h"
#include "module/ModuleCommands.h"
#include "plant/BackupLog.h"
#include "plant/PlantBackup.h"
#include "plant/PlantFixture.h"
#include "plant/PlantRestore.h"
#include "platform/CancelSignal.h"
#include "platform/FileLock.h"
#include "platform/RunProgram.h"

namespace velt {
namespace {

using Lines = std::vector<std::string>;
using namespace std::chrono;

constexpr const char* kStamp = "20240301T020000Z";

class PlantRestoreThreads : public test::PlantFixture {
  protected:
    PlantRestoreThreads() { changed->Cfg.Baud = 2; }

    // Restores version to the first module at 2024-03-01 02:00 UTC; confirm answers answer and
    // counts how often it was asked.
    RestoreResult Restore(const RestoreVersion& version, bool answer = true,
                          const std::function<void()>& whileAsked = {}) {
        PlantOptions options = Options(1);
        options.Clock = [] { return sys_days{year{2024} / March / 1} + hours{2}; };
        options.LockWaitMs = lockWaitMs;
        options.Cancel = &cancel;
        const InventoryModule module = Load().Modules.at(0);
        return RestoreModule(module, version, backups, options, [&](const RestorePlan& plan) {
            ++asked;
            askedDifferences = plan.Differences.size();
            question = RestoreQuestion(plan);
            nameChanged = plan.NameChanged();
            if (whileAsked) whileAsked();
            return answer;
        });
    }
    RestoreVersion Approved() {
        RestoreVersion version;
        EXPECT_FALSE(ApprovedVersion(Load().Modules.at(0), version));
        return version;
    }
    // Whether the simulated module holds the image of model.
    bool Holds(const RioModel& model) {
        return threads[0]->With([&](const sim::ModuleSim& s) {
            sim::ModuleState expected = s.State;
            sim::StoreImage(model, expected);
            return std::memcmp(&expected.StoredImage, &s.State.StoredImage, sizeof expected.StoredImage) == 0;
        });
    }
    bool Written() {
        for (const auto& c : Commands(0))
            if (c != "Identify" && c != "ReadRioCfg") return true;
        return false;
    }
    std::string Log() {
        std::error_code ec;
        if (!std::filesystem::exists(backups + "/backup-log.csv", ec)) return {};
        return test::ReadWholeFile(backups + "/backup-log.csv");
    }
    std::string History() { return backups + "/history/M/" + kStamp + ".VeltAbRioAdpt"; }
    bool HasHistory() {
        std::error_code ec;
        return std::filesystem::exists(History(), ec);
    }
    std::string Address() { return "127.0.0.1:" + std::to_string(threads[0]->Port()); }

    std::unique_ptr<RioModel> approved = test::ExamplePlant();
    std::unique_ptr<RioModel> changed = std::make_unique<RioModel>(*approved);
    std::string backups = dir.File("backups");
    CancelSignal cancel;
    int lockWaitMs = 200;
    int asked = 0;
    size_t askedDifferences = 0;
    std::string question;
    bool nameChanged = false;
};

// The module was changed on the floor; the approved file goes back after the question, what the module
// held goes into the history first, the module is read back, and the log tells of it.
TEST_F(PlantRestoreThreads, RestoresTheApprovedFileAndKeepsWhatTheModuleHeld) {
    AddModule("M", *changed);
    Start();
    const RestoreVersion version = Approved();
    const RestoreResult result = Restore(version);
    EXPECT_EQ(RestoreState::Restored, result.State) << result.Message;
    EXPECT_EQ(
        "restored the approved file: 1 difference written, read back the same (previous in "
        "history/M/20240301T020000Z.VeltAbRioAdpt)",
        RestoreResultText(result, version));
    EXPECT_EQ(1, asked);
    EXPECT_EQ(1u, askedDifferences);
    EXPECT_TRUE(Holds(*approved));
    EXPECT_EQ(WriteConfig(*changed), test::ReadWholeFile(History()));
    // Read for the question, read again after the answer, written, read back.
    EXPECT_EQ(Lines({"Identify", "ReadRioCfg", "Identify", "ReadRioCfg", "Identify", "StartEdits",
                     "ClearRioConfig", "WriteRioCfg", "EndRioEdits", "Identify", "ReadRioCfg"}),
              [&] {
                  // The image goes in pieces: one name for all of them.
                  Lines commands;
                  for (const auto& c : Commands(0))
                      if (commands.empty() || commands.back() != c) commands.push_back(c);
                  return commands;
              }());
    EXPECT_EQ(
        std::string(kBackupLogHeader) + "\r\n" + kStamp + ",M," + Address() +
            ",restored,yes,1,the approved file; previous in history/M/20240301T020000Z.VeltAbRioAdpt,M,anna,"
            "ENG-PC-3\r\n",
        Log());
    // A restore is no backup: the report's last backup and last change stay as the backups left them.
    const auto summary = SummariseBackupLog(Log());
    EXPECT_FALSE(summary.at("M").HasBackupLine());
    EXPECT_EQ("", summary.at("M").LastChange);
    EXPECT_EQ("restored", summary.at("M").LastRestore.Result);
    EXPECT_EQ((RunBy{"anna", "ENG-PC-3"}), summary.at("M").LastRestore.By);

    // The same again: the module holds it already; nothing asked, nothing written.
    const RestoreResult again = Restore(version);
    EXPECT_EQ("already holds the approved file; nothing written", RestoreResultText(again, version));
    EXPECT_EQ(1, asked);
}

// The guards: each case writes nothing to the module, or tells that what it wrote did not hold.
struct GuardCase {
    // cppcheck-suppress unusedStructMember ; read by the test-name generator
    const char* Name;
    uint32_t ProductCode;  // what the device at the address says it is
    bool Answer;           // the user's answer to the question
    bool KeepsOldImage;    // the module answers the write as done but keeps what it had
    bool LockedByBackup;
    const char* Text;  // the result's text, up to its first differing part
    bool Asked;
    bool Writes;
    bool KeepsHistory;
    const char* LogResult;  // "" when no line is written
};

class RestoreGuards : public PlantRestoreThreads, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(RestoreGuards, NothingWrongIsWritten) {
    const GuardCase& c = GetParam();
    sim::ModuleSim& sim = AddModule("M", *changed);
    sim.State.Identity.ProductCode = c.ProductCode;
    sim.Faults.KeepsOldImage = c.KeepsOldImage;
    Start();
    FileLock backupRunning;
    if (c.LockedByBackup) {
        std::filesystem::create_directories(backups);
        bool busy = false;
        ASSERT_FALSE(backupRunning.TryLock(backups + "/backup.lock", busy));
    }
    const RestoreVersion version = Approved();
    const RestoreResult result = Restore(version, c.Answer);
    const std::string text = RestoreResultText(result, version);
    EXPECT_EQ(c.Text, text.substr(0, std::string(c.Text).size())) << text;
    EXPECT_EQ(c.Asked, asked == 1);
    EXPECT_EQ(c.Writes, Written());
    EXPECT_EQ(c.KeepsHistory, HasHistory());
    if (c.KeepsHistory) {
        EXPECT_EQ(WriteConfig(*changed), test::ReadWholeFile(History()));
    }
    if (!c.Writes) {
        EXPECT_TRUE(Holds(*changed));
    }
    const std::string log = Log();
    if (*c.LogResult == '\0') {
        EXPECT_EQ("", log);
    } else {
        EXPECT_NE(std::string::npos, log.find(",M," + Address() + "," + c.LogResult + ",")) << log;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RestoreGuards,
    ::testing::Values(
        GuardCase{"ForeignDevice", kProductScanner, true, false, false,
                  "not restored: not an adapter module: ERROR: VELT-AB-RIO-SCAN Module Found", false, false,
                  false, ""},
        GuardCase{"Declined", kProductAdapter, false, false, false,
                  "not restored: not confirmed; nothing written", true, false, false, ""},
        // The question is asked while a backup runs; the write waits for it, here in vain.
        GuardCase{"BackupRunning", kProductAdapter, true, false, true, "not restored: '", true, false, false,
                  ""},
        GuardCase{"ReadBackDiffers", kProductAdapter, true, true, false,
                  "not restored: written, but the module holds something else: 1 difference (previous in "
                  "history/M/20240301T020000Z.VeltAbRioAdpt)",
                  true, true, true, "not restored"}),
    [](const ::testing::TestParamInfo<GuardCase>& param) { return std::string(param.param.Name); });

// What the question showed is what is replaced: a module written by another while the question waited
// is not written, and nothing is kept for it.
TEST_F(PlantRestoreThreads, AModuleChangedWhileTheQuestionWaitedIsNotWritten) {
    AddModule("M", *changed);
    Start();
    auto other = std::make_unique<RioModel>(*changed);
    other->Cfg.Baud = 1;
    const RestoreVersion version = Approved();
    const RestoreResult result = Restore(version, true, [&] {
        threads[0]->With([&](sim::ModuleSim& s) {
            sim::StoreImage(*other, s.State);
            return 0;
        });
    });
    EXPECT_EQ("not restored: the module changed after the question was asked (1 difference); nothing written",
              RestoreResultText(result, version));
    EXPECT_FALSE(Written());
    EXPECT_FALSE(HasHistory());
    EXPECT_TRUE(Holds(*other));
}

// --git: what the restore kept and its log line are committed, as a backup's changes are, and nothing
// else of the work tree.
TEST_F(PlantRestoreThreads, WhatARestoreKeptIsCommittedWithItsLogLine) {
    ProgramOutcome version;
    if (auto error = RunProgram({"git", "--version"}, version)) GTEST_SKIP() << "no git here: " << *error;
    AddModule("M", *changed);
    Start();
    std::filesystem::create_directories(backups);
    const auto git = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"git", "-C", backups});
        ProgramOutcome outcome;
        EXPECT_FALSE(RunProgram(args, outcome));
        EXPECT_EQ(0, outcome.ExitCode) << outcome.Output;
        return outcome.Output;
    };
    git({"init", "--quiet"});
    git({"config", "user.name", "Plant Test"});
    git({"config", "user.email", "plant@example.invalid"});
    test::WriteWholeFile(backups + "/notes.txt", "not ours");

    const RestoreVersion approvedFile = Approved();
    const RestoreResult result = Restore(approvedFile);
    ASSERT_EQ(RestoreState::Restored, result.State) << result.Message;
    const InventoryModule module = Load().Modules.at(0);
    EXPECT_FALSE(CommitRestore(backups, module, approvedFile, result));
    EXPECT_EQ("Restore of M at " + Address() +
                  ": the approved file (previous in history/M/20240301T020000Z.VeltAbRioAdpt)\n",
              git({"log", "-1", "--format=%s"}));
    EXPECT_EQ("backup-log.csv\nhistory/M/20240301T020000Z.VeltAbRioAdpt\n",
              git({"show", "--name-only", "--format=", "HEAD"}));
}

// A version from the history, by its stamp; a stamp that is no history name, or names no version of the
// module, is refused before anything is read.
TEST_F(PlantRestoreThreads, VersionsFromTheHistory) {
    AddModule("M", *changed);
    Start();
    const InventoryModule module = Load().Modules.at(0);
    std::filesystem::create_directories(backups + "/history/M");
    test::WriteWholeFile(backups + "/history/M/20240201T020000Z_002.VeltAbRioAdpt", WriteConfig(*approved));
    for (const char* bad : {"../../line3", "20240201T020000Z/../x", "20240201T020000Z.VeltAbRioAdpt", "",
                            "20240201T020000Z_2", "20240201T020000Z"}) {
        RestoreVersion version;
        EXPECT_TRUE(HistoryVersion(backups, module, bad, version)) << bad;
    }
    RestoreVersion version;
    ASSERT_FALSE(HistoryVersion(backups, module, "20240201T020000Z_002", version));
    EXPECT_EQ("version 20240201T020000Z_002", version.Label);
    EXPECT_EQ(RestoreState::Restored, Restore(version).State);
    EXPECT_TRUE(Holds(*approved));
}

// A version that the release before kept under its name for a later version of one second
// (STAMP-2) is restored by that stamp as any other.
TEST_F(PlantRestoreThreads, VersionsOfTheReleaseBeforeAreRestoredByTheirStamp) {
    AddModule("M", *changed);
    Start();
    const InventoryModule module = Load().Modules.at(0);
    std::filesystem::create_directories(backups + "/history/M");
    test::WriteWholeFile(backups + "/history/M/20240201T020000Z-2.VeltAbRioAdpt", WriteConfig(*approved));
    RestoreVersion version;
    ASSERT_FALSE(HistoryVersion(backups, module, "20240201T020000Z-2", version));
    EXPECT_EQ("version 20240201T020000Z-2", version.Label);
    EXPECT_EQ(RestoreState::Restored, Restore(version).State);
    EXPECT_TRUE(Holds(*approved));
}

// Before a write, the name the module gives is held against the one it gave at its last good backup or
// its last check, whichever came later: another name (two modules' addresses swapped, a module moved)
// is said first in the question. A module that gives no name (new or replaced), or of which no name was
// kept, is no such case.
struct NameCase {
    // cppcheck-suppress unusedStructMember ; read by the test-name generator
    const char* Name;
    const char* Reported;   // the name the module gives now
    const char* BackupLog;  // lines of M in the backup log after its header; "" for no log
    const char* CheckLog;   // the same for the check log
    const char* Earlier;    // the earlier name the question names, "" when it names none
    const char* At;         // "backup" or "check"
};

class RestoreNames : public PlantRestoreThreads, public ::testing::WithParamInterface<NameCase> {};

TEST_P(RestoreNames, AnotherNameIsSaidFirst) {
    const NameCase& c = GetParam();
    AddModule("M", *changed).State.Identity.Name = c.Reported;
    Start();
    std::filesystem::create_directories(backups);
    const auto writeLog = [&](const char* name, const char* lines) {
        if (*lines != '\0')
            test::WriteWholeFile(backups + "/" + name, std::string(kBackupLogHeader) + "\r\n" + lines);
    };
    writeLog("backup-log.csv", c.BackupLog);
    writeLog("check-log.csv", c.CheckLog);

    const RestoreVersion version = Approved();
    EXPECT_EQ(RestoreState::Declined, Restore(version, false).State);
    const std::string write =
        "Write the approved file to 'M' at " + Address() + "? Its configuration is replaced (1 difference).";
    if (*c.Earlier == '\0') {
        EXPECT_FALSE(nameChanged);
        EXPECT_EQ(write, question);
    } else {
        EXPECT_TRUE(nameChanged);
        EXPECT_EQ("The module at " + Address() + " now calls itself '" + c.Reported + "'; at its last " +
                      c.At + " it called itself '" + c.Earlier + "'. " + write,
                  question);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RestoreNames,
    ::testing::Values(
        NameCase{"SameName", "LINE-4", "20240201T020000Z,M,x,ok,no,0,,LINE-4\r\n", "", "", ""},
        NameCase{"OtherNameAtTheLastBackup", "LINE-5", "20240201T020000Z,M,x,ok,no,0,,LINE-4\r\n", "",
                 "LINE-4", "backup"},
        NameCase{"OtherNameAtALaterCheck", "LINE-4", "20240201T020000Z,M,x,ok,no,0,,LINE-4\r\n",
                 "20240202T020000Z,M,x,same,no,,same,LINE-5\r\n", "LINE-5", "check"},
        NameCase{"AnEarlierCheckGivesWayToTheBackup", "LINE-4", "20240202T020000Z,M,x,ok,no,0,,LINE-4\r\n",
                 "20240201T020000Z,M,x,same,no,,same,LINE-5\r\n", "", ""},
        // Only a good backup tells who the module is; a check that heard no name tells nothing.
        NameCase{
            "AFailedBackupAndAnUnreachableCheckTellNothing", "LINE-5",
            "20240201T020000Z,M,x,ok,no,0,,LINE-5\r\n20240203T020000Z,M,x,not read,no,,VELT Busy,LINE-4\r\n",
            "20240204T020000Z,M,x,unreachable,no,,unreachable: VELT Command Timeout,\r\n", "", ""},
        NameCase{"NoNameNow", "", "20240201T020000Z,M,x,ok,no,0,,LINE-4\r\n", "", "", ""},
        NameCase{"NeverBackedUpOrChecked", "LINE-5", "", "", "", ""},
        NameCase{"OnlyLinesOfAReleaseBefore", "LINE-5", "20240201T020000Z,M,x,ok,no,0,\r\n", "", "", ""},
        // Both names as the log keeps them: a control character compares in its shown form.
        NameCase{"ControlCharactersCompareAsKept", "LINE\t4", "20240201T020000Z,M,x,ok,no,0,,LINE\\t4\r\n",
                 "", "", ""}),
    [](const ::testing::TestParamInfo<NameCase>& param) { return std::string(param.param.Name); });

// A stop before the write, while the question waits or while the restore waits for a backup that holds
// the folder: nothing is written, nothing kept, nothing logged, and the result says it was stopped.
TEST_F(PlantRestoreThreads, AStopBeforeTheWriteWritesNothing) {
    AddModule("M", *changed);
    Start();
    const RestoreVersion version = Approved();
    for (const bool lockedByBackup : {false, true}) {
        cancel.Reset();
        FileLock backupRunning;
        std::thread stopper;
        if (lockedByBackup) {
            std::filesystem::create_directories(backups);
            bool busy = false;
            ASSERT_FALSE(backupRunning.TryLock(backups + "/backup.lock", busy));
            // Far longer than the stop takes to come: only the stop ends the wait.
            lockWaitMs = 600000;
        }
        const RestoreResult result = Restore(version, true, [&] {
            if (!lockedByBackup) {
                cancel.Raise();
                return;
            }
            // After the answer, once the restore waits for the folder.
            stopper = std::thread([&] {
                std::this_thread::sleep_for(milliseconds(300));
                cancel.Raise();
            });
        });
        if (stopper.joinable()) stopper.join();
        EXPECT_EQ("not restored: stopped; nothing written", RestoreResultText(result, version))
            << lockedByBackup;
        EXPECT_FALSE(Written()) << lockedByBackup;
        EXPECT_FALSE(HasHistory()) << lockedByBackup;
        EXPECT_EQ("", Log()) << lockedByBackup;
        EXPECT_TRUE(Holds(*changed)) << lockedByBackup;
    }
}

// The simulator's request log, raising the cancel signal when a request of the write reaches the module.
class CancelOnRequest : public std::streambuf {
  public:
    CancelOnRequest(sim::SimServer& server, CancelSignal& cancel, std::string request)
        : server_(server), cancel_(cancel), request_(std::move(request)) {
        server_.SetLog(&log_);
    }
    ~CancelOnRequest() override { server_.SetLog(nullptr); }
    CancelOnRequest(const CancelOnRequest&) = delete;
    CancelOnRequest& operator=(const CancelOnRequest&) = delete;

  protected:
    int_type overflow(int_type c) override {
        if (c == traits_type::eof()) return traits_type::not_eof(c);
        line_ += traits_type::to_char_type(c);
        if (line_.find(request_) != std::string::npos) cancel_.Raise();
        if (c == '\n') line_.clear();
        return c;
    }

  private:
    sim::SimServer& server_;
    CancelSignal& cancel_;
    std::string request_;
    std::string line_;
    std::ostream log_{this};
};

// A stop once the write has begun: the write and its read-back run to their end, and the result and the
// log tell what the module holds then.
TEST_F(PlantRestoreThreads, AStopDuringTheWriteLetsItAndItsReadBackEnd) {
    AddModule("M", *changed);
    Start();
    const RestoreVersion version = Approved();
    const CancelOnRequest stop(threads[0]->Server(), cancel, "StartEdits");
    const RestoreResult result = Restore(version);
    EXPECT_TRUE(cancel.IsRaised());
    EXPECT_EQ(
        "restored the approved file: 1 difference written, read back the same (previous in "
        "history/M/20240301T020000Z.VeltAbRioAdpt)",
        RestoreResultText(result, version));
    EXPECT_TRUE(Holds(*approved));
    EXPECT_NE(std::string::npos, Log().find(",M," + Address() + ",restored,yes,1,")) << Log();
}

}  // namespace
}  // namespace velt
