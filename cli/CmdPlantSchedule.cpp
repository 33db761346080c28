/*
 * Sets, shows or removes the timed backup or check of one inventory into one folder.
 * RunPlantSchedule sorts the options into one of three modes and makes both paths full, since that
 * pair is the key under which a schedule is later found again. Setting turns the options into a
 * PlantSchedule, proves that the inventory loads and only then hands it to SetPlantSchedule.
 * Showing joins the stored record with the state of the system's scheduler and the run log.
 * Results go to ctx.Out and complaints to ctx.Err, so the output of --json stays parseable when
 * there are warnings.
 */
#include <charconv>
#include <ostream>

#include "Cli.h"
#include "CommandArgs.h"
#include "JsonWriter.h"
#include "plant/Inventory.h"
#include "plant/PlantCheck.h"
#include "plant/PlantSchedule.h"
#include "plant/ScheduleStatus.h"
#include "plant/UtcTime.h"
#include "platform/Format.h"
#include "platform/LocalTime.h"
#include "platform/PathNames.h"
#include "platform/ProgramDir.h"
#include "platform/VisibleText.h"

namespace velt::cli {
namespace {

// "HH:MM"; false when it is no time of day.
bool ParseClock(const std::string& text, int& hour, int& minute) {
    // Reads exactly two characters as a number from 0 to high. In "07:30" the calls give 7 from
    // position 0 and 30 from position 3. A field such as "7x" fails because from_chars stops after
    // one character, short of begin + 2.
    const auto number = [&text](size_t at, int high, int& value) {
        const char* begin = text.data() + at;
        const auto [end, ec] = std::from_chars(begin, begin + 2, value);
        return ec == std::errc() && end == begin + 2 && value >= 0 && value <= high;
    };
    // The length test has to come first: it keeps both two-character reads inside the text. When
    // the minute is bad, hour has already been written, so callers must not use the values after
    // false.
    return text.size() == 5 && text[2] == ':' && number(0, 23, hour) && number(3, 59, minute);
}

// The schedule the options give; kExitOk or the usage error's code.
int ParseSchedule(CliContext& ctx, const CommandArgs& args, PlantSchedule& s) {
    const std::string* daily = args.Value("--daily");
    const std::string* weekdays = args.Value("--weekdays");
    const std::string* every = args.Value("--every");
    const std::string* at = args.Value("--at");
    // Each comparison counts as 0 or 1, so the sum is 1 only when exactly one kind of schedule was
    // given; none and two are refused alike.
    if ((daily != nullptr) + (weekdays != nullptr) + (every != nullptr) != 1)
        return UsageError(ctx,
                          "give one of '--daily HH:MM', '--weekdays DAYS --at HH:MM' and '--every HOURS'");
    if (daily != nullptr && at != nullptr) return UsageError(ctx, "--daily takes its time itself; no '--at'");
    if (weekdays != nullptr && at == nullptr) return UsageError(ctx, "--weekdays needs '--at HH:MM'");
    // With --every, --at is optional: "--every 6 --at 00:30" stores 0 and 30, and without --at the
    // time stays 00:00.
    const std::string* clock = daily != nullptr ? daily : at;
    s.Hour = 0;
    s.Minute = 0;
    if (clock != nullptr && !ParseClock(*clock, s.Hour, s.Minute))
        return UsageError(ctx, "invalid time '" + *clock + "' (HH:MM, 00:00-23:59)");
    if (daily != nullptr) s.Kind = ScheduleKind::Daily;
    if (weekdays != nullptr) {
        s.Kind = ScheduleKind::Weekdays;
        if (!ParseWeekdays(*weekdays, s.Weekdays))
            return UsageError(ctx, "invalid days '" + *weekdays + "' (such as mon,wed,fri or mon-fri)");
    }
    if (every != nullptr) {
        s.Kind = ScheduleKind::EveryHours;
        const auto [end, ec] = std::from_chars(every->data(), every->data() + every->size(), s.EveryHours);
        // The number must use up the whole text, so "6h" is refused. A number outside the listed
        // ones, such as 5, gets past this test and is left to CheckSchedule.
        if (every->empty() || ec != std::errc() || end != every->data() + every->size())
            return UsageError(ctx, "invalid value '" + *every + "' for --every (1, 2, 3, 4, 6, 8, 12 or 24)");
    }
    s.Check = args.Has("--check");
    s.Git = args.Has("--git");
    s.Push = args.Has("--push");
    if (const std::string* hook = args.Value("--on-change")) s.OnChange = *hook;
    if (const std::string* hook = args.Value("--on-failure")) s.OnFailure = *hook;
    // Comes last because it judges the schedule as a whole, after every option has been stored in
    // it.
    if (auto error = CheckSchedule(s)) return UsageError(ctx, *error);
    return kExitOk;
}

// A text of several lines, each on its own line after the prefix, as messages with line breaks are
// printed.
void PrintLines(std::ostream& out, const std::string& prefix, const std::string& text) {
    // The bound is <= so that empty text still prints one line with the prefix. For "a\nb", of
    // size 3, start goes 0, 2, 4 and two lines come out; text ending in a line break gives a last
    // empty line.
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        out << prefix << VisibleText(text.substr(start, end - start)) << "\n";
        start = end + 1;
    }
}

std::string LocalClockText(std::chrono::system_clock::time_point time) {
    const LocalTime t = LocalTimeOf(time);
    return Format("%04d-%02d-%02d %02d:%02d", t.Year, t.Month, t.Day, t.Hour, t.Minute);
}

// Expects s.Inventory and s.Into to be filled in already; ParseSchedule adds the rest. Everything
// that can fail without touching the scheduler is tried before SetPlantSchedule.
int SetSchedule(CliContext& ctx, const CommandArgs& args, PlantSchedule& s) {
    if (int rc = ParseSchedule(ctx, args, s); rc != kExitOk) return rc;
    // An inventory that does not read now would fail every run.
    Inventory plant;
    if (auto error = LoadInventory(s.Inventory, ctx.Port, plant)) {
        *ctx.Err << "veltcfg: " << VisibleText(*error) << "\n";
        return kPlantExitNotChecked;
    }
    const auto dir = ProgramDir();
    if (!dir) {
        *ctx.Err << "veltcfg: cannot tell the folder of veltcfg, which the scheduler is to start\n";
        return kPlantExitNotChecked;
    }
    // A full path, so that the scheduled command does not hang on the search path or the folder it
    // is started in.
    const std::string veltcfg = PathInFolder(*dir, ProgramFileName("veltcfg"));
    ScheduledTaskPlace place;
    if (auto error = SetPlantSchedule(s, veltcfg, "", place)) {
        *ctx.Err << "veltcfg: " << VisibleText(*error) << "\n";
        return kPlantExitNotChecked;
    }
    const std::string what = std::string(s.Check ? "check" : "backup") + " " + ScheduleText(s);
    // No error from SetPlantSchedule does not yet mean that the scheduler has the task. In that
    // case the advice goes to Err and the exit code is not kExitOk, so a script cannot take the
    // schedule for running.
    if (!place.Registered) {
        // The record is kept, so that the run the user adds by hand is shown and its misses are told.
        PrintLines(*ctx.Err, "veltcfg: ", place.Advice);
        return kPlantExitNotChecked;
    }
    *ctx.Out << "scheduled: " << VisibleText(what) << ", as " << VisibleText(place.Where) << "\n";
    if (!place.Advice.empty()) PrintLines(*ctx.Out, "", place.Advice);
    return kExitOk;
}

// Only an unreadable record ends this with a failure. Trouble with the scheduler or the log is
// reported on Err, and the rest is still shown with kExitOk.
int ShowSchedule(CliContext& ctx, const std::string& inventory, const std::string& into, bool json) {
    std::optional<ScheduleRecord> record;
    if (auto error = ReadScheduleRecord(inventory, into, record)) {
        *ctx.Err << "veltcfg: " << VisibleText(*error) << "\n";
        return kPlantExitNotChecked;
    }
    // Having no schedule is a valid answer, not an error, so it also exits with kExitOk.
    if (!record) {
        if (json)
            *ctx.Out << JsonWriter().BeginObject().Member("scheduled", false).EndObject().Text();
        else
            *ctx.Out << "no schedule of " << VisibleText(inventory) << " into " << VisibleText(into) << "\n";
        return kExitOk;
    }
    const PlantSchedule& s = record->Schedule;
    const std::string name = ScheduleTaskName(inventory, into);
    ScheduledTaskState task;
    if (auto error = ReadScheduledTask(name, task)) *ctx.Err << "veltcfg: " << VisibleText(*error) << "\n";
    std::map<std::string, ModuleLogSummary> log;
    std::vector<std::string> notes;
    if (auto error = ReadLogSummary(into, ScheduleLogName(s), log, &notes))
        *ctx.Err << "veltcfg: " << VisibleText(*error) << "\n";
    for (const auto& note : notes) *ctx.Err << "veltcfg: " << VisibleText(note) << "\n";
    // Taken once, so that the missed run and the next run are judged from the same moment.
    const auto now = SystemNow();
    const LoggedRun last = LatestRun(log);
    const std::string missed = MissedRunText(*record, last.Stamp, now);
    // The scheduler's own answer wins; without one, the time is worked out from the recorded
    // schedule and given in local time.
    const std::string next = !task.NextRun.empty() ? task.NextRun : LocalClockText(NextRun(s, now));
    // The recorded place counts only while the scheduler still finds the task. Otherwise it is
    // left empty, which the text form below prints as not registered.
    const std::string where = task.Found ? record->Where : std::string();
    if (json) {
        JsonWriter w;
        // The fields of all three kinds are written whatever the kind is, so a reader has to look
        // at "kind" before using "at", "weekdays" or "everyHours".
        w.BeginObject()
            .Member("scheduled", true)
            .Member("name", name)
            .Member("inventory", Utf8{s.Inventory})
            .Member("into", Utf8{s.Into})
            .Member("command", s.Check ? "check" : "backup")
            .Member("schedule", ScheduleText(s))
            .Member("kind", s.Kind == ScheduleKind::Daily      ? "daily"
                            : s.Kind == ScheduleKind::Weekdays ? "weekdays"
                                                               : "everyHours")
            .Member("at", Format("%02d:%02d", s.Hour, s.Minute))
            .Member("weekdays", WeekdaysWords(s.Weekdays))
            .Member("everyHours", s.EveryHours)
            .Member("git", s.Git)
            .Member("push", s.Push)
            .Member("onChange", Utf8{s.OnChange})
            .Member("onFailure", Utf8{s.OnFailure})
            .Member("registered", record->Registered)
            .Member("user", Utf8{record->User})
            .Member("computer", Utf8{record->Computer})
            .Member("where", Utf8{where})
            .Member("nextRun", Utf8{next})
            .Key("lastRun");
        // The key is already written, so exactly one value must follow: null when the log holds no
        // run, else an object.
        if (last.Stamp.empty())
            w.Null();
        else
            w.BeginObject().Member("time", last.Stamp).Member("text", Utf8{last.Text()}).EndObject();
        w.Key("missedRun");
        if (missed.empty())
            w.Null();
        else
            w.Value(Utf8{missed});
        *ctx.Out << w.EndObject().Text();
        return kExitOk;
    }
    std::ostream& out = *ctx.Out;
    out << "schedule: " << (s.Check ? "check " : "backup ") << VisibleText(ScheduleText(s)) << "\n"
        << "inventory: " << VisibleText(s.Inventory) << "\n"
        << "into: " << VisibleText(s.Into) << "\n"
        << "registered: " << UtcTextOfStamp(record->Registered) << " by " << VisibleText(record->User)
        << " on " << VisibleText(record->Computer) << "\n"
        << "where: "
        << (where.empty() ? std::string("not registered with the system's scheduler") : VisibleText(where))
        << "\n"
        << "next run: " << VisibleText(next) << "\n"
        << "last run: "
        << (last.Stamp.empty() ? std::string("none") : UtcTextOfStamp(last.Stamp) + ", " + last.Text())
        << "\n";
    if (!missed.empty()) out << "missed: " << VisibleText(missed) << "\n";
    return kExitOk;
}

int RemoveSchedule(CliContext& ctx, const std::string& inventory, const std::string& into) {
    // A run the user added to the crontab by hand is theirs to take out again.
    std::optional<ScheduleRecord> record;
    // Read before the removal, while the record can still tell where the task was placed. A failed
    // read only drops the hint at the end; it does not stop the removal.
    const bool byHand = !ReadScheduleRecord(inventory, into, record) && record && record->Where.empty();
    bool removed = false;
    // Finding nothing to remove is no error: removed stays false, the message says so and the exit
    // code is still kExitOk.
    if (auto error = RemovePlantSchedule(inventory, into, removed)) {
        *ctx.Err << "veltcfg: " << VisibleText(*error) << "\n";
        return kPlantExitNotChecked;
    }
    *ctx.Out << (removed ? "removed the schedule of " : "no schedule to remove of ") << VisibleText(inventory)
             << " into " << VisibleText(into) << "\n";
    if (byHand)
        *ctx.Out << "it was not registered by veltcfg: remove its line from your crontab (crontab -e)\n";
    return kExitOk;
}

}  // namespace

int RunPlantSchedule(CliContext& ctx) {
    // Taken out before the other options are parsed, as it is in neither list below and must not
    // count in the test of extra options.
    const bool json = TakeFlag(ctx, "--json");
    CommandArgs args;
    if (int rc = ParseCommandArgs(
            ctx, {"--into", "--daily", "--weekdays", "--at", "--every", "--on-change", "--on-failure"},
            {"--check", "--git", "--push", "--show", "--remove"}, 1, args);
        rc != kExitOk)
        return rc;
    if (args.Words.empty()) return UsageError(ctx, "missing INVENTORY");
    if (args.Value("--into") == nullptr) return UsageError(ctx, "missing '--into DIR'");
    const bool show = args.Has("--show");
    const bool remove = args.Has("--remove");
    // --at alone does not count as setting. With no mode at all the sum below is 0, and the call
    // goes on to SetSchedule, where ParseSchedule asks for a schedule.
    const bool setting = args.Has("--daily") || args.Has("--weekdays") || args.Has("--every");
    if (show + remove + setting > 1)
        return UsageError(ctx, "give one of a schedule, '--show' and '--remove'");
    if (json && !show) return UsageError(ctx, "--json goes with --show");
    // The two allowed entries are --into among the values and --show or --remove among the flags.
    // Adding --git makes three and is refused.
    if ((show || remove) && args.Values.size() + args.Flags.size() > 2)
        return UsageError(
            ctx, std::string(show ? "--show" : "--remove") + " takes only INVENTORY and '--into DIR'");
    PlantSchedule s;
    // Full paths let a later --show or --remove from another folder name the same schedule.
    s.Inventory = FullPathOf(args.Words[0]);
    s.Into = FullPathOf(*args.Value("--into"));
    if (show) return ShowSchedule(ctx, s.Inventory, s.Into, json);
    if (remove) return RemoveSchedule(ctx, s.Inventory, s.Into);
    return SetSchedule(ctx, args, s);
}

}  // namespace velt::cli
