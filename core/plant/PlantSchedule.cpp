/*
 * Reads, checks and words the schedule of a plant's unattended backup or check, and builds the
 * task name and command line for it. ParseWeekdays turns the user's days into a bit set that the
 * other functions share. CheckSchedule has to pass before the rest is used, as ScheduleText and
 * ScheduledCommand test nothing themselves. Nothing here talks to a scheduler or writes a file.
 */
#include "plant/PlantSchedule.h"

#include <array>
#include <cstdint>

#include "plant/PlantHooks.h"
#include "platform/Format.h"
#include "platform/PathNames.h"

namespace velt {
namespace {

// The position of a day is its bit in the weekday set: mon is bit 0, sun bit 6. Both tables must
// keep the same order.
constexpr std::array<const char*, 7> kDayWords = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};
constexpr std::array<const char*, 7> kDayNames = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr unsigned kAllDays = 0x7f;

// The day of a word of three letters, any case; -1 for anything else.
int DayOfWord(std::string_view word) {
    // Exactly three letters, so "monday" is refused instead of being cut to "mon".
    if (word.size() != 3) return -1;
    std::string lower(word);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (size_t d = 0; d < kDayWords.size(); ++d)
        if (lower == kDayWords[d]) return static_cast<int>(d);
    return -1;
}

// A control character would end the line of a unit file, a crontab or the record.
bool HasControlCharacter(std::string_view text) {
    // The cast matters where char is signed: the bytes of a UTF-8 letter would be negative there
    // and count as control characters.
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
    return false;
}

// The divisors of 24. Every 8 hours gives 3 runs at the same times each day; every 5 hours would
// leave 4 hours over and shift the next day's runs.
bool IsEvenHours(int hours) {
    for (const int h : {1, 2, 3, 4, 6, 8, 12, 24})
        if (hours == h) return true;
    return false;
}

}  // namespace

// "mon-wed,fri" gives bits 0, 1 and 2 (7) and bit 4 (16), so 23. A day named twice does no harm.
// days is set only on success.
bool ParseWeekdays(std::string_view text, unsigned& days) {
    unsigned found = 0;
    size_t start = 0;
    // Runs once more when start equals the length, so "mon," yields an empty last part, which
    // DayOfWord refuses; an empty text fails the same way.
    while (start <= text.size()) {
        size_t cut = text.find(',', start);
        if (cut == std::string_view::npos) cut = text.size();
        const std::string_view part = text.substr(start, cut - start);
        const size_t dash = part.find('-');
        const int first = DayOfWord(part.substr(0, dash));
        // Takes all that follows the first dash, so "mon-tue-wed" looks up "tue-wed" and fails.
        const int last = dash == std::string_view::npos ? first : DayOfWord(part.substr(dash + 1));
        // A range does not wrap round the week: "sat-mon" is refused and has to be written
        // "sat,sun,mon".
        if (first < 0 || last < 0 || last < first) return false;
        for (int d = first; d <= last; ++d) found |= 1U << d;
        start = cut + 1;
    }
    if (found == 0) return false;
    days = found;
    return true;
}

// Ranges are written out: 23 gives "mon,tue,wed,fri", which ParseWeekdays reads back to 23. An
// empty set gives an empty text, which it refuses.
std::string WeekdaysWords(unsigned days) {
    std::string out;
    for (size_t d = 0; d < kDayWords.size(); ++d)
        if ((days & (1U << d)) != 0) out += (out.empty() ? "" : ",") + std::string(kDayWords[d]);
    return out;
}

// Returns the first rule that is broken, so a user with several mistakes sees them one at a time.
ErrorText CheckSchedule(const PlantSchedule& s) {
    // The scheduler starts the run in a folder of its own choosing: only full paths mean the same there.
    if (!IsAbsolutePath(s.Inventory)) return "the inventory's path '" + s.Inventory + "' is not a full path";
    if (!IsAbsolutePath(s.Into)) return "the backup folder's path '" + s.Into + "' is not a full path";
    for (const auto& [what, text] :
         {std::pair{"the inventory's path", &s.Inventory}, std::pair{"the backup folder's path", &s.Into},
          std::pair{"--on-change", &s.OnChange}, std::pair{"--on-failure", &s.OnFailure}})
        if (HasControlCharacter(*text))
            return std::string(what) +
                   " holds a line break or another control character, which a scheduled run cannot carry";
    if (s.Hour < 0 || s.Hour > 23 || s.Minute < 0 || s.Minute > 59)
        return Format("%02d:%02d is no time of day (00:00-23:59)", s.Hour, s.Minute);
    // Refuses both an empty set and one with a bit beyond sun, such as 128.
    if (s.Kind == ScheduleKind::Weekdays && ((s.Weekdays & kAllDays) == 0 || (s.Weekdays & ~kAllDays) != 0))
        return std::string("a weekday schedule needs one or more days (mon-sun)");
    if (s.Kind == ScheduleKind::EveryHours && !IsEvenHours(s.EveryHours))
        return Format(
            "every %d hours does not divide the day evenly, so the days' runs would fall at other "
            "times each day; take 1, 2, 3, 4, 6, 8, 12 or 24",
            s.EveryHours);
    if (s.Check && (s.Git || s.Push))
        return std::string("a check keeps no backup to commit: --git and --push are for a scheduled backup");
    if (s.Push && !s.Git) return std::string("--push pushes the commit of --git: give --git too");
    // The words are thrown away: the hooks are split here only so that a command that cannot be
    // split is refused now and not at an unattended run.
    std::vector<std::string> words;
    for (const auto& [option, hook] :
         {std::pair{"--on-change", &s.OnChange}, std::pair{"--on-failure", &s.OnFailure}})
        if (!hook->empty())
            if (auto error = SplitCommandWords(*hook, words)) return std::string(option) + ": " + *error;
    return std::nullopt;
}

std::string ScheduleText(const PlantSchedule& s) {
    const std::string at = Format("%02d:%02d", s.Hour, s.Minute);
    switch (s.Kind) {
        case ScheduleKind::Daily:
            return "daily at " + at;
        case ScheduleKind::Weekdays: {
            std::vector<std::string> names;
            for (size_t d = 0; d < kDayNames.size(); ++d)
                if ((s.Weekdays & (1U << d)) != 0) names.emplace_back(kDayNames[d]);
            std::string list;
            // The joiner goes before a name: none before the first, " and " before the last, else
            // a comma. The set 23 at 02:00 reads "on Mon, Tue, Wed and Fri at 02:00".
            for (size_t i = 0; i < names.size(); ++i)
                list += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
            return "on " + list + " at " + at;
        }
        case ScheduleKind::EveryHours:
            if (s.EveryHours == 1) return "every hour from " + at;
            return Format("every %d hours from ", s.EveryHours) + at;
    }
    return {};
}

// Depends on the two paths alone, so a new time or hook keeps the name, while the same folder
// spelled otherwise gets another one.
std::string ScheduleTaskName(const std::string& inventory, const std::string& into) {
    // FNV-1a (32 bits) of both paths with a NUL between them, so that no two pairs run together.
    uint32_t hash = 2166136261U;
    // XOR first, then multiply: swapping the two would give other names for the same paths. The
    // product wraps at 32 bits by design of the hash.
    const auto add = [&hash](unsigned char c) {
        hash ^= c;
        hash *= 16777619U;
    };
    for (const char c : inventory) add(static_cast<unsigned char>(c));
    add(0);
    for (const char c : into) add(static_cast<unsigned char>(c));
    return Format("velt-plant-%08x", static_cast<unsigned>(hash));
}

// One element for each argument, with no quoting: a path with spaces or a whole hook command stays
// a single element, so whoever joins them into one line has to quote them.
std::vector<std::string> ScheduledCommand(const PlantSchedule& s, const std::string& veltcfg) {
    // plant check logs into the folder of --backups; plant backup keeps its backups in --into.
    std::vector<std::string> args = {
        veltcfg, "plant", s.Check ? "check" : "backup", s.Inventory, s.Check ? "--backups" : "--into",
        s.Into};
    if (s.Git) args.emplace_back("--git");
    if (s.Push) args.emplace_back("--push");
    if (!s.OnChange.empty()) args.insert(args.end(), {"--on-change", s.OnChange});
    if (!s.OnFailure.empty()) args.insert(args.end(), {"--on-failure", s.OnFailure});
    return args;
}

std::string ScheduleRecordFileName(const std::string& taskName) {
    return "schedule-" + taskName + ".txt";
}

}  // namespace velt
