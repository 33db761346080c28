/*
 * Checks how a hook's command line is split into words, and which hooks PlantNotifier calls after
 * a backup and with what. The fixture's helpers make the earlier log lines and the new states; a
 * test hands the earlier ones to the notifier, adds modules, then calls Run(), which returns the
 * problems as text. The hook itself is a probe program that appends to a record file in the
 * temporary folder. The tests read that file back, so what they compare is what a started program
 * really received.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "plant/PlantHooks.h"
#include "support/StandInProgram.h"
#include "support/TempDir.h"

namespace velt {
namespace {

using Lines = std::vector<std::string>;

// Quotes group and may open inside a word: x"y z" gives the one word xy z, and a doubled quote
// within quotes gives one quote. Backslashes stay as they are, and $HOME, backquotes, ; and | are
// plain text. A line without words is refused like one with an open quote.
TEST(PlantHooks, CommandWords) {
    const struct {
        const char* Text;
        Lines Words;  // empty: refused
    } cases[] = {
        {"notify", {"notify"}},
        {"  /usr/bin/mail  -s x ", {"/usr/bin/mail", "-s", "x"}},
        {R"("C:\Program Files\n.exe" "a b" c)", {R"(C:\Program Files\n.exe)", "a b", "c"}},
        {R"(say "he said ""hi""" x"y z")", {"say", R"(he said "hi")", "xy z"}},
        {R"(a;b $HOME `id` |c)", {"a;b", "$HOME", "`id`", "|c"}},
        {"", {}},
        {"   ", {}},
        {R"(notify "open)", {}},
    };
    for (const auto& c : cases) {
        Lines words;
        const ErrorText error = SplitCommandWords(c.Text, words);
        EXPECT_EQ(c.Words.empty(), error.has_value()) << c.Text;
        if (!error) {
            EXPECT_EQ(c.Words, words) << c.Text;
        }
    }
}

class PlantHooksRun : public ::testing::Test {
  protected:
    static InventoryModule Module(const std::string& name) {
        InventoryModule m;
        m.Name = name;
        m.Address = 0x0A000001;
        return m;
    }
    static BackupLogLine Line(const std::string& name, const std::string& result) {
        return {"20240301T020000Z", name, "10.0.0.1", result, false, -1, {}};
    }
    // The message is made from the state, so a record line shows that VELT_STATE and VELT_MESSAGE
    // come from the same module: "changed" gives "changed text".
    static HookModule Backup(const char* state, const char* result, bool failed, bool changed = false) {
        return {state, result, failed, changed, std::string(state) + " text", "backups/M.VeltAbRioAdpt"};
    }
    // The probe as a hook: it records its arguments and its VELT_ variables.
    std::vector<std::string> Probe(std::initializer_list<std::string> more) {
        // The record's path goes before the extra words, as the probe takes its first argument for
        // the file to write.
        std::vector<std::string> command = {VELT_HOOK_PROBE_PATH, record};
        command.insert(command.end(), more);
        return command;
    }
    // The file exists only once a hook has run; without one the record counts as empty.
    Lines Recorded() {
        std::error_code ec;
        if (!std::filesystem::exists(PathFromUtf8(record), ec)) return {};
        return test::ReadLines(record);
    }

    test::TempDir dir;
    // Needs dir, which is declared first and so is made first.
    std::string record = dir.File("record.txt");
};

// Which modules the hooks hear of: a changed result or configuration, a new failure; a module that
// stays as it was, stays failed, or is met for the first time without failing, calls nothing.
TEST_F(PlantHooksRun, OnlyChangesAndNewFailuresCall) {
    std::map<std::string, ModuleLogSummary> before;
    for (const auto& [name, result] : std::map<std::string, std::string>{{"SAME", "ok"},
                                                                         {"CHANGED", "ok"},
                                                                         {"DOWN", "ok"},
                                                                         {"STILL-DOWN", "unreachable"},
                                                                         {"BACK", "unreachable"}})
        before[name].Last = Line(name, result);
    // Has an entry but no earlier backup result, so its first good backup counts as a first
    // meeting and not as a change from "restored".
    before["RESTORED-ONLY"].LastRestore = Line("RESTORED-ONLY", "restored");
    PlantHooks hooks;
    hooks.OnChange = Probe({"change"});
    hooks.OnFailure = Probe({"failure"});
    PlantNotifier notifier(hooks, before);
    notifier.Add(Module("SAME"), Backup("unchanged", "ok", false));
    // The result is "ok" before and after; only the changed flag makes this a call. For BACK it is
    // the reverse: no flag, but the result goes from "unreachable" to "ok".
    notifier.Add(Module("CHANGED"), Backup("changed", "ok", false, true));
    notifier.Add(Module("DOWN"), Backup("unreachable", "unreachable", true));
    notifier.Add(Module("STILL-DOWN"), Backup("unreachable", "unreachable", true));
    notifier.Add(Module("BACK"), Backup("unchanged", "ok", false));
    notifier.Add(Module("NEW"), Backup("first", "ok", false));
    notifier.Add(Module("NEW-DOWN"), Backup("notAdapter", "not an adapter module", true));
    notifier.Add(Module("RESTORED-ONLY"), Backup("first", "ok", false));
    EXPECT_EQ(Lines{}, notifier.Run());
    const std::string env = " VELT_ADDRESS=10.0.0.1";
    // Calls come in the order the modules were added, and for DOWN the change hook runs before the
    // failure hook. NEW-DOWN has no earlier result to differ from, so only the failure hook hears
    // of it.
    EXPECT_EQ(
        (Lines{
            "[change] VELT_MODULE=CHANGED" + env +
                " VELT_STATE=changed VELT_MESSAGE=changed text VELT_FILE=backups/M.VeltAbRioAdpt",
            "[change] VELT_MODULE=DOWN" + env +
                " VELT_STATE=unreachable VELT_MESSAGE=unreachable text VELT_FILE=backups/M.VeltAbRioAdpt",
            "[failure] VELT_MODULE=DOWN" + env +
                " VELT_STATE=unreachable VELT_MESSAGE=unreachable text VELT_FILE=backups/M.VeltAbRioAdpt",
            "[change] VELT_MODULE=BACK" + env +
                " VELT_STATE=unchanged VELT_MESSAGE=unchanged text VELT_FILE=backups/M.VeltAbRioAdpt",
            "[failure] VELT_MODULE=NEW-DOWN" + env +
                " VELT_STATE=notAdapter VELT_MESSAGE=notAdapter text VELT_FILE=backups/M.VeltAbRioAdpt",
        }),
        Recorded());
}

// No shell: words and texts that a shell would expand arrive as they are. A hook that fails or hangs
// is told, with the start of its output, and the next hook still runs; one that hangs with its output
// closed is ended at the limit too.
TEST_F(PlantHooksRun, ArgumentVectorFailuresAndTimeLimit) {
    const struct {
        const char* Name;
        std::vector<std::string> Extra;  // after the probe and its record
        const char* Problem;             // "" when it succeeds
    } cases[] = {
        {"M1", {"a b", "$HOME;x", "`id`"}, ""},
        {"M2", {"--exit", "3"}, "--on-change for 'M2': exit code 3: probe failing on purpose"},
        {"M3", {"--hang"}, "--on-change for 'M3': ended at its time limit of 500 ms"},
        {"M4", {"--quiet", "--hang"}, "--on-change for 'M4': ended at its time limit of 500 ms"},
        {"M5", {}, ""},
    };
    for (const auto& c : cases) {
        std::map<std::string, ModuleLogSummary> before;
        // An earlier "ok" against the "unreachable" below makes each case a change, and with only
        // OnChange set there is one call per case.
        before[c.Name].Last = Line(c.Name, "ok");
        PlantHooks hooks;
        hooks.OnChange = {VELT_HOOK_PROBE_PATH, record};
        hooks.OnChange.insert(hooks.OnChange.end(), c.Extra.begin(), c.Extra.end());
        hooks.TimeLimitMs = 500;
        PlantNotifier notifier(hooks, before);
        HookModule state = Backup("unreachable", "unreachable", true);
        state.Message = "$(id) `id` %PATH%";
        notifier.Add(Module(c.Name), state);
        EXPECT_EQ(*c.Problem == '\0' ? Lines{} : Lines{c.Problem}, notifier.Run()) << c.Name;
    }
    const Lines recorded = Recorded();
    // Five lines for five cases: the probe writes its record before it fails or hangs. Asserted,
    // since the indexes below need them.
    ASSERT_EQ(5u, recorded.size());
    EXPECT_EQ(
        "[a b][$HOME;x][`id`] VELT_MODULE=M1 VELT_ADDRESS=10.0.0.1 VELT_STATE=unreachable "
        "VELT_MESSAGE=$(id) `id` %PATH% VELT_FILE=backups/M.VeltAbRioAdpt",
        recorded[0]);
    // Found at position 0, so no bracketed argument precedes the variables: the probe's own
    // options are not recorded as arguments.
    EXPECT_EQ(0u, recorded[2].find(" VELT_MODULE=M3 "));
    EXPECT_EQ(0u, recorded[3].find(" VELT_MODULE=M4 "));
    EXPECT_EQ(0u, recorded[4].find(" VELT_MODULE=M5 "));
}

}  // namespace
}  // namespace velt
