#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "plant/PlantSchedule.h"

namespace velt {
namespace {

// What the first <tag> element holds, as it stands in the XML.
std::string ElementContent(const std::string& xml, const std::string& tag) {
    const std::string open = "<" + tag + ">";
    const size_t begin = xml.find(open);
    const size_t end = xml.find("</" + tag + ">");
    if (begin == std::string::npos || end == std::string::npos || end < begin) {
        ADD_FAILURE() << "no <" << tag << "> in\n" << xml;
        return std::string();
    }
    return xml.substr(begin + open.size(), end - begin - open.size());
}

// The text of the first <tag> element as an XML parser gives it back: the five entities and
// numeric character references resolved. Fails the test on markup inside and on anything else
// after '&'.
std::string ElementText(const std::string& xml, const std::string& tag) {
    const std::string raw = ElementContent(xml, tag);
    std::string text;
    for (size_t i = 0; i < raw.size(); ++i) {
        EXPECT_NE('<', raw[i]) << tag << ": unescaped markup in " << raw;
        EXPECT_NE('>', raw[i]) << tag << ": unescaped markup in " << raw;
        if (raw[i] != '&') {
            text += raw[i];
            continue;
        }
        const size_t semicolon = raw.find(';', i);
        const std::string entity = raw.substr(i + 1, semicolon - i - 1);
        if (entity == "amp")
            text += '&';
        else if (entity == "lt")
            text += '<';
        else if (entity == "gt")
            text += '>';
        else if (entity == "quot")
            text += '"';
        else if (entity == "apos")
            text += '\'';
        else if (entity.size() > 1 && entity[0] == '#' && entity[1] != 'x')
            text += static_cast<char>(std::stoi(entity.substr(1)));
        else
            ADD_FAILURE() << tag << ": not an XML entity: &" << entity;
        i = semicolon;
    }
    return text;
}

// The arguments as the Microsoft C runtime and CommandLineToArgvW split them after the program's
// name: blanks and tabs part arguments outside quotes; 2n backslashes before a quote give n and the
// quote opens or closes; 2n+1 give n and a quote; other backslashes stay as they are.
std::vector<std::string> SplitArguments(std::string_view line) {
    std::vector<std::string> args;
    size_t i = 0;
    for (;;) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i == line.size()) return args;
        std::string arg;
        bool quoted = false;
        while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
            if (line[i] == '\\') {
                size_t n = 0;
                while (i < line.size() && line[i] == '\\') ++n, ++i;
                if (i < line.size() && line[i] == '"') {
                    arg.append(n / 2, '\\');
                    if (n % 2 == 1) {
                        arg += '"';
                        ++i;
                    }
                } else {
                    arg.append(n, '\\');
                }
            } else if (line[i] == '"') {
                quoted = !quoted;
                ++i;
            } else {
                arg += line[i++];
            }
        }
        args.push_back(arg);
    }
}

PlantSchedule Schedule(ScheduleKind kind, int hour, int minute) {
    PlantSchedule schedule;
    schedule.Inventory = "C:\\Plant\\line3.VeltAbRioInv";
    schedule.Into = "D:\\Backups\\line3";
    schedule.Kind = kind;
    schedule.Hour = hour;
    schedule.Minute = minute;
    return schedule;
}

std::vector<std::string> Command() {
    return {"C:\\Program Files\\VELT-AB-RIO\\veltcfg.exe", "plant", "backup"};
}

struct TriggerCase {
    PlantSchedule Schedule;
    std::string Start;     // StartBoundary
    std::string Days;      // DaysOfWeek's text with blanks and line breaks taken out; empty: daily
    std::string Interval;  // the Repetition's Interval; empty: no repetition
};

PlantSchedule Weekdays(unsigned days, int hour, int minute) {
    PlantSchedule schedule = Schedule(ScheduleKind::Weekdays, hour, minute);
    schedule.Weekdays = days;
    return schedule;
}

PlantSchedule EveryHours(int hours, int hour, int minute) {
    PlantSchedule schedule = Schedule(ScheduleKind::EveryHours, hour, minute);
    schedule.EveryHours = hours;
    return schedule;
}

int Occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

std::string WithoutBlanks(std::string text) {
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
    return text;
}

// Each kind of schedule as its trigger: the time in local time without a zone, the days, the
// repetition through the day.
TEST(ScheduleTaskXml, TriggerOfEachKind) {
    const std::vector<TriggerCase> cases = {
        {Schedule(ScheduleKind::Daily, 2, 30), "2026-01-01T02:30:00", "", ""},
        {Schedule(ScheduleKind::Daily, 23, 5), "2026-01-01T23:05:00", "", ""},
        {Weekdays(0b0010101, 6, 0), "2026-01-01T06:00:00", "<Monday/><Wednesday/><Friday/>", ""},
        {Weekdays(0b1100000, 0, 0), "2026-01-01T00:00:00", "<Saturday/><Sunday/>", ""},
        {Weekdays(0b1111111, 12, 59), "2026-01-01T12:59:00",
         "<Monday/><Tuesday/><Wednesday/><Thursday/><Friday/><Saturday/><Sunday/>", ""},
        {EveryHours(4, 0, 30), "2026-01-01T00:30:00", "", "PT4H"},
        {EveryHours(1, 0, 0), "2026-01-01T00:00:00", "", "PT1H"},
        {EveryHours(12, 11, 45), "2026-01-01T11:45:00", "", "PT12H"},
        {EveryHours(24, 3, 15), "2026-01-01T03:15:00", "", ""},
    };
    for (const auto& c : cases) {
        const std::string xml = TaskDefinitionXml(c.Schedule, Command());
        SCOPED_TRACE(xml);
        EXPECT_EQ(c.Start, ElementText(xml, "StartBoundary"));
        EXPECT_EQ(1, Occurrences(xml, "<CalendarTrigger>"));
        if (c.Days.empty()) {
            EXPECT_EQ("1", WithoutBlanks(ElementText(xml, "DaysInterval")));
            EXPECT_EQ(std::string::npos, xml.find("ScheduleByWeek"));
        } else {
            EXPECT_EQ(c.Days, WithoutBlanks(ElementContent(xml, "DaysOfWeek")));
            EXPECT_EQ("1", ElementText(xml, "WeeksInterval"));
            EXPECT_EQ(std::string::npos, xml.find("ScheduleByDay"));
        }
        if (c.Interval.empty()) {
            EXPECT_EQ(std::string::npos, xml.find("<Repetition>"));
        } else {
            EXPECT_EQ(c.Interval, ElementText(xml, "Interval"));
            EXPECT_EQ("P1D", ElementText(xml, "Duration"));
        }
    }
}

// What every task holds: the schema, a missed run started later, no second run beside one still
// going, runs on battery, a time limit, the user's own rights, and the logon the user chose.
TEST(ScheduleTaskXml, SettingsAndLogon) {
    PlantSchedule schedule = Schedule(ScheduleKind::Daily, 2, 30);
    for (const bool loggedOff : {false, true}) {
        schedule.WhenLoggedOff = loggedOff;
        const std::string xml = TaskDefinitionXml(schedule, Command());
        SCOPED_TRACE(xml);
        EXPECT_NE(
            std::string::npos,
            xml.find(
                "<Task version=\"1.2\" xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\">"));
        EXPECT_EQ("true", ElementText(xml, "StartWhenAvailable"));
        EXPECT_EQ("IgnoreNew", ElementText(xml, "MultipleInstancesPolicy"));
        EXPECT_EQ("false", ElementText(xml, "DisallowStartIfOnBatteries"));
        EXPECT_EQ("false", ElementText(xml, "StopIfGoingOnBatteries"));
        EXPECT_EQ("PT12H", ElementText(xml, "ExecutionTimeLimit"));
        EXPECT_EQ("LeastPrivilege", ElementText(xml, "RunLevel"));
        EXPECT_EQ(loggedOff ? "Password" : "InteractiveToken", ElementText(xml, "LogonType"));
    }
}

// The description names what runs, the inventory and the folder, escaped.
TEST(ScheduleTaskXml, DescriptionNamesInventoryAndFolder) {
    PlantSchedule schedule = Schedule(ScheduleKind::Daily, 2, 30);
    schedule.Inventory = "C:\\R&D <Line 3>\\plant.VeltAbRioInv";
    schedule.Into = "\\\\server\\backups\\\"x\"";
    std::string description = ElementText(TaskDefinitionXml(schedule, Command()), "Description");
    EXPECT_NE(std::string::npos, description.find("backup"));
    EXPECT_NE(std::string::npos, description.find(schedule.Inventory)) << description;
    EXPECT_NE(std::string::npos, description.find(schedule.Into)) << description;
    schedule.Check = true;
    description = ElementText(TaskDefinitionXml(schedule, Command()), "Description");
    EXPECT_NE(std::string::npos, description.find("check")) << description;
}

// The program and its arguments come back exactly as the system splits the action's command line:
// blanks, quotes, backslashes before quotes and at the end, empty arguments, markup characters,
// tabs and line breaks, characters beyond ASCII.
TEST(ScheduleTaskXml, ArgumentsSplitBackAsGiven) {
    const std::vector<std::vector<std::string>> cases = {
        {"C:\\Program Files\\VELT-AB-RIO\\veltcfg.exe", "plant", "backup", "C:\\Plant\\line3.VeltAbRioInv",
         "--into", "D:\\Backups\\line 3"},
        {"C:\\velt\\veltcfg.exe", "--into", "D:\\Backups\\", "--into", "D:\\Backup folder\\", "C:\\a\\\\"},
        {"C:\\velt\\veltcfg.exe", "say \"hi\"", "\"", "\\\"", "a\\\\\"b", "\\\\server\\share"},
        {"C:\\R&D <x>\\veltcfg.exe", "R&D <Line 3> 'q'", "&amp;", "a>b", "", "x"},
        {"C:\\velt\\veltcfg.exe", "--on-change", "C:\\hooks\\notify.exe --to \"ops team\" & more"},
        {"C:\\velt\\veltcfg.exe", "tab\there", "line\nbreak", "cr\rhere", "  lead and trail  "},
        {"C:\\Pr\xc3\xbc"
         "fstand\\veltcfg.exe",
         "D:\\Sicherung M\xc3\xbchle", "\xe6\x97\xa5\xe6\x9c\xac"},
        {"C:\\velt\\veltcfg.exe"},
    };
    for (const auto& command : cases) {
        const std::string xml = TaskDefinitionXml(Schedule(ScheduleKind::Daily, 2, 30), command);
        SCOPED_TRACE(xml);
        EXPECT_EQ(command[0], ElementText(xml, "Command"));
        std::vector<std::string> split = {command[0]};
        if (command.size() > 1) {
            const auto arguments = SplitArguments(ElementText(xml, "Arguments"));
            split.insert(split.end(), arguments.begin(), arguments.end());
        } else {
            EXPECT_EQ(std::string::npos, xml.find("<Arguments>"));
        }
        EXPECT_EQ(command, split);
    }
}

}  // namespace
}  // namespace velt
