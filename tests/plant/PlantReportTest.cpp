#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "model/FieldText.h"
#include "plant/PlantBackup.h"
#include "plant/PlantFixture.h"
#include "plant/PlantReport.h"

namespace velt {
namespace {

using namespace std::chrono;

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t pos = 0; (pos = text.find(from, pos)) != std::string::npos; pos += to.size())
        text.replace(pos, from.size(), to);
    return text;
}

class PlantReportThreads : public test::PlantFixture {
  protected:
    static PlantOptions At(system_clock::time_point time) {
        PlantOptions options = Options(3);
        options.Clock = [time] { return time; };
        return options;
    }
    // The report with the modules' free ports as fixed names, so it compares with a file.
    std::string Stable(std::string html) {
        for (size_t i = 0; i < threads.size(); ++i)
            html = ReplaceAll(html, "127.0.0.1:" + std::to_string(threads[i]->Port()),
                              "127.0.0.1:PORT-" + std::string(1, static_cast<char>('A' + i)));
        return html;
    }

    std::unique_ptr<RioModel> approved = test::ExamplePlant();
};

// The plant's page for the change log: the same, a differing (with its differences) and a silent
// module, with what the backup log tells of each and who ran the backups and the restore. Names, paths and
// messages are escaped.
TEST_F(PlantReportThreads, PageMatchesTheExpectedFile) {
    auto changed = std::make_unique<RioModel>(*approved);
    changed->Cfg.Baud = 2;
    CopyToField(changed->Cfg.VeltName, "LINE3 <\xE9>");  // the module's 8-bit text, markup in it
    AddModule("PRESS-1", *approved);
    AddModule("PRESS-2 & 'B'", *changed);
    AddSilentModule(
        "PRESS-S\xC3\xBC"
        "d",
        *approved);
    Start();
    const std::string backups = dir.File("backups");
    const Inventory plant = Load();
    BackupPlant(plant, backups, false, At(sys_days{year{2024} / March / 1} + hours{2}), {});
    // A restore by someone else, at another computer: the page names both.
    ASSERT_FALSE(AppendBackupLog(backups, {"20240301T030000Z",
                                           "PRESS-1",
                                           plant.Modules[0].AddressText(),
                                           kRestoredResult,
                                           true,
                                           1,
                                           "the approved file",
                                           "",
                                           {"bert", "HALL-2"}}));

    CheckSummary summary;
    const std::string out = dir.File("plant.html");
    ASSERT_FALSE(WritePlantReport(plant, At(sys_days{year{2024} / March / 1} + hours{7} + minutes{30}),
                                  backups, out, "plant.csv", summary));
    EXPECT_EQ(2, summary.ExitCode());
    EXPECT_EQ(test::ReadWholeFile(std::string(VELT_TEST_DATA_DIR) + "/plant/report.html"),
              Stable(test::ReadWholeFile(out)));
}

// A check that was stopped writes no report, and an existing one stays as it was.
TEST_F(PlantReportThreads, StoppedCheckWritesNothing) {
    AddModule("A", *approved);
    Start();
    const std::string out = dir.File("plant.html");
    test::WriteWholeFile(out, "yesterday");
    CancelSignal cancel;
    cancel.Raise();
    PlantOptions options = Options(1);
    options.Cancel = &cancel;
    CheckSummary summary;
    const ErrorText error = WritePlantReport(Load(), options, "", out, "plant.csv", summary);
    ASSERT_TRUE(error);
    EXPECT_EQ("stopped before every module was checked; no report written", *error);
    EXPECT_EQ("yesterday", test::ReadWholeFile(out));
}

// A module's last backup taken is marked when stale, by the Plant window's rule (none taken, or as old
// as the stale days or older); a missed scheduled run shows under the title.
TEST(PlantReportPage, MarksStaleBackupsAndAMissedRun) {
    Inventory plant;
    for (const char* name : {"OLD", "FRESH", "FAILED", "NEVER"}) {
        InventoryModule m;
        m.Name = name;
        plant.Modules.push_back(m);
    }
    const std::vector<ModuleCheck> checks(4, ModuleCheck{CheckState::Same, "", {}});
    std::map<std::string, ModuleLogSummary> backups;
    backups["OLD"].Last = {"20261208T023000Z", "OLD", "", "ok", false, 0, ""};
    backups["OLD"].LastOk = "20261208T023000Z";
    backups["FRESH"].Last = {"20261217T023000Z", "FRESH", "", "ok", false, 0, ""};
    backups["FRESH"].LastOk = "20261217T023000Z";
    backups["FAILED"].Last = {"20261217T023000Z", "FAILED", "", "unreachable", false, -1, "no answer"};
    const auto now = sys_days{year{2026} / December / 18} + hours{12};
    PlantReportData data{plant, checks, &backups, now, "plant.csv", "no scheduled backup since <then>"};
    data.StaleDays = 7;
    const std::string html = PlantReportHtml(data);
    EXPECT_NE(std::string::npos, html.find("<p class=\"missed\">no scheduled backup since &lt;then&gt;.</p>"))
        << html;
    EXPECT_NE(std::string::npos,
              html.find("<td class=\"stale\">2026-12-08 02:30:00 UTC<br>ok<br>stale: 10 days old</td>"))
        << html;
    EXPECT_NE(std::string::npos, html.find("<td>2026-12-17 02:30:00 UTC<br>ok</td>")) << html;
    EXPECT_NE(
        std::string::npos,
        html.find("<td class=\"stale\">2026-12-17 02:30:00 UTC<br>unreachable: no answer<br>stale: no backup "
                  "taken</td>"))
        << html;
    EXPECT_NE(std::string::npos, html.find("<td class=\"stale\">no backup</td>")) << html;
    data.StaleDays = 11;
    data.MissedRun.clear();
    const std::string later = PlantReportHtml(data);
    EXPECT_NE(std::string::npos, later.find("<td>2026-12-08 02:30:00 UTC<br>ok</td>")) << later;
    EXPECT_EQ(std::string::npos, later.find("class=\"missed\"")) << later;
}

}  // namespace
}  // namespace velt
