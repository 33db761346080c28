/*
 * Keeps a schedule in two places that must agree: a task in the system's scheduler and a text
 * record of key=value lines in the backup folder. The record's path is derived from the inventory
 * and the folder. Setting a schedule checks it, reads the old record, refuses one held by another
 * user or computer, registers the task and writes the record last, taking the task back if that
 * fails. Removing makes the same ownership check, then takes away the task before the record.
 */
#include <charconv>
#include <filesystem>
#include <utility>

#include "files/WholeFile.h"
#include "plant/PlantSchedule.h"
#include "plant/UtcTime.h"
#include "platform/AtomicFile.h"
#include "platform/Format.h"
#include "platform/PathNames.h"
#include "platform/UserAndComputer.h"

namespace velt {
namespace {

// These words serve both writing and reading, so changing one makes existing records that hold it
// unreadable: a record without a known kind is refused.
constexpr std::pair<ScheduleKind, const char*> kKindWords[] = {{ScheduleKind::Daily, "daily"},
                                                               {ScheduleKind::Weekdays, "weekdays"},
                                                               {ScheduleKind::EveryHours, "every-hours"}};

// A value must stay on its line, so line breaks are escaped, and the backslash too: the folder
// C:\new is written C:\\new, or its \n would come back as a line break.
std::string Escaped(const std::string& value) {
    std::string out;
    for (const char c : value) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

std::string Unescaped(std::string_view value) {
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to pair with and stands for itself. Before a
        // character other than n or r it is dropped and that character kept.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const char next = value[++i];
        out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return out;
}

bool ParseInt(std::string_view text, int low, int high, int& value) {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first character it cannot use, so end must reach the end of the
    // text: 3x is refused, and so is a number too large for int. value changes only on success.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < low || v > high)
        return false;
    value = v;
    return true;
}

std::string RecordPath(const std::string& inventory, const std::string& into) {
    return PathInFolder(into, ScheduleRecordFileName(ScheduleTaskName(inventory, into)));
}

// Who else holds the schedule: removing or replacing it here would leave theirs running.
ErrorText RefuseOthers(const ScheduleRecord& record, const std::string& path) {
    // Both names must match: a schedule set by anna on ENG-PC-3 is refused to anna on ENG-PC-4.
    if (record.User == CurrentUserName() && record.Computer == ComputerName()) return std::nullopt;
    return "the schedule was registered by " +
           (record.User.empty() ? std::string("an unknown user") : record.User) + " on " +
           (record.Computer.empty() ? std::string("an unknown computer") : record.Computer) +
           ", where it still runs: remove it there (or, when that computer is gone, delete " + path + ")";
}

}  // namespace

std::string ScheduleRecordText(const ScheduleRecord& r) {
    const PlantSchedule& s = r.Schedule;
    std::string kind;
    for (const auto& [k, word] : kKindWords)
        if (k == s.Kind) kind = word;
    const auto yes = [](bool b) { return std::string(b ? "yes" : "no"); };
    std::string out;
    // Each key here needs its branch in ReadScheduleRecordText, which passes over keys it does not
    // know without an error.
    for (const auto& [key, value] : std::initializer_list<std::pair<const char*, std::string>>{
             {"inventory", s.Inventory},
             {"into", s.Into},
             {"kind", kind},
             {"at", Format("%02d:%02d", s.Hour, s.Minute)},
             {"weekdays", WeekdaysWords(s.Weekdays)},
             {"every-hours", std::to_string(s.EveryHours)},
             {"check", yes(s.Check)},
             {"git", yes(s.Git)},
             {"push", yes(s.Push)},
             {"on-change", s.OnChange},
             {"on-failure", s.OnFailure},
             {"when-logged-off", yes(s.WhenLoggedOff)},
             {"registered", r.Registered},
             {"where", r.Where},
             {"user", r.User},
             {"computer", r.Computer}})
        out += std::string(key) + "=" + Escaped(value) + "\n";
    return out;
}

ErrorText ReadScheduleRecordText(std::string_view text, ScheduleRecord& record) {
    ScheduleRecord r;
    PlantSchedule& s = r.Schedule;
    bool kindSeen = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // A carriage return here comes from CRLF line ends; one belonging to a value was written
        // as \r and is untouched.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Only the first equals sign divides, so a hook command may contain more of them; a line
        // without one is skipped.
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view key = line.substr(0, eq);
        const std::string value = Unescaped(line.substr(eq + 1));
        const auto flag = [&value](bool& b) { b = value == "yes"; };
        if (key == "inventory") {
            s.Inventory = value;
        } else if (key == "into") {
            s.Into = value;
        } else if (key == "kind") {
            for (const auto& [k, word] : kKindWords)
                if (value == word) {
                    s.Kind = k;
                    kindSeen = true;
                }
        } else if (key == "at") {
            // 02:30 has five characters with the colon at index 2, giving hour 2 and minute 30;
            // 2:30 is refused for its length.
            if (value.size() != 5 || value[2] != ':' ||
                !ParseInt(std::string_view(value).substr(0, 2), 0, 23, s.Hour) ||
                !ParseInt(std::string_view(value).substr(3), 0, 59, s.Minute))
                return "the time '" + value + "' is no time of day";
        } else if (key == "weekdays") {
            // An empty list is allowed and leaves the default days in place.
            if (!value.empty() && !ParseWeekdays(value, s.Weekdays))
                return "the days '" + value + "' are no days";
        } else if (key == "every-hours") {
            if (!ParseInt(value, 0, 24, s.EveryHours))
                return "the hours '" + value + "' are no number of hours";
        } else if (key == "check") {
            flag(s.Check);
        } else if (key == "git") {
            flag(s.Git);
        } else if (key == "push") {
            flag(s.Push);
        } else if (key == "on-change") {
            s.OnChange = value;
        } else if (key == "on-failure") {
            s.OnFailure = value;
        } else if (key == "when-logged-off") {
            flag(s.WhenLoggedOff);
        } else if (key == "registered") {
            r.Registered = value;
        } else if (key == "where") {
            r.Where = value;
        } else if (key == "user") {
            r.User = value;
        } else if (key == "computer") {
            r.Computer = value;
        }
    }
    if (s.Inventory.empty() || s.Into.empty() || !kindSeen)
        return std::string("it names no inventory, folder or kind of schedule");
    // Parsing fills a local record, so the caller's stays as it was on every error above.
    record = std::move(r);
    return std::nullopt;
}

ErrorText ReadScheduleRecord(const std::string& inventory, const std::string& into,
                             std::optional<ScheduleRecord>& record) {
    record.reset();
    const std::string path = RecordPath(inventory, into);
    std::string text;
    bool missing = false;
    if (auto error = ReadWholeFile(path, text, &missing)) {
        // No file means no schedule: that is no error, and record stays empty.
        if (missing) return std::nullopt;
        return error;
    }
    ScheduleRecord r;
    if (auto error = ReadScheduleRecordText(text, r))
        return "the schedule record " + path + " does not read: " + *error;
    record = std::move(r);
    return std::nullopt;
}

ErrorText SetPlantSchedule(const PlantSchedule& schedule, const std::string& veltcfg,
                           const std::string& password, ScheduledTaskPlace& place) {
    if (auto error = CheckSchedule(schedule)) return error;
    std::optional<ScheduleRecord> before;
    // A record that does not read stops the change too, since its holder cannot then be known.
    if (auto error = ReadScheduleRecord(schedule.Inventory, schedule.Into, before)) return error;
    const std::string path = RecordPath(schedule.Inventory, schedule.Into);
    if (before)
        if (auto error = RefuseOthers(*before, path)) return error;
    // The folder must take the record before anything is registered: a run whose record cannot be
    // kept could be neither shown nor removed by the program. A plant not backed up yet has no folder:
    // it is made, as its first backup would make it.
    std::error_code ec;
    std::filesystem::create_directories(FsPath(schedule.Into), ec);
    if (ec || !std::filesystem::is_directory(FsPath(schedule.Into), ec))
        return "cannot make the backup folder " + schedule.Into + (ec ? ": " + ec.message() : std::string());

    const ScheduledTaskTexts texts = ScheduleTexts(schedule, veltcfg);
    if (auto error = RegisterScheduledTask(texts, password, place)) return error;
    ScheduleRecord record;
    record.Schedule = schedule;
    // LastDueRun counts no start before this stamp, so replacing a schedule begins its missed-run
    // reckoning anew: a daily 02:30 set at 10:00 is first due the next day.
    record.Registered = UtcStamp(SystemNow());
    record.Where = place.Registered ? place.Where : std::string();
    record.User = CurrentUserName();
    record.Computer = ComputerName();
    if (auto error = WriteFileAtomically(path, ScheduleRecordText(record))) {
        // Without its record the run would go on unseen: take it back.
        if (place.Registered) {
            bool removed = false;
            RemoveScheduledTask(texts.Name, removed);
        }
        // ApplySchedule reads place for what to tell, so it must not claim a registration beside
        // an error.
        place = {};
        return error;
    }
    return std::nullopt;
}

ErrorText RemovePlantSchedule(const std::string& inventory, const std::string& into, bool& removed) {
    removed = false;
    std::optional<ScheduleRecord> record;
    if (auto error = ReadScheduleRecord(inventory, into, record)) return error;
    const std::string path = RecordPath(inventory, into);
    if (record)
        if (auto error = RefuseOthers(*record, path)) return error;
    bool taskRemoved = false;
    // Tried even without a record, so a task whose record was deleted can still be removed. The
    // task goes first: if that fails, the record stays and still shows the schedule.
    if (auto error = RemoveScheduledTask(ScheduleTaskName(inventory, into), taskRemoved)) return error;
    std::error_code ec;
    // remove gives false without an error when there is no file, so either part alone counts as
    // removed.
    const bool recordRemoved = std::filesystem::remove(FsPath(path), ec);
    if (ec) return "cannot remove " + path + ": " + ec.message();
    removed = taskRemoved || recordRemoved;
    return std::nullopt;
}

}  // namespace velt
