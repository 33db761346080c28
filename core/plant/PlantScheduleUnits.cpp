#include <array>

#include "plant/PlantSchedule.h"
#include "platform/Format.h"

// The run in the forms of the POSIX schedulers: a systemd user timer with its service, and a crontab
// line. Every argument is quoted as the reader of the form splits it, so that no path or hook text can
// add an argument, a line or a variable of its own.

namespace velt {
namespace {

constexpr std::array<const char*, 7> kCalendarDays = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

std::string CalendarDays(unsigned days) {
    std::string out;
    for (size_t d = 0; d < kCalendarDays.size(); ++d)
        if ((days & (1U << d)) != 0) out += (out.empty() ? "" : ",") + std::string(kCalendarDays[d]);
    return out;
}

// systemd's OnCalendar= expression.
std::string OnCalendar(const PlantSchedule& s) {
    const std::string minute = Format(":%02d:00", s.Minute);
    switch (s.Kind) {
        case ScheduleKind::Daily:
            return Format("*-*-* %02d", s.Hour) + minute;
        case ScheduleKind::Weekdays:
            return CalendarDays(s.Weekdays) + Format(" *-*-* %02d", s.Hour) + minute;
        case ScheduleKind::EveryHours:
            if (s.EveryHours >= 24) return Format("*-*-* %02d", s.Hour) + minute;
            return Format("*-*-* %02d/%d", s.Hour, s.EveryHours) + minute;
    }
    return {};
}

// The crontab's five time fields (cron counts the days of the week from Sunday, 0).
std::string CronFields(const PlantSchedule& s) {
    switch (s.Kind) {
        case ScheduleKind::Daily:
            return Format("%d %d * * *", s.Minute, s.Hour);
        case ScheduleKind::Weekdays: {
            std::string days;
            for (int d = 0; d < 7; ++d)
                if ((s.Weekdays & (1U << d)) != 0)
                    days += (days.empty() ? "" : ",") + std::to_string((d + 1) % 7);
            return Format("%d %d * * ", s.Minute, s.Hour) + days;
        }
        case ScheduleKind::EveryHours:
            if (s.EveryHours >= 24) return Format("%d %d * * *", s.Minute, s.Hour);
            return Format("%d %d-23/%d * * *", s.Minute, s.Hour, s.EveryHours);
    }
    return {};
}

// An argument of ExecStart= as systemd splits the line: in double quotes, with C escapes for the
// backslash, the quote and control characters; '%' (a specifier) doubled and '$' (a variable) doubled.
std::string SystemdQuoted(const std::string& arg) {
    std::string out = "\"";
    for (const char c : arg) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '%':
                out += "%%";
                break;
            case '$':
                out += "$$";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                    out += Format("\\x%02x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                else
                    out += c;
        }
    }
    return out + "\"";
}

// A text in a unit's Description=: specifiers doubled, control characters (which would end the line)
// shown as '?'.
std::string SystemdText(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '%')
            out += "%%";
        else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            out += '?';
        else
            out += c;
    }
    return out;
}

// An argument of a crontab's command, which /bin/sh splits: in single quotes, a quote as '\''. cron
// itself takes '%' as a line break unless a backslash stands before it, and then drops that backslash;
// a backslash of the argument is therefore written outside the quotes as \\ (which cron keeps), so
// that no backslash of the argument can stand before the escape of a '%'.
std::string CronQuoted(const std::string& arg) {
    std::string out = "'";
    for (const char c : arg) {
        if (c == '\'')
            out += "'\\''";
        else if (c == '\\')
            out += "'\\\\'";
        else if (c == '%')
            out += "\\%";
        else
            out += c;
    }
    return out + "'";
}

std::string Description(const PlantSchedule& s) {
    // The paths in quotes: a path cannot then end the line with a backslash, which would continue it.
    return SystemdText(std::string("VELT-AB-RIO plant ") + (s.Check ? "check" : "backup") + " of \"" +
                       s.Inventory + "\" into \"" + s.Into + "\"");
}

}  // namespace

ScheduledTaskTexts ScheduleTexts(const PlantSchedule& schedule, const std::string& veltcfg) {
    const std::vector<std::string> command = ScheduledCommand(schedule, veltcfg);
    ScheduledTaskTexts texts;
    texts.Name = ScheduleTaskName(schedule.Inventory, schedule.Into);

    texts.TimerUnit = "[Unit]\nDescription=" + Description(schedule) + " (" +
                      SystemdText(ScheduleText(schedule)) +
                      ")\n\n[Timer]\nOnCalendar=" + OnCalendar(schedule) +
                      "\n"
                      // A run missed while the computer was off starts when it is on again.
                      "Persistent=true\nUnit=" +
                      texts.Name + ".service\n\n[Install]\nWantedBy=timers.target\n";

    std::string exec;
    for (const auto& arg : command) exec += (exec.empty() ? "" : " ") + SystemdQuoted(arg);
    texts.ServiceUnit = "[Unit]\nDescription=" + Description(schedule) +
                        "\n\n[Service]\nType=oneshot\nExecStart=" + exec + "\n";

    std::string line = CronFields(schedule);
    for (const auto& arg : command) line += " " + CronQuoted(arg);
    texts.CrontabLine = line;

    texts.TaskXml = TaskDefinitionXml(schedule, command);
    return texts;
}

}  // namespace velt
