#include <gtest/gtest.h>

#include "module/MonitorLauncher.h"
#include "support/SystemCases.h"

namespace velt {
namespace {

struct MonitorCase {
    // cppcheck-suppress unusedStructMember ; read through GetParam(), which cppcheck cannot follow
    MonitorCommand command;
    // cppcheck-suppress unusedStructMember ; read through GetParam(), which cppcheck cannot follow
    uint32_t selItem;
    // cppcheck-suppress unusedStructMember ; read through GetParam(), which cppcheck cannot follow
    std::vector<std::string> args;
};

class MonitorArgumentsTest : public ::testing::TestWithParam<MonitorCase> {};

// The program's file name carries ".exe" on Windows.
TEST_P(MonitorArgumentsTest, ProgramAddressAndMode) {
    auto expected = GetParam().args;
    if (test::IsWindows()) expected[0] += ".exe";
    const MonitorStart start = MonitorFor(GetParam().command, GetParam().selItem);
    EXPECT_EQ(expected, MonitorArguments(start.Program, 0x0A010203, start.Mode));
}

INSTANTIATE_TEST_SUITE_P(
    FiveCommands, MonitorArgumentsTest,
    ::testing::Values(
        MonitorCase{MonitorCommand::DiscreteMonitoredOutputs, 0, {"VeltDiscMonAdpt", "10.1.2.3", "MONOUT"}},
        MonitorCase{MonitorCommand::DiscreteMonitoredInputs, 0, {"VeltDiscMonAdpt", "10.1.2.3", "MONINP"}},
        MonitorCase{MonitorCommand::DiscreteActiveInputs, 0, {"VeltDiscMonAdpt", "10.1.2.3", "ACTINP"}},
        MonitorCase{MonitorCommand::DiagnosticCounters, 0, {"VeltDiagMonAdpt", "10.1.2.3"}},
        // A BT module item carries its kind in the top byte and the index in the low 12 bits.
        MonitorCase{MonitorCommand::BtModule, 0x04000035, {"VeltBtMonAdpt", "10.1.2.3", "0035"}},
        MonitorCase{MonitorCommand::BtModule, 0x040003EF, {"VeltBtMonAdpt", "10.1.2.3", "03ef"}}));

}  // namespace
}  // namespace velt
