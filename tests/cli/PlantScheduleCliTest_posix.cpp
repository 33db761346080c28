/*
 * Drives the schedule command in-process and checks it from outside: exit code, both output
 * streams, the unit files, the record in the backup folder and the calls a scripted systemctl
 * logged. The fixture lays out one temporary folder and points the environment at it, so the
 * command's lookups end there. Each test then runs one or more commands against that shared
 * folder, and later steps rely on the files earlier ones left. Unit and record paths are computed
 * from the inventory and backup paths, as the command must do to find its own schedule again.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "Cli.h"
#include "plant/PlantSchedule.h"
#include "support/StandInProgram.h"
#include "support/SystemCases.h"
#include "support/TempDir.h"

namespace velt {
namespace {

// veltcfg plant schedule against a stand-in systemctl alone on PATH (it records its calls and fails the
// verbs named by "fail-VERB" files), the unit folder in the test's folder.
class PlantScheduleCli : public ::testing::Test {
  protected:
    struct Run {
        int Exit;
        std::string Out;
        std::string Err;
    };

    // The config folder is not created here, so the command has to make the unit folder itself
    // when it registers a timer.
    void SetUp() override {
        std::filesystem::create_directories(dir.Path() / "bin");
        std::filesystem::create_directories(dir.Path() / "backups");
        test::WriteWholeFile(inventory, "name,address,file,tags\r\nPRESS-1,127.0.0.1,,\r\n");
        const std::string systemctl = dir.File("bin/systemctl");
        test::WriteWholeFile(
            systemctl,
            "#!/bin/sh\n"
            "dir=${0%/*}\n"
            "{ for a in \"$@\"; do printf '%s ' \"$a\"; done; printf '\\n'; } >> \"$dir/calls.txt\"\n"
            "if [ -e \"$dir/fail-$2\" ]; then echo \"Failed to $2\" >&2; exit 1; fi\n"
            "if [ \"$2\" = show ]; then echo 'Sat 2026-12-19 02:30:00 CET'; fi\n"
            "exit 0\n");
        // Without the execute bit the script could not be started through PATH.
        chmod(systemctl.c_str(), 0755);
    }

    // Takes args by value because the two subcommand words are put in front; tests pass just what
    // follows them.
    static Run Veltcfg(std::vector<std::string> args) {
        args.insert(args.begin(), {"plant", "schedule"});
        std::ostringstream out;
        std::ostringstream err;
        const int rc = cli::RunCli(args, "", out, err, false);
        return {rc, out.str(), err.str()};
    }
    // Computed rather than written out, because the temporary paths that go into it differ from
    // run to run.
    std::string Name() const { return ScheduleTaskName(inventory, backups); }
    std::string Unit(const char* type) const { return dir.File("config/systemd/user/" + Name() + type); }
    // The record lies beside the backups, apart from the units, so it can exist when no timer was
    // registered.
    std::string RecordPath() const { return backups + "/" + ScheduleRecordFileName(Name()); }

    // Must stay the first member: the ones below build their paths from it. Members are destroyed
    // in reverse order, so it also outlives them.
    test::TempDir dir;
    std::string inventory = dir.File("plant.csv");
    std::string backups = dir.File("backups");
    test::ScopedEnvironment pathVariable{"PATH", dir.File("bin")};
    // systemd reads user units from systemd/user below this folder, which is the path Unit()
    // builds.
    test::ScopedEnvironment configVariable{"XDG_CONFIG_HOME", dir.File("config")};
    // Keeps the results independent of the time zone of the machine that runs the tests.
    test::ScopedEnvironment zone{"TZ", "UTC0"};
};

TEST_F(PlantScheduleCli, SetShowAndRemove) {
    // Covers two conversions at once: the range mon-fri has to be expanded to five days, and the
    // quotes inside the --on-change text have to survive into the unit file.
    Run set = Veltcfg({inventory, "--into", backups, "--weekdays", "mon-fri", "--at", "06:15", "--git",
                       "--on-change", "notify \"a b\""});
    ASSERT_EQ(0, set.Exit) << set.Err;
    // Position 0 means the output starts with this text; more may follow it.
    EXPECT_EQ(
        0U, set.Out.find("scheduled: backup on Mon, Tue, Wed, Thu and Fri at 06:15, as systemd user timer " +
                         Name() + ".timer\n"))
        << set.Out;
    // A user's systemd instance normally ends at logout, and its timers with it, unless lingering
    // is enabled.
    EXPECT_NE(std::string::npos, set.Out.find("loginctl enable-linger")) << set.Out;
    const std::string service = test::ReadWholeFile(Unit(".service"));
    // Inner quotes must appear as \" within the quoted argument. The newline at the end of the
    // expected text proves that no further argument follows.
    EXPECT_NE(std::string::npos,
              service.find("\"plant\" \"backup\" \"" + inventory + "\" \"--into\" \"" + backups +
                           "\" \"--git\" \"--on-change\" \"notify \\\"a b\\\"\"\n"))
        << service;
    EXPECT_NE(std::string::npos,
              test::ReadWholeFile(Unit(".timer")).find("OnCalendar=Mon,Tue,Wed,Thu,Fri *-*-* 06:15:00\n"));
    ASSERT_TRUE(std::filesystem::exists(RecordPath()));

    Run show = Veltcfg({inventory, "--into", backups, "--show"});
    ASSERT_EQ(0, show.Exit) << show.Err;
    // The comparison stops at "registered: " because the time after it depends on the clock.
    EXPECT_EQ(0U, show.Out.find("schedule: backup on Mon, Tue, Wed, Thu and Fri at 06:15\ninventory: " +
                                inventory + "\ninto: " + backups + "\nregistered: "))
        << show.Out;
    EXPECT_NE(std::string::npos, show.Out.find("\nwhere: systemd user timer " + Name() + ".timer\n"))
        << show.Out;
    // The next run is the line the script printed, passed on as it is.
    EXPECT_NE(std::string::npos, show.Out.find("\nnext run: Sat 2026-12-19 02:30:00 CET\nlast run: none\n"))
        << show.Out;

    Run json = Veltcfg({inventory, "--into", backups, "--show", "--json"});
    ASSERT_EQ(0, json.Exit) << json.Err;
    // The literals are wrapped in std::string because the braces must hold a single element type
    // and the name part is already a string.
    for (const std::string& part :
         {std::string("\"scheduled\":true"), "\"name\":\"" + Name() + "\"",
          std::string("\"kind\":\"weekdays\""), std::string("\"weekdays\":\"mon,tue,wed,thu,fri\""),
          std::string("\"at\":\"06:15\""), std::string("\"git\":true"), std::string("\"lastRun\":null")})
        EXPECT_NE(std::string::npos, json.Out.find(part)) << part << " in " << json.Out;

    Run remove = Veltcfg({inventory, "--into", backups, "--remove"});
    ASSERT_EQ(0, remove.Exit) << remove.Err;
    EXPECT_EQ("removed the schedule of " + inventory + " into " + backups + "\n", remove.Out);
    EXPECT_FALSE(std::filesystem::exists(RecordPath()));
    EXPECT_FALSE(std::filesystem::exists(Unit(".timer")));
    EXPECT_FALSE(std::filesystem::exists(Unit(".service")));
    EXPECT_EQ("no schedule of " + inventory + " into " + backups + "\n",
              Veltcfg({inventory, "--into", backups, "--show"}).Out);
    EXPECT_EQ("{\"scheduled\":false}\n", Veltcfg({inventory, "--into", backups, "--show", "--json"}).Out);
}

// Without user systemd the record is kept and the user is given the crontab line; the command says it
// did not register. A run due since then and missing from the log shows.
TEST_F(PlantScheduleCli, WithoutUserSystemdGivesTheCrontabLineAndShowsMissedRuns) {
    // The content does not matter, the script tests only that the file exists. A call with
    // show-environment as its second argument now exits with 1.
    test::WriteWholeFile(dir.File("bin/fail-show-environment"), "");
    Run set = Veltcfg({inventory, "--into", backups, "--every", "6", "--check"});
    EXPECT_EQ(2, set.Exit);
    // 0-23/6 stands for the hours 0, 6, 12 and 18, each at minute 0.
    EXPECT_NE(std::string::npos,
              set.Err.find("add this line to your crontab (crontab -e) instead:\nveltcfg: 0 0-23/6 * * * '"))
        << set.Err;
    // The crontab line is run by a shell, hence single quotes where the unit file has double ones.
    EXPECT_NE(std::string::npos,
              set.Err.find("'plant' 'check' '" + inventory + "' '--backups' '" + backups + "'"))
        << set.Err;
    EXPECT_FALSE(std::filesystem::exists(Unit(".timer")));

    // Registered two days ago, nothing in the check log since.
    std::string record = test::ReadWholeFile(RecordPath());
    // Replaces the value up to the end of its line. If no newline followed, the count would be cut
    // at the end of the text, so the last line works too. The fixed date lies far enough back that
    // runs were due whatever the clock says.
    const size_t at = record.find("registered=");
    ASSERT_NE(std::string::npos, at);
    record.replace(at, record.find('\n', at) - at, "registered=20200101T000000Z");
    test::WriteWholeFile(RecordPath(), record);
    Run show = Veltcfg({inventory, "--into", backups, "--show"});
    ASSERT_EQ(0, show.Exit) << show.Err;
    EXPECT_NE(std::string::npos, show.Out.find("\nwhere: not registered with the system's scheduler\n"))
        << show.Out;
    EXPECT_NE(std::string::npos, show.Out.find("\nmissed: no scheduled check since ")) << show.Out;
    EXPECT_NE(std::string::npos, show.Out.find("; scheduled every 6 hours from 00:00\n")) << show.Out;

    // The fail file is still in place, so removal has to succeed without user systemd; the crontab
    // line is left to the user.
    Run remove = Veltcfg({inventory, "--into", backups, "--remove"});
    ASSERT_EQ(0, remove.Exit) << remove.Err;
    EXPECT_EQ("removed the schedule of " + inventory + " into " + backups +
                  "\nit was not registered by veltcfg: remove its line from your crontab (crontab -e)\n",
              remove.Out);
    EXPECT_FALSE(std::filesystem::exists(RecordPath()));
}

// The record is stored under the name of this same inventory and folder, so the command meets it
// as its own and can tell the difference only by user and computer.
TEST_F(PlantScheduleCli, RefusesTheScheduleOfAnotherComputer) {
    ScheduleRecord other;
    other.Schedule.Inventory = inventory;
    other.Schedule.Into = backups;
    other.Registered = "20261201T000000Z";
    other.User = "anna";
    other.Computer = "eng-pc-7";
    test::WriteWholeFile(RecordPath(), ScheduleRecordText(other));
    // Removing and replacing must both be refused; --daily also needs its time to get past the
    // usage checks.
    for (const char* what : {"--remove", "--daily"}) {
        std::vector<std::string> args = {inventory, "--into", backups, what};
        if (std::string(what) == "--daily") args.emplace_back("02:30");
        Run run = Veltcfg(args);
        EXPECT_EQ(2, run.Exit) << what;
        EXPECT_NE(std::string::npos, run.Err.find("registered by anna on eng-pc-7")) << run.Err;
        EXPECT_TRUE(std::filesystem::exists(RecordPath()));
    }
    // No call was logged, so the refusal comes before systemctl is run at all.
    EXPECT_FALSE(std::filesystem::exists(dir.File("bin/calls.txt")));
}

TEST_F(PlantScheduleCli, UsageErrors) {
    // Pairs of arguments and a part of the expected message. No schedule and two schedules share
    // one message. 24:00 is out of range, 2:30 lacks its leading zero, and 5 fails because 24 / 5
    // leaves 4 hours over.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{inventory, "--daily", "02:30"}, "missing '--into DIR'"},
        {{inventory, "--into", backups}, "give one of '--daily HH:MM'"},
        {{inventory, "--into", backups, "--daily", "02:30", "--every", "4"}, "give one of '--daily HH:MM'"},
        {{inventory, "--into", backups, "--weekdays", "mon"}, "--weekdays needs '--at HH:MM'"},
        {{inventory, "--into", backups, "--daily", "24:00"}, "invalid time '24:00'"},
        {{inventory, "--into", backups, "--daily", "2:30"}, "invalid time '2:30'"},
        {{inventory, "--into", backups, "--weekdays", "mon-xyz", "--at", "06:00"}, "invalid days 'mon-xyz'"},
        {{inventory, "--into", backups, "--every", "5"}, "does not divide the day evenly"},
        {{inventory, "--into", backups, "--every", "four"}, "invalid value 'four' for --every"},
        {{inventory, "--into", backups, "--daily", "02:30", "--push"}, "give --git too"},
        {{inventory, "--into", backups, "--daily", "02:30", "--check", "--git"}, "--git and --push are for"},
        {{inventory, "--into", backups, "--daily", "02:30", "--json"}, "--json goes with --show"},
        {{inventory, "--into", backups, "--show", "--daily", "02:30"},
         "give one of a schedule, '--show' and"},
        {{inventory, "--into", backups, "--remove", "--git"},
         "--remove takes only INVENTORY and '--into DIR'"},
    };
    for (const auto& [args, message] : cases) {
        const Run run = Veltcfg(args);
        EXPECT_EQ(cli::kExitUsage, run.Exit) << message;
        EXPECT_NE(std::string::npos, run.Err.find(message)) << run.Err;
    }
    // Checked once after the loop, as a single call from any of the cases would have created the
    // file.
    EXPECT_FALSE(std::filesystem::exists(dir.File("bin/calls.txt")));
}

}  // namespace
}  // namespace velt
