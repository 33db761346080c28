// veltcfg as a user runs it: the built executable with its default template folder, real files,
// and for the online commands the simulator on a loopback port. Each row is one invocation.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/RunProcess.h"
#include "support/SimProcess.h"
#include "support/SystemCases.h"
#include "support/TempDir.h"

namespace velt {
namespace {

// One table row: a command line and all that is expected of it. Rows fill the members by position,
// so their order is part of every row, and new members belong at the end with a default. A row
// that needs a simulator but writes no file has to pass two empty strings for OutFile and Expected
// to reach Sim.
struct Invocation {
    // Becomes part of the test's name through NameOf, so it must be unique within its suite and
    // consist of letters and digits, or underscores, as GoogleTest requires.
    const char* Name;
    // Placeholders: {tmp} the test's folder, {data} the fixture folder, {examples} the examples
    // folder, {port} the simulator's port, {no-such-file} the system's text for a missing file,
    // {control-character-folder} its text for a missing folder with a control character in its name.
    std::vector<std::string> Args;
    // In these rows 0 is success, 1 a failed command and 2 a wrong command line. For diff and
    // compare 1 means that differences were found, and 2 also that no comparison could be made.
    int Exit;
    // Other text goes through Expand first, so placeholders work in it; the fixture named after
    // "@" is compared as it stands.
    std::string Out;  // exact stdout; "@name" compares with the fixture file of that name
    // Unlike Out it knows no "@name" form, so the text is always written out in the row.
    std::string Err;  // exact stderr
    // The file the command must write ({tmp}/out...) and the fixture it must equal byte for byte;
    // with an empty fixture the file must not exist.
    std::string OutFile = {};
    // Looked at only when OutFile is given and Existing is not, since a file put there beforehand
    // has to stay as it was.
    std::string Expected = {};
    // Simulator arguments; empty: no simulator.
    std::vector<std::string> Sim = {};
    // A file put at OutFile before the run: a failing command must leave it as it was.
    std::optional<std::string> Existing = {};
};

// GoogleTest finds this overload through the parameter's namespace and prints the row's name in
// its messages. Without it a failure would show the struct as raw bytes.
void PrintTo(const Invocation& c, std::ostream* os) {
    *os << c.Name;
}

// The directory is a macro that has to be defined when the test is compiled, so the tests do not
// depend on the folder they are started in.
std::string Fixture(const std::string& name) {
    return std::string(VELT_TEST_DATA_DIR) + "/e2e/" + name;
}

class VeltcfgEndToEnd : public testing::TestWithParam<Invocation> {
  protected:
    // Fills in the placeholders of one text; the copy taken by value is changed and returned. The
    // same function serves arguments, expected output and file names, so a path such as
    // {tmp}/report.html is identical in the command line and in the message expected to name it.
    std::string Expand(std::string text, uint16_t port) const {
        // Built anew on each call because the folder belongs to the test and the port to its
        // simulator. Braces that match no key stay as they are, which lets JSON such as
        // {"equal":true} pass through unchanged.
        const std::map<std::string, std::string> vars = {
            {"{tmp}", dir.Path().string()},
            {"{data}", std::string(VELT_TEST_DATA_DIR) + "/e2e"},
            {"{examples}", std::string(VELT_SOURCE_DIR) + "/examples"},
            {"{port}", std::to_string(port)},
            {"{no-such-file}", test::NoSuchFileText()},
            {"{control-character-folder}", test::ControlCharacterFolderText()}};
        for (const auto& [key, value] : vars) {
            // The search goes on behind the inserted value. Were it to start at the insertion
            // again, a value that contained its own key would be replaced without end.
            for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
                text.replace(at, key.size(), value);
        }
        return text;
    }

    // A fresh folder for each row, so what the last check of Run finds in it comes from this row
    // alone.
    test::TempDir dir;
};

// Runs one row from start to end: start the simulator if the row asks for one, put the existing
// file in place, run veltcfg, then compare exit code, both output streams, the output file and the
// folder's contents. The simulator has to come first because its port is needed to fill in the
// arguments.
TEST_P(VeltcfgEndToEnd, Run) {
    const Invocation& c = GetParam();
    // Declared at the top of the test, not inside the branch, so the simulator keeps running until
    // the command has finished and the checks are done.
    std::unique_ptr<test::SimProcess> sim;
    uint16_t port = 0;
    if (!c.Sim.empty()) {
        // Port 0 leaves the choice of a free port to the system, so tests running side by side do
        // not collide. The actual number is read back below.
        std::vector<std::string> simArgs = {"--port", "0"};
        // The port is not known before the simulator runs, so 0 stands in for it here; {port} is
        // of use only in the arguments of veltcfg and in the expected texts.
        for (const auto& a : c.Sim) simArgs.push_back(Expand(a, 0));
        sim = std::make_unique<test::SimProcess>(simArgs);
        // Stops the test here, since without a listening simulator the command would only fail
        // later with a connection error that hides the cause.
        ASSERT_TRUE(sim->Ready()) << sim->Err();
        port = sim->Port();
    }
    // An empty name means that the row expects no file, and it skips the file comparison below.
    // The folder is still checked.
    const std::string outFile = c.OutFile.empty() ? std::string() : Expand(c.OutFile, port);
    // Written before the command starts, so a command that emptied or replaced its output file
    // before failing would be caught.
    if (c.Existing) test::WriteWholeFile(outFile, *c.Existing);

    std::vector<std::string> args;
    for (const auto& a : c.Args) args.push_back(Expand(a, port));
    const test::ProcessResult r = test::RunProcess(VELT_VELTCFG_PATH, args);

    EXPECT_EQ(c.Exit, r.ExitCode);
    if (c.Out.starts_with("@"))
        EXPECT_EQ(test::ReadWholeFile(Fixture(c.Out.substr(1))), r.Out);
    else
        EXPECT_EQ(Expand(c.Out, port), r.Out);
    EXPECT_EQ(Expand(c.Err, port), r.Err);
    // Existing is asked first because its rows leave Expected empty, which would otherwise demand
    // that the file is absent. UploadFromAScannerModuleWritesNothing takes the second branch, and
    // UploadGivesBackTheStoredPlant the third.
    if (!outFile.empty()) {
        if (c.Existing) {
            EXPECT_EQ(*c.Existing, test::ReadWholeFile(outFile)) << "a failed command changed " << outFile;
        } else if (c.Expected.empty()) {
            EXPECT_FALSE(std::filesystem::exists(outFile)) << outFile << " was written";
        } else {
            // Stops before the comparison, so a missing file is reported as missing and not as a
            // difference in content.
            ASSERT_TRUE(std::filesystem::exists(outFile)) << outFile << " was not written";
            EXPECT_EQ(test::ReadWholeFile(Expand(c.Expected, port)), test::ReadWholeFile(outFile));
        }
    }
    // Nothing but the output may appear in the folder: no temporary file is left behind.
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) ++entries;
    // A successful export leaves 1 entry, and so does a failed command whose Existing file is
    // still there. A command without an output file, or one that failed without writing, leaves 0.
    // A temporary file would raise the count by one.
    EXPECT_EQ(outFile.empty() || !std::filesystem::exists(outFile) ? 0u : 1u, entries);
}

// Replaces GoogleTest's numbering by the row's own name, so adding a row does not rename the
// others and a single row can be picked with a filter.
std::string NameOf(const testing::TestParamInfo<Invocation>& info) {
    return info.param.Name;
}

// The program's closing line, which follows the reader's or template's own message in these rows.
// It is a plain pointer, so a row wraps its first part in std::string before adding it.
const char* const kUnexpected = "VeltAbRioCfgAdpt: Unexpected file format.\n";

// Commands that need only files. Several rows tie fixtures together: automap of the unmapped plant
// and remap of the mapped one must both give the example file byte for byte, so mapping yields the
// same addresses from either start. Rack '77' is refused because rack numbers are octal and end at
// 76, which is 62; 77 would be 63. The missing template shows the two modes: a warning with exit 0
// by default, an error with exit 1 and no OK under --strict-templates, which may stand before or
// after the command.
INSTANTIATE_TEST_SUITE_P(
    OfflineCommands, VeltcfgEndToEnd,
    testing::Values(
        Invocation{"CheckExample", {"check", "{examples}/large-plant.VeltAbRioAdpt"}, 0, "OK\n", ""},
        Invocation{
            "ShowExample", {"show", "{examples}/small-plant.VeltAbRioAdpt"}, 0, "@small-plant.show.txt", ""},
        Invocation{"AutomapUnmappedPlant",
                   {"automap", "{data}/small-unmapped.VeltAbRioAdpt", "-o", "{tmp}/out.VeltAbRioAdpt"},
                   0,
                   "",
                   "",
                   "{tmp}/out.VeltAbRioAdpt",
                   "{examples}/small-plant.VeltAbRioAdpt"},
        Invocation{"RemapGivesTheSameAddressesAsAFreshAutomap",
                   {"remap", "{examples}/small-plant.VeltAbRioAdpt", "-o", "{tmp}/out.VeltAbRioAdpt"},
                   0,
                   "",
                   "",
                   "{tmp}/out.VeltAbRioAdpt",
                   "{examples}/small-plant.VeltAbRioAdpt"},
        Invocation{"ClearMaps",
                   {"clear-maps", "{examples}/small-plant.VeltAbRioAdpt", "-o", "{tmp}/out.VeltAbRioAdpt"},
                   0,
                   "",
                   "",
                   "{tmp}/out.VeltAbRioAdpt",
                   "{data}/small-plant.cleared.VeltAbRioAdpt"},
        Invocation{"GlobalOptionsAfterTheCommand",
                   {"check", "{examples}/small-plant.VeltAbRioAdpt", "--port", "1234", "--strict-templates"},
                   0,
                   "OK\n",
                   ""},
        Invocation{"ReaderErrorNamesTheLine",
                   {"check", "{data}/bad-rack.VeltAbRioAdpt"},
                   1,
                   "",
                   std::string("Parse RIO Config File: Error: Rack Number Invalid '77' (0-0o76) - Line 2\n") +
                       kUnexpected},
        Invocation{"ScannerFileIsRefused",
                   {"check", "{data}/scanner-file.VeltAbRioAdpt"},
                   1,
                   "",
                   std::string("Parse RIO Config File: Error: File is a 'VELT-AB-RIO-Scanner' configuration "
                               "file - Line 1\n") +
                       kUnexpected},
        Invocation{
            "MissingTemplateIsAWarning",
            {"check", "{data}/missing-template.VeltAbRioAdpt"},
            0,
            "OK\n",
            "warning: BT Module Template: Unable to Open BtModule Template File NoSuchType.BtModTpl\n"},
        Invocation{
            "MissingTemplateFailsWhenStrict",
            {"--strict-templates", "check", "{data}/missing-template.VeltAbRioAdpt"},
            1,
            "",
            std::string("BT Module Template: Unable to Open BtModule Template File NoSuchType.BtModTpl\n") +
                kUnexpected},
        Invocation{"FailedAutomapLeavesAnExistingOutAlone",
                   {"automap", "{data}/bad-rack.VeltAbRioAdpt", "-o", "{tmp}/out.VeltAbRioAdpt"},
                   1,
                   "",
                   std::string("Parse RIO Config File: Error: Rack Number Invalid '77' (0-0o76) - Line 2\n") +
                       kUnexpected,
                   "{tmp}/out.VeltAbRioAdpt",
                   "",
                   {},
                   std::string("keep me\r\n")},
        Invocation{"MissingOutputOption",
                   {"automap", "{examples}/small-plant.VeltAbRioAdpt"},
                   2,
                   "",
                   "veltcfg: missing '-o OUT'\nTry 'veltcfg --help' for more information.\n"}),
    NameOf);

// Made when the cases are, not before main, where a failed allocation could not be caught.
std::vector<std::string> HearsSmallPlant() {
    // The {examples} placeholder stays in the text here; Run expands it when it starts the
    // simulator.
    return {"--name", "PRESS-1", "--heard-config", "{examples}/small-plant.VeltAbRioAdpt"};
}
// Also expected by the export-aliases row for the same unmapped plant further down, since both
// commands refuse an output rack without an address.
constexpr const char* kUnmappedDownloadErr = "Check Scheduled Addresses: Rack 00 Output Not Mapped\n";

// Commands that talk to a module, each against a simulator of its own. --heard-config gives the
// simulator the racks it hears, --stored-config the image it holds, and --status and
// --product-code set up the refusals. Upload has to return the stored plant byte for byte, whereas
// autoconfigure builds a plant from what was heard and is compared with a fixture of its own. The
// two download failures expect exit 1 with the reason on stderr; the busy module's message adds
// that the configuration was not written.
INSTANTIATE_TEST_SUITE_P(
    OnlineCommands, VeltcfgEndToEnd,
    testing::Values(
        Invocation{"Identify",
                   {"identify", "--ip", "127.0.0.1", "--port", "{port}"},
                   0,
                   "PRESS-1\n",
                   "",
                   "",
                   "",
                   HearsSmallPlant()},
        Invocation{
            "DownloadExample",
            {"download", "{examples}/small-plant.VeltAbRioAdpt", "--ip", "127.0.0.1", "--port", "{port}"},
            0,
            "",
            "",
            "",
            "",
            {"--name", "PRESS-1"}},
        Invocation{"UploadGivesBackTheStoredPlant",
                   {"upload", "--ip", "127.0.0.1", "--port", "{port}", "-o", "{tmp}/up.VeltAbRioAdpt"},
                   0,
                   "",
                   "",
                   "{tmp}/up.VeltAbRioAdpt",
                   "{examples}/small-plant.VeltAbRioAdpt",
                   {"--stored-config", "{examples}/small-plant.VeltAbRioAdpt"}},
        Invocation{
            "AutoconfigureBuildsTheHeardPlant",
            {"autoconfigure", "--ip", "127.0.0.1", "--port", "{port}", "-o", "{tmp}/auto.VeltAbRioAdpt"},
            0,
            "",
            "",
            "{tmp}/auto.VeltAbRioAdpt",
            "{data}/small-plant.autoconfigured.VeltAbRioAdpt",
            HearsSmallPlant()},
        Invocation{"ExportScannerCapturedFromTheModule",
                   {"export-scanner", "{examples}/small-plant.VeltAbRioAdpt", "--ip", "127.0.0.1", "--port",
                    "{port}", "-o", "{tmp}/scan.VeltAbRioScan"},
                   0,
                   "",
                   "",
                   "{tmp}/scan.VeltAbRioScan",
                   "{data}/small-plant.captured.VeltAbRioScan",
                   HearsSmallPlant()},
        Invocation{
            "DownloadOfAnUnmappedPlantSendsNothing",
            {"download", "{data}/small-unmapped.VeltAbRioAdpt", "--ip", "127.0.0.1", "--port", "{port}"},
            1,
            "",
            kUnmappedDownloadErr,
            "",
            "",
            {"--name", "PRESS-1"}},
        Invocation{
            "DownloadToABusyModule",
            {"download", "{examples}/small-plant.VeltAbRioAdpt", "--ip", "127.0.0.1", "--port", "{port}"},
            1,
            "",
            "Start Edits: Error: 'VELT Busy'\nStart Edits: Configuration Not written to VELT-AB-RIO Module\n",
            "",
            "",
            {"--status", "StartEdits:0x0500"}},
        Invocation{"UploadFromAScannerModuleWritesNothing",
                   {"upload", "--ip", "127.0.0.1", "--port", "{port}", "-o", "{tmp}/up.VeltAbRioAdpt"},
                   1,
                   "",
                   "VELT-IP Check: ERROR: VELT-AB-RIO-SCAN Module Found (Expected VELT-AB-RIO-ADPT)\n",
                   "{tmp}/up.VeltAbRioAdpt",
                   "",
                   {"--product-code", "25"}}),
    NameOf);

// Exports that need no module. The first two rows write the same plant, once with all sections and
// once with the optional ones switched off, against separate fixtures. The prefix of 20 characters
// breaks the limit of 15 and is treated as a wrong command line, so it ends with 2 and the usage
// hint; the unmapped plant is a failed command and ends with 1. Both give an output name with an
// empty fixture, which demands that no file appears.
INSTANTIATE_TEST_SUITE_P(
    Exports, VeltcfgEndToEnd,
    testing::Values(Invocation{"AliasesWithEverySection",
                               {"export-aliases", "{examples}/small-plant.VeltAbRioAdpt", "--base-tag",
                                "PRESS1", "-o", "{tmp}/aliases.csv"},
                               0,
                               "",
                               "",
                               "{tmp}/aliases.csv",
                               "{data}/small-plant.aliases.csv"},
                    Invocation{"AliasesMonitoredOnly",
                               {"export-aliases", "{examples}/small-plant.VeltAbRioAdpt", "--base-tag",
                                "PRESS1", "--no-active", "--no-placeholders", "--no-diagnostics",
                                "--no-velt2", "--mon-out-skip-cfg-words", "-o", "{tmp}/aliases.csv"},
                               0,
                               "",
                               "",
                               "{tmp}/aliases.csv",
                               "{data}/small-plant.aliases-minimal.csv"},
                    Invocation{"ScannerFromTemplates",
                               {"export-scanner", "{examples}/small-plant.VeltAbRioAdpt", "--from-templates",
                                "-o", "{tmp}/scan.VeltAbRioScan"},
                               0,
                               "",
                               "",
                               "{tmp}/scan.VeltAbRioScan",
                               "{data}/small-plant.VeltAbRioScan"},
                    Invocation{"AliasPrefixTooLong",
                               {"export-aliases", "{examples}/small-plant.VeltAbRioAdpt", "--mon-inp-prefix",
                                "12345678901234567890", "-o", "{tmp}/aliases.csv"},
                               2,
                               "",
                               "veltcfg: option '--mon-inp-prefix' takes at most 15 characters\n"
                               "Try 'veltcfg --help' for more information.\n",
                               "{tmp}/aliases.csv",
                               ""},
                    Invocation{
                        "AliasesOfAnUnmappedPlantWriteNothing",
                        {"export-aliases", "{data}/small-unmapped.VeltAbRioAdpt", "-o", "{tmp}/aliases.csv"},
                        1,
                        "",
                        kUnmappedDownloadErr,
                        "{tmp}/aliases.csv",
                        ""}),
    NameOf);

}  // namespace
}  // namespace velt

namespace velt {
namespace {

// Still holds its placeholder; the rows use it as an argument for veltcfg and for the simulator,
// and Run expands both.
const char* const kSmall = "{examples}/small-plant.VeltAbRioAdpt";
// Used as the second file of diff and as the image stored in the simulated module, so both ways of
// comparing see the same differences.
const char* const kChanged = "{data}/small-plant.changed.VeltAbRioAdpt";

// diff and compare exit like diff(1); blocks, report and --json.
INSTANTIATE_TEST_SUITE_P(
    ComparisonAndReports, VeltcfgEndToEnd,
    testing::Values(
        Invocation{"DiffOfAFileWithItself", {"diff", kSmall, kSmall}, 0, "No differences\n", ""},
        Invocation{"DiffNamesEveryDifference", {"diff", kSmall, kChanged}, 1, "@small-plant.diff.txt", ""},
        Invocation{"DiffAsJson", {"diff", "--json", kSmall, kChanged}, 1, "@small-plant.diff.json", ""},
        Invocation{"DiffEqualAsJson",
                   {"diff", kSmall, kSmall, "--json"},
                   0,
                   "{\"equal\":true,\"differences\":[]}\n",
                   ""},
        Invocation{"DiffOfAMissingFileIsNotCompared",
                   {"diff", kSmall, "{tmp}/none.VeltAbRioAdpt"},
                   2,
                   "",
                   "veltcfg: cannot open '{tmp}/none.VeltAbRioAdpt': {no-such-file}\n"},
        Invocation{"DiffOfAFileThatDoesNotReadIsNotCompared",
                   {"diff", "{data}/bad-rack.VeltAbRioAdpt", kSmall},
                   2,
                   "",
                   std::string("Parse RIO Config File: Error: Rack Number Invalid '77' (0-0o76) - Line 2\n") +
                       kUnexpected},
        Invocation{"DiffNeedsTwoFiles",
                   {"diff", kSmall},
                   2,
                   "",
                   "veltcfg: diff needs two files: diff A B\nTry 'veltcfg --help' for more information.\n"},
        Invocation{"ShowAsJson", {"show", kSmall, "--json"}, 0, "@small-plant.show.json", ""},
        Invocation{"Blocks", {"blocks", kSmall}, 0, "@small-plant.blocks.txt", ""},
        Invocation{"BlocksAsJson", {"blocks", "--json", kSmall}, 0, "@small-plant.blocks.json", ""},
        Invocation{"Report",
                   {"report", kSmall, "-o", "{tmp}/report.html"},
                   0,
                   "",
                   "",
                   "{tmp}/report.html",
                   "{data}/small-plant.report.html"},
        Invocation{"FailedReportLeavesAnExistingFileAlone",
                   {"report", "{data}/bad-rack.VeltAbRioAdpt", "-o", "{tmp}/report.html"},
                   1,
                   "",
                   std::string("Parse RIO Config File: Error: Rack Number Invalid '77' (0-0o76) - Line 2\n") +
                       kUnexpected,
                   "{tmp}/report.html",
                   "",
                   {},
                   std::string("<p>signed off</p>\n")},
        // The writer's message names the path with its control characters escaped.
        Invocation{
            "ReportIntoAMissingFolder",
            {"report", kSmall, "-o", "{tmp}/no\x1bwhere/report.html"},
            1,
            "",
            "veltcfg: Unable to write '{tmp}/no\\x1bwhere/report.html': cannot create a temporary file "
            "({control-character-folder})\n"}),
    NameOf);

// Compares a file with what the module holds. The first row expects the very fixture that diff
// gives for the two files, so an image read from a module must be reported just like one read from
// disk. A module of the wrong kind and a refused read both end with 2, not 1, so that a script
// cannot take a failed comparison for a found difference. The last row checks identify --json,
// which shares the simulator setup.
INSTANTIATE_TEST_SUITE_P(
    CompareWithModule, VeltcfgEndToEnd,
    testing::Values(Invocation{"CompareWithAModuleHoldingAChangedImage",
                               {"compare", kSmall, "--ip", "127.0.0.1", "--port", "{port}"},
                               1,
                               "@small-plant.diff.txt",
                               "",
                               "",
                               "",
                               {"--stored-config", kChanged}},
                    Invocation{"CompareWithAModuleHoldingTheFile",
                               {"compare", kSmall, "--ip", "127.0.0.1", "--port", "{port}", "--json"},
                               0,
                               "{\"equal\":true,\"differences\":[]}\n",
                               "",
                               "",
                               "",
                               {"--stored-config", kSmall}},
                    Invocation{
                        "CompareWithAScannerModuleIsNotMade",
                        {"compare", kSmall, "--ip", "127.0.0.1", "--port", "{port}"},
                        2,
                        "",
                        "VELT-IP Check: ERROR: VELT-AB-RIO-SCAN Module Found (Expected VELT-AB-RIO-ADPT)\n",
                        "",
                        "",
                        {"--product-code", "25"}},
                    Invocation{"CompareWithABadImageIsNotMade",
                               {"compare", kSmall, "--ip", "127.0.0.1", "--port", "{port}"},
                               2,
                               "",
                               "ReadRioCfg: Bad Argument\n",
                               "",
                               "",
                               {"--stored-config", kSmall, "--status", "ReadRioCfg:0x0200"}},
                    Invocation{"IdentifyAsJson",
                               {"identify", "--json", "--ip", "127.0.0.1", "--port", "{port}"},
                               0,
                               "{\"name\":\"PRESS-1\",\"address\":\"127.0.0.1\",\"velt2\":true}\n",
                               "",
                               "",
                               "",
                               {"--name", "PRESS-1"}}),
    NameOf);

}  // namespace
}  // namespace velt
