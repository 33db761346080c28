#include "plant/PlantSchedule.h"
#include "platform/DetachedProcess.h"
#include "platform/Format.h"

namespace velt {
namespace {

// Text as XML element content. Characters beyond ASCII stay as they are (UTF-8 here, UTF-16 when
// handed to the scheduler). Tab and line breaks go as character references, so that no parser
// normalises them; any other control character too, which XML 1.0 does not allow at all: the
// scheduler then refuses the definition rather than run a command that lost a character.
std::string XmlText(std::string_view text) {
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                if (c < 0x20 || c == 0x7F)
                    out += Format("&#%u;", static_cast<unsigned>(c));
                else
                    out += ch;
        }
    }
    return out;
}

// The days of a weekly trigger, in the order the schema names them; bit 0 of the mask is Monday.
constexpr const char* kDayNames[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                     "Friday", "Saturday", "Sunday"};

std::string TriggerXml(const PlantSchedule& schedule) {
    std::string xml = "    <CalendarTrigger>\n";
    // A day's runs after the first: repeated through the day, the next day's first starting anew.
    if (schedule.Kind == ScheduleKind::EveryHours && schedule.EveryHours > 0 && schedule.EveryHours < 24)
        xml += Format(
            "      <Repetition>\n"
            "        <Interval>PT%dH</Interval>\n"
            "        <Duration>P1D</Duration>\n"
            "        <StopAtDurationEnd>false</StopAtDurationEnd>\n"
            "      </Repetition>\n",
            schedule.EveryHours);
    // Local time without a zone: the run follows the computer's clock through daylight saving time.
    // The date only has to lie in the past; a fixed one keeps the definition the same for the same
    // schedule.
    xml += Format("      <StartBoundary>2026-01-01T%02d:%02d:00</StartBoundary>\n", schedule.Hour,
                  schedule.Minute);
    xml += "      <Enabled>true</Enabled>\n";
    if (schedule.Kind == ScheduleKind::Weekdays) {
        xml += "      <ScheduleByWeek>\n        <DaysOfWeek>\n";
        for (unsigned day = 0; day < 7; ++day)
            if ((schedule.Weekdays & (1U << day)) != 0) xml += Format("          <%s />\n", kDayNames[day]);
        xml += "        </DaysOfWeek>\n        <WeeksInterval>1</WeeksInterval>\n      </ScheduleByWeek>\n";
    } else {
        xml += "      <ScheduleByDay>\n        <DaysInterval>1</DaysInterval>\n      </ScheduleByDay>\n";
    }
    xml += "    </CalendarTrigger>\n";
    return xml;
}

}  // namespace

std::string TaskDefinitionXml(const PlantSchedule& schedule, const std::vector<std::string>& command) {
    const std::string what = schedule.Check ? "plant check" : "plant backup";
    std::string xml =
        "<?xml version=\"1.0\"?>\n"
        "<Task version=\"1.2\" xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\">\n"
        "  <RegistrationInfo>\n";
    xml += "    <Description>" +
           XmlText("VELT-AB-RIO unattended " + what + " of the inventory " + schedule.Inventory +
                   " into the folder " + schedule.Into) +
           "</Description>\n";
    xml += "  </RegistrationInfo>\n  <Triggers>\n" + TriggerXml(schedule) + "  </Triggers>\n";
    // Without a stored password the task runs in the user's session while the user is logged on; with
    // one, the scheduler logs the user on itself, network access included.
    xml += Format(
        "  <Principals>\n"
        "    <Principal id=\"Author\">\n"
        "      <LogonType>%s</LogonType>\n"
        "      <RunLevel>LeastPrivilege</RunLevel>\n"
        "    </Principal>\n"
        "  </Principals>\n",
        schedule.WhenLoggedOff ? "Password" : "InteractiveToken");
    // A run missed while the computer was off starts when it is on again; a run still going when the
    // next is due is left alone; a laptop's plant backup runs on battery too.
    xml +=
        "  <Settings>\n"
        "    <MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>\n"
        "    <DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>\n"
        "    <StopIfGoingOnBatteries>false</StopIfGoingOnBatteries>\n"
        "    <StartWhenAvailable>true</StartWhenAvailable>\n"
        "    <Enabled>true</Enabled>\n"
        "    <ExecutionTimeLimit>PT12H</ExecutionTimeLimit>\n"
        "  </Settings>\n";
    xml += "  <Actions Context=\"Author\">\n    <Exec>\n";
    if (!command.empty()) {
        xml += "      <Command>" + XmlText(command[0]) + "</Command>\n";
        if (command.size() > 1)
            xml += "      <Arguments>" + XmlText(WindowsArguments(command)) + "</Arguments>\n";
    }
    xml += "    </Exec>\n  </Actions>\n</Task>\n";
    return xml;
}

}  // namespace velt
