#include <gtest/gtest.h>

#include <filesystem>

#include "dialogs/CVeltIP.h"
#include "model/ItemTag.h"
#include "module/OnlineCommands.h"
#include "support/OnlineFixture.h"
#include "support/StandInProgram.h"

namespace velt {
namespace {

using test::OnlineTest;

class SelectModuleIpTest : public OnlineTest {};

TEST_F(SelectModuleIpTest, BlankFieldIsRefusedThenTheEnteredAddressIsStoredAndIdentified) {
    Start();
    settings.VeltIp = 0;
    // Queued ahead of the dialog because the message is raised while the dialog callback is still
    // running, by its first OnOk.
    host.Expect("VeltAbRioCfgAdpt", MsgAnswer::Ok);
    host.ExpectDialog([&](DialogState& state) {
        auto& dlg = dynamic_cast<CVeltIP&>(state);
        EXPECT_EQ(0u, dlg.Address()) << "the dialog opens showing VeltIp";
        dlg.Clear();
        EXPECT_FALSE(dlg.OnOk(host)) << "a blank field keeps the dialog open";
        dlg.Octets = {127, 0, 0, 1};
        return dlg.OnOk(host);
    });
    auto c = Ctx();
    SelectModuleIp(c);

    ASSERT_EQ(1u, host.asked.size());
    EXPECT_EQ("IP Address Invalid", host.asked[0].Text);
    // The first octet lands in the highest byte: 127 * 2^24 + 1 is 0x7F000001, that is 127.0.0.1.
    EXPECT_EQ(127u * (1u << 24) + 1u, settings.VeltIp);
    EXPECT_EQ(std::vector<std::string>{"Identify"}, Requests());
    EXPECT_EQ("VELT-SIM", settings.ConnectedModuleName);
    EXPECT_EQ(0u, link->ConnectedIp()) << "the connection is closed again";
}

// A dialog that closes with OK on a blank field (another view of the same state) does not get past
// the command: the message is shown and nothing changes.
TEST_F(SelectModuleIpTest, BlankAddressFromTheDialogIsRefusedByTheCommand) {
    Start();
    settings.VeltIp = 0x0A010203;
    host.Expect("VeltAbRioCfgAdpt", MsgAnswer::Ok);
    host.ExpectDialog([](DialogState& state) {
        dynamic_cast<CVeltIP&>(state).Clear();
        return true;
    });
    auto c = Ctx();
    SelectModuleIp(c);
    ASSERT_EQ(1u, host.asked.size());
    EXPECT_EQ("IP Address Invalid", host.asked[0].Text);
    EXPECT_EQ(0x0A010203u, settings.VeltIp);
    // The refusal comes before the module is contacted at all.
    EXPECT_TRUE(Requests().empty());
}

TEST_F(SelectModuleIpTest, CancelChangesNothing) {
    Start();
    settings.VeltIp = 0x0A010203;
    host.ExpectDialog([](DialogState& state) {
        // The octets are edited and the dialog then returns false, which shows that edits alone do
        // not reach the settings.
        dynamic_cast<CVeltIP&>(state).Octets = {127, 0, 0, 1};
        return false;
    });
    auto c = Ctx();
    SelectModuleIp(c);
    EXPECT_EQ(0x0A010203u, settings.VeltIp);
    EXPECT_TRUE(Requests().empty());
}

struct MonitorCase {
    // cppcheck-suppress unusedStructMember ; read by the test-name generator through param
    const char* label;
    MonitorCommand command;
    // Only the BtModule case selects an item, since its module comes from the selection; the
    // others run with 0.
    uint32_t selItem;
    const char* program;
    std::vector<std::string> arguments;  // after the program's own name
};

class MonitorLaunchTest : public OnlineTest, public ::testing::WithParamInterface<MonitorCase> {};

TEST_P(MonitorLaunchTest, StartsTheProgramFromProgramDirWithItsArguments) {
    const MonitorCase& m = GetParam();
    const std::string program = ProgramFileName(m.program);
    const std::string path = test::WriteStandInProgram(dir.Path(), program);
    Start();
    model->SelItem = m.selItem;
    auto c = Ctx();
    RunMonitorCommand(c, m.command);

    EXPECT_TRUE(host.asked.empty());
    EXPECT_EQ(0u, link->ConnectedIp()) << "the module is free for the monitor's own connection";
    EXPECT_EQ(std::vector<std::string>{"Identify"}, Requests());
    const std::string record = dir.File(program + ".args");
    // The monitor is a separate process, so its record may appear only after RunMonitorCommand has
    // returned.
    ASSERT_TRUE(test::WaitForFile(record));
    // The record starts with the program's path and the directory, followed by the case's
    // arguments. Diagnostics thus gives three lines, the last being 127.0.0.1.
    std::vector<std::string> expected{path, dir.Path().string()};
    expected.insert(expected.end(), m.arguments.begin(), m.arguments.end());
    EXPECT_EQ(expected, test::ReadLines(record));
}

// The two discrete cases share one program and differ only in the last word. The BtModule case
// passes its selected index 53 as four hex digits: 3 * 16 + 5 gives "0035".
INSTANTIATE_TEST_SUITE_P(
    Commands, MonitorLaunchTest,
    ::testing::Values(
        MonitorCase{"MonitoredOutputs",
                    MonitorCommand::DiscreteMonitoredOutputs,
                    0,
                    "VeltDiscMonAdpt",
                    {"127.0.0.1", "MONOUT"}},
        MonitorCase{"ActiveInputs",
                    MonitorCommand::DiscreteActiveInputs,
                    0,
                    "VeltDiscMonAdpt",
                    {"127.0.0.1", "ACTINP"}},
        MonitorCase{"Diagnostics", MonitorCommand::DiagnosticCounters, 0, "VeltDiagMonAdpt", {"127.0.0.1"}},
        MonitorCase{"BtModule",
                    MonitorCommand::BtModule,
                    ItemTag(ItemKind::ModuleSlot, 53),
                    "VeltBtMonAdpt",
                    {"127.0.0.1", "0035"}}),
    [](const auto& p) { return std::string(p.param.label); });

class MonitorLaunchFailures : public OnlineTest {};

TEST_F(MonitorLaunchFailures, FailedIdentificationStartsNothing) {
    // Both programs exist, so a missing record can only mean that nothing was launched, not that
    // the program was not found.
    test::WriteStandInProgram(dir.Path(), ProgramFileName("VeltDiagMonAdpt"));
    test::WriteStandInProgram(dir.Path(), ProgramFileName("VeltDiscMonAdpt"));
    sim.Faults.StatusFor[257] = kStatusNotInRun;
    Start();
    host.Expect("VELT-IP Check", MsgAnswer::Ok);
    auto c = Ctx();
    const std::optional<ProcessId> diag = RunMonitorCommand(c, MonitorCommand::DiagnosticCounters);
    EXPECT_FALSE(diag) << "the monitor was started";
    EXPECT_EQ(1u, host.asked.size());
    // Had it started, its record is there once it has ended.
    if (diag) {
        EXPECT_TRUE(test::ProcessIsGone(*diag));
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File(ProgramFileName("VeltDiagMonAdpt") + ".args")));

    // A start that does happen afterwards leaves its record, and only its own.
    thread->With([](sim::ModuleSim& s) { return s.Faults.StatusFor.erase(257); });
    const std::optional<ProcessId> disc = RunMonitorCommand(c, MonitorCommand::DiscreteMonitoredInputs);
    ASSERT_TRUE(disc);
    // Once the process has ended, its record is complete and the last line can be relied on.
    ASSERT_TRUE(test::ProcessIsGone(*disc));
    EXPECT_EQ("MONINP", test::ReadLines(dir.File(ProgramFileName("VeltDiscMonAdpt") + ".args")).back());
    EXPECT_FALSE(std::filesystem::exists(dir.File(ProgramFileName("VeltDiagMonAdpt") + ".args")));
}

TEST_F(MonitorLaunchFailures, MissingProgramIsSilent) {
    Start();
    auto c = Ctx();
    EXPECT_FALSE(RunMonitorCommand(c, MonitorCommand::DiagnosticCounters));
    EXPECT_TRUE(host.asked.empty());
    EXPECT_EQ(0u, link->ConnectedIp());
}

}  // namespace
}  // namespace velt
