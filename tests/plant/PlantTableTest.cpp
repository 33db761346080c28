/*
 * Checks the table model behind a list of plant modules: what each row holds and shows, and how
 * rows are sorted, filtered and found. A table is built from an inventory, the summarised check
 * and backup logs and a fixed present time; results of checks, backups and restores are then set
 * row by row and change what the cells, tooltips and summary say. One test runs real checks
 * against simulated modules, while the others feed in log text and hand-made results. Rows are
 * addressed by their index in the inventory, so the literal 0, 1 and 2 depend on the order of the
 * sample modules.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <string>
#include <vector>

#include "module/ModuleCommands.h"
#include "plant/PlantFixture.h"
#include "plant/PlantTable.h"
#include "support/LoopbackPorts.h"

namespace velt {
namespace {

using Lines = std::vector<std::string>;
using namespace std::chrono;

// Noon UTC, passed in as the present so that ages do not depend on the clock. From a backup on 1
// March at 02:00 to March(10) is 9 days and 10 hours, shown as "9 days ago".
system_clock::time_point March(int day) {
    return sys_days{year{2024} / std::chrono::March / day} + hours{12};
}

// Cells come in the given order of row indexes, so the same helper reads the table as stored or as
// sorted.
Lines Column(const PlantTable& table, PlantColumn column, const std::vector<size_t>& order) {
    Lines cells;
    for (size_t i : order) cells.push_back(table.CellText(i, column));
    return cells;
}

// Sorts indexes and leaves the table itself alone. Less has to be a strict ordering, as std::sort
// demands, and std::sort does not keep equal rows in their earlier order.
std::vector<size_t> SortedBy(const PlantTable& table, PlantColumn column) {
    std::vector<size_t> order(table.Size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return table.Less(a, b, column); });
    return order;
}

class PlantTableThreads : public test::PlantFixture {};

// The rows against simulated modules: each check's state goes into its row as it comes; sorted by
// state the failures come first, then what differs, no approved file, same; the summary is plant
// check's.
TEST_F(PlantTableThreads, RowsFollowTheChecksAndSortByPriority) {
    auto approved = test::ExamplePlant();
    auto changed = std::make_unique<RioModel>(*approved);
    // A single changed setting, which is why the row later reports exactly one difference.
    changed->Cfg.Baud = 2;
    AddModule("SAME", *approved);
    AddModule("CHANGED", *changed);
    AddModule("SCANNER", *approved).State.Identity.ProductCode = kProductScanner;
    AddModule("NOFILE", *approved);
    test::ClosedPort refused;
    // The files match the modules in the order they were added, and the empty one leaves NOFILE
    // without an approved file. The extra line adds GONE as the fifth row, at a port that refuses
    // connections.
    Start({test::kApprovedFile, test::kApprovedFile, test::kApprovedFile, ""},
          "GONE,127.0.0.1:" + std::to_string(refused.Port()) + "," + test::kApprovedFile + ",\r\n");
    const Inventory inventory = Load();
    PlantTable table(inventory, {}, {}, March(1));
    EXPECT_EQ("5 modules: none checked yet", table.SummaryText());
    EXPECT_EQ(Lines(5, "not checked"), Column(table, PlantColumn::State, {0, 1, 2, 3, 4}));

    Lines seen;
    const CheckSummary summary =
        CheckPlant(inventory, Options(2), [&](const InventoryModule& m, const ModuleCheck& c) {
            // The callback gets a reference to an element of inventory.Modules, so its distance
            // from the start of the vector is the row index. This holds only while the module
            // passed is that element and not a copy.
            const auto i = static_cast<size_t>(&m - inventory.Modules.data());
            table.SetCheck(i, c, "20240301T120000Z");
            seen.push_back(table.CellText(i, PlantColumn::State));
            // At the second callback only rows 0 and 1 have results, so three remain. The results
            // must therefore arrive in inventory order, as the comparison of the collected states
            // below also requires.
            if (i == 1) {
                EXPECT_EQ("5 modules: 1 same, 1 differs, 3 not checked yet", table.SummaryText());
            }
        });
    EXPECT_EQ((Lines{"same", "differs", "not an adapter", "no approved file", "unreachable"}), seen);
    EXPECT_EQ(summary.Text(), table.SummaryText());
    // The 2 "not checked" are SCANNER and GONE, which were tried without a comparison being
    // possible. "Not checked yet" is counted apart, for rows with no attempt.
    EXPECT_EQ("5 modules: 1 same, 1 differs, 1 without approved file, 2 not checked", table.SummaryText());

    const std::vector<size_t> byState = SortedBy(table, PlantColumn::State);
    EXPECT_EQ((Lines{"SCANNER", "GONE", "CHANGED", "NOFILE", "SAME"}),
              Column(table, PlantColumn::Name, byState));
    EXPECT_EQ("differs: 1 difference", table.Row(1).Text);
    EXPECT_EQ(1u, table.Row(1).DifferenceRows.size());
    EXPECT_EQ("1", table.CellText(1, PlantColumn::Differences));
    EXPECT_EQ("2024-03-01 12:00:00 UTC", table.CellText(0, PlantColumn::LastChecked));
    // Position 0 means the text starts with these words; what follows them is left open.
    EXPECT_EQ(0u, table.Row(2).Text.find("not an adapter module: ERROR: VELT-AB-RIO-SCAN Module Found"));
}

// The tests rely on this order and on the differences between the rows: PRESS-1 has no port and
// takes the default, Oven has its own port, and PACK has no approved file. Adding a row changes
// the counts in the expected summaries.
Inventory ThreeModules() {
    Inventory inventory;
    const std::string text =
        "name,address,file,tags\n"
        "PRESS-1,10.0.0.1,press.VeltAbRioAdpt,line1 press\n"
        "Oven,10.0.0.2:5000,oven.VeltAbRioAdpt,line2\n"
        "PACK,10.0.0.3,,line1\n";
    // EXPECT, not ASSERT, since ASSERT returns without a value and cannot be used in a function
    // that returns one.
    EXPECT_FALSE(ParseInventory(text, "plant.csv", "/plant", kDefaultModulePort, inventory));
    return inventory;
}

// Opened from the logs alone: each row's last check, its last backup that was taken (a failed run is
// none), its last change; a backup a week old or more, or none, is stale and shows its age.
TEST(PlantTable, OpensWithWhatTheLogsKnow) {
    // PRESS-1 has two lines and the later one counts: "differs" with 2 differences replaces
    // "same".
    const auto checks = SummariseBackupLog(
        "time,name,address,result,changed,differences,message\r\n"
        "20240301T020000Z,PRESS-1,10.0.0.1,same,no,,same\r\n"
        "20240302T020000Z,PRESS-1,10.0.0.1,differs,no,2,differs: 2 differences\r\n"
        "20240302T020000Z,Oven,10.0.0.2:5000,unreachable,no,,unreachable: VELT Command Timeout\r\n");
    // The backup on 9 March moves the last backup of PRESS-1 but not its last change, because its
    // changed column says no. Oven's failed run that day moves neither, so its backup of 1 March
    // stays. The restore of PACK is no backup and no change found by one, even with "yes" in the
    // changed column.
    const auto backups = SummariseBackupLog(
        "time,name,address,result,changed,differences,message\r\n"
        "20240301T020000Z,PRESS-1,10.0.0.1,ok,yes,,first backup\r\n"
        "20240309T020000Z,PRESS-1,10.0.0.1,ok,no,0,\r\n"
        "20240301T020000Z,Oven,10.0.0.2:5000,ok,yes,,first backup\r\n"
        "20240309T020000Z,Oven,10.0.0.2:5000,unreachable,no,,VELT Command Timeout\r\n"
        "20240310T020000Z,PACK,10.0.0.3,restored,yes,1,the approved file\r\n");
    const PlantTable table(ThreeModules(), checks, backups, March(10));
    EXPECT_EQ((Lines{"differs", "unreachable", "not checked"}), Column(table, PlantColumn::State, {0, 1, 2}));
    EXPECT_EQ((Lines{"2", "", ""}), Column(table, PlantColumn::Differences, {0, 1, 2}));
    EXPECT_EQ("unreachable: VELT Command Timeout", table.Row(1).Text);
    EXPECT_EQ((Lines{"2024-03-09 02:00:00 UTC", "2024-03-01 02:00:00 UTC (9 days ago)", "none"}),
              Column(table, PlantColumn::LastBackup, {0, 1, 2}));
    EXPECT_EQ((Lines{"2024-03-01 02:00:00 UTC", "2024-03-01 02:00:00 UTC", "never"}),
              Column(table, PlantColumn::LastChange, {0, 1, 2}));
    // Against seven days, the backup of PRESS-1 is 1 day and 10 hours old and fresh, Oven's is
    // over 9 days old and stale, and PACK has none.
    EXPECT_EQ(
        (std::vector<bool>{false, true, true}),
        (std::vector<bool>{table.Row(0).StaleBackup, table.Row(1).StaleBackup, table.Row(2).StaleBackup}));
    // Oven counts as "not checked" because its check failed to reach it, while PACK, absent from
    // the check log, counts as "not checked yet".
    EXPECT_EQ("3 modules: 0 same, 1 differs, 1 not checked, 1 not checked yet", table.SummaryText());

    // A user who sets the stale time to 14 days, then back to 7 while the window is open.
    PlantTable lenient(ThreeModules(), checks, backups, March(10), 14);
    // A backup 9 days old is fresh under a limit of 14. Setting the limit to 7 must work out the
    // flag again for rows that already exist.
    EXPECT_FALSE(lenient.Row(1).StaleBackup);
    lenient.SetStaleDays(7);
    EXPECT_TRUE(lenient.Row(1).StaleBackup);
    EXPECT_TRUE(lenient.Row(2).StaleBackup) << "no backup at all is stale whatever the days";
}

// Each row's tooltip names who ran the backup that found its last change and who restored it last, as
// the log tells (nobody for lines of a log before the columns); a backup and a restore of this session
// name their own.
TEST(PlantTable, TooltipsNameWhoChangedAndWhoRestored) {
    // Lines with and without the user and computer columns stand in one log, as when a log is
    // continued after the columns were added. The last line has a user but an empty computer, so
    // its tooltip says just "dora".
    const auto backups = SummariseBackupLog(
        std::string(kBackupLogHeader) +
        "\r\n"
        "20240301T020000Z,PRESS-1,10.0.0.1,ok,yes,,first backup,P1,anna,ENG-PC-3\r\n"
        "20240302T020000Z,PRESS-1,10.0.0.1,ok,no,0,,P1,bert,HALL-2\r\n"
        "20240303T020000Z,PRESS-1,10.0.0.1,restored,yes,1,the approved file,P1,carl,ENG-PC-4\r\n"
        "20240301T020000Z,Oven,10.0.0.2:5000,ok,yes,,first backup\r\n"
        "20240304T020000Z,Oven,10.0.0.2:5000,not restored,no,1,version X: not written,,dora,\r\n");
    PlantTable table(ThreeModules(), {}, backups, March(10));
    // Bert's backup found nothing changed, so Anna's stays the source of the last change. Carl's
    // restore has its own line and does not move that date.
    EXPECT_EQ(
        "not checked yet\n"
        "Last change: 2024-03-01 02:00:00 UTC, found by the backup that anna on ENG-PC-3 ran\n"
        "Restored 2024-03-03 02:00:00 UTC by carl on ENG-PC-4: the approved file",
        table.ToolTipText(0));
    EXPECT_EQ(
        "not checked yet\n"
        "Last change: 2024-03-01 02:00:00 UTC\n"
        "Not restored 2024-03-04 02:00:00 UTC (tried by dora): version X: not written",
        table.ToolTipText(1));
    EXPECT_EQ("not checked yet", table.ToolTipText(2));

    table.SetBackup(2, ModuleBackup{BackupState::First, "", -1, "", false}, "20240310T120000Z",
                    {"erik", "LAPTOP"});
    // With no user but a known computer the tooltip says "someone on HALL-2", and with no message
    // the text ends there without a colon.
    BackupLogLine restore{"20240310T130000Z", "PACK", "10.0.0.3", kRestoredResult, true, 1, "", "",
                          {"", "HALL-2"}};
    table.SetRestore(2, restore);
    EXPECT_EQ(
        "not checked yet\n"
        "Last change: 2024-03-10 12:00:00 UTC, found by the backup that erik on LAPTOP ran\n"
        "Restored 2024-03-10 13:00:00 UTC by someone on HALL-2",
        table.ToolTipText(2));
}

// A command started for a module finds it by name and address, wherever its row is now; the same
// name at another address or port, or another name at its address, is not it.
TEST(PlantTable, FindsAModuleByItsNameAndAddress) {
    const PlantTable table(ThreeModules(), {}, {}, March(10));
    // A copy that the loop below overwrites for each case, so the table's own rows are not
    // touched.
    InventoryModule oven = ThreeModules().Modules[1];
    struct Case {
        const char* what;
        std::string name;
        uint32_t address;
        uint16_t port;
        size_t hint;
        std::optional<size_t> row;
    };
    // The hint is just the row to expect. When it is wrong, or is 99 in a table of three rows, the
    // module must still be found at row 1. The name has to match exactly here, so "OVEN" is not
    // "Oven", although the filter ignores case.
    const Case cases[] = {
        {"on its row", "Oven", oven.Address, 5000, 1, 1},
        {"moved to another row", "Oven", oven.Address, 5000, 0, 1},
        {"a hint past the end", "Oven", oven.Address, 5000, 99, 1},
        {"another port", "Oven", oven.Address, kDefaultModulePort, 1, std::nullopt},
        {"another address", "Oven", oven.Address + 1, 5000, 1, std::nullopt},
        {"another name", "OVEN", oven.Address, 5000, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        oven.Name = c.name;
        oven.Address = c.address;
        oven.Port = c.port;
        EXPECT_EQ(c.row, table.Find(oven, c.hint)) << c.what;
    }
    // Uses a fresh module, because after the loop the copy still carries the name of the last
    // case.
    EXPECT_EQ(
        "The inventory no longer has the module \"Oven\" at 10.0.0.2:5000 (removed, renamed or given "
        "another address since the command was started): nothing was done.",
        ModuleGoneText(ThreeModules().Modules[1]));
}

TEST(PlantTable, BackupsOfTheSessionShowInTheirRows) {
    PlantTable table(ThreeModules(), {}, {}, March(10));
    // A count of 0 means compared and found equal, while -1 stands where no comparison gave a
    // count, as in a first or failed backup.
    ModuleBackup unchanged{BackupState::Unchanged, "", 0, "", true};
    ModuleBackup changed{BackupState::Changed, "", 2, "history/Oven/20240310T120000Z.VeltAbRioAdpt", true};
    ModuleBackup failed{BackupState::Unreachable, "VELT Command Timeout", -1, "", false};
    table.SetBackup(0, unchanged, "20240310T120000Z");
    table.SetBackup(1, changed, "20240310T120000Z");
    table.SetBackup(2, failed, "20240310T120000Z");
    // An unchanged backup sets only the last backup, a changed one sets both dates, and a failed
    // one sets neither. Row 2 therefore stays stale, and its text adds that there is no backup
    // yet.
    EXPECT_EQ((Lines{"2024-03-10 12:00:00 UTC", "2024-03-10 12:00:00 UTC", "none"}),
              Column(table, PlantColumn::LastBackup, {0, 1, 2}));
    EXPECT_EQ((Lines{"never", "2024-03-10 12:00:00 UTC", "never"}),
              Column(table, PlantColumn::LastChange, {0, 1, 2}));
    EXPECT_FALSE(table.Row(1).StaleBackup);
    EXPECT_TRUE(table.Row(2).StaleBackup);
    EXPECT_EQ(RowState::Failed, table.Row(2).State);
    EXPECT_EQ("unreachable: VELT Command Timeout (no backup yet)", table.Row(2).Text);
    EXPECT_EQ("3 modules: none checked yet", table.SummaryText()) << "a backup is no check";

    // A default ModuleBackup is one that was stopped. It changes the row's word but must keep the
    // time of the last backup that was taken, 12:00 and not 13:00.
    table.SetBackup(0, ModuleBackup{}, "20240310T130000Z");
    EXPECT_EQ("stopped", table.Row(0).Word);
    EXPECT_EQ("2024-03-10 12:00:00 UTC", table.CellText(0, PlantColumn::LastBackup));
}

// A backup taken after one that failed or was stopped is the row's news: no longer red, its own words.
TEST(PlantTable, ABackupTakenAfterAFailedOrStoppedOneShowsItsSuccess) {
    PlantTable table(ThreeModules(), {}, {}, March(10));
    const ModuleBackup failed{BackupState::Unreachable, "VELT Command Timeout", -1, "", false};
    const ModuleBackup unchanged{BackupState::Unchanged, "", 0, "", true};
    const ModuleBackup first{BackupState::First, "", -1, "", true};
    // Only row 1 has a check result before the backups. The failure then covers it, and the later
    // success must bring back Same instead of NotChecked.
    table.SetCheck(1, ModuleCheck{CheckState::Same, {}, {}}, "20240310T110000Z");
    table.SetBackup(0, failed, "20240310T120000Z");
    table.SetBackup(1, failed, "20240310T120000Z");
    table.SetBackup(2, ModuleBackup{}, "20240310T120000Z");
    EXPECT_EQ(RowState::Failed, table.Row(0).State);
    EXPECT_EQ("stopped", table.Row(2).Word);

    // Each row now gets a backup that was taken, an hour after the failed or stopped one, so the
    // expected times show which of the two the row kept.
    table.SetBackup(0, first, "20240310T130000Z");
    table.SetBackup(1, unchanged, "20240310T130000Z");
    table.SetBackup(2, unchanged, "20240310T130000Z");
    const struct {
        RowState State;
        const char* Word;
        const char* Text;
    } expected[] = {{RowState::NotChecked, "ok", "first backup"},
                    {RowState::Same, "ok", "unchanged"},  // the check's colour stays
                    {RowState::NotChecked, "ok", "unchanged"}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(expected[i].State, table.Row(i).State) << i;
        EXPECT_EQ(expected[i].Word, table.Row(i).Word) << i;
        EXPECT_EQ(expected[i].Text, table.Row(i).Text) << i;
        EXPECT_EQ("2024-03-10 13:00:00 UTC", table.CellText(i, PlantColumn::LastBackup)) << i;
    }
    // The failed backups leave no trace in the counts: row 1 is still the one module checked, and
    // a backup does not make the others so.
    EXPECT_EQ("3 modules: 1 same, 2 not checked yet", table.SummaryText());

    // A backup after one taken leaves the check's words, as before.
    table.SetCheck(1, ModuleCheck{CheckState::Same, {}, {}}, "20240310T140000Z");
    // Here the event before the backup is a check, not a failure, so the word stays "same" and
    // does not turn into "ok".
    table.SetBackup(1, unchanged, "20240310T150000Z");
    EXPECT_EQ("same", table.Row(1).Word);
}

// The filter: text in the name, address, file or state, ignoring case; a tag; both at once.
TEST(PlantTable, FilterByTextAndTag) {
    // Row 1 is given an unreachable check so that "unreach" and "timeout" can be found in the
    // state text, which includes the message and not just the state's word.
    PlantTable table(ThreeModules(), {}, {}, March(1));
    ModuleCheck gone{CheckState::Unreachable, "VELT Command Timeout", {}};
    table.SetCheck(1, gone, "20240301T020000Z");
    // An empty text or tag sets no limit. The text may match any part, but a tag must match whole:
    // "line" finds nothing although line1 and line2 exist. "oven" with "line1" is empty because
    // both conditions must hold and Oven is tagged line2.
    const struct {
        const char* Text;
        const char* Tag;
        std::vector<size_t> Rows;
    } cases[] = {
        {"", "", {0, 1, 2}},    {"press", "", {0}},    {"OVEN", "", {1}},    {"10.0.0.", "", {0, 1, 2}},
        {":5000", "", {1}},     {"unreach", "", {1}},  {"timeout", "", {1}}, {"", "line1", {0, 2}},
        {"pack", "line1", {2}}, {"oven", "line1", {}}, {"", "line", {}},     {"", "press", {0}},
    };
    for (const auto& c : cases) {
        std::vector<size_t> rows;
        for (size_t i = 0; i < table.Size(); ++i)
            if (table.Matches(i, c.Text, c.Tag)) rows.push_back(i);
        EXPECT_EQ(c.Rows, rows) << "'" << c.Text << "' tag '" << c.Tag << "'";
    }
    // Tags come sorted and without repeats: line1 is on two modules but is listed once.
    EXPECT_EQ((Lines{"line1", "line2", "press"}), table.Tags());
    EXPECT_EQ((Lines{"Oven", "PACK", "PRESS-1"}),
              Column(table, PlantColumn::Name, SortedBy(table, PlantColumn::Name)));
    // The default port is left out of the address cell, so only Oven shows one.
    EXPECT_EQ((Lines{"10.0.0.1", "10.0.0.2:5000", "10.0.0.3"}),
              Column(table, PlantColumn::Address, SortedBy(table, PlantColumn::Address)));
}

}  // namespace
}  // namespace velt
