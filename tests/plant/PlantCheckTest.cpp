#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plant/BackupLog.h"
#include "plant/PlantCheck.h"
#include "plant/PlantFixture.h"
#include "plant/PlantHooks.h"
#include "support/LoopbackPorts.h"
#include "support/SystemCases.h"

namespace velt {
namespace {

using Lines = std::vector<std::string>;

class PlantCheckThreads : public test::PlantFixture {
  protected:
    // "NAME STATE" for each module delivered, in the order delivered.
    Lines Check(const PlantOptions& options, CheckSummary* summary = nullptr,
                std::vector<ModuleCheck>* checks = nullptr) {
        Lines lines;
        const CheckSummary s =
            CheckPlant(Load(), options, [&](const InventoryModule& m, const ModuleCheck& c) {
                lines.push_back(m.Name + " " + CheckStateText(c));
                if (checks != nullptr) checks->push_back(c);
            });
        if (summary != nullptr) *summary = s;
        return lines;
    }

    std::unique_ptr<RioModel> approved = test::ExamplePlant();
};

// The three states a nightly check meets most: the same, a changed and a silent module. Whatever the
// number of jobs, the lines come in inventory order with the same content, and only read commands
// reach the modules.
TEST_F(PlantCheckThreads, SameDifferingAndSilentModulesInInventoryOrder) {
    auto changed = std::make_unique<RioModel>(*approved);
    changed->Cfg.Baud = 2;
    AddSilentModule("PRESS-1", *approved);
    AddModule("PRESS-2", *changed);
    AddModule("PRESS-3", *approved);
    Start();
    const Lines expected = {"PRESS-1 unreachable: VELT Command Timeout", "PRESS-2 differs: 1 difference",
                            "PRESS-3 same"};
    for (const int jobs : {1, 2, 64}) {
        CheckSummary summary;
        std::vector<ModuleCheck> checks;
        EXPECT_EQ(expected, Check(Options(jobs), &summary, &checks)) << jobs << " jobs";
        EXPECT_EQ("3 modules: 1 same, 1 differs, 1 not checked", summary.Text());
        EXPECT_EQ(kPlantExitNotChecked, summary.ExitCode());
        ASSERT_EQ(1u, checks[1].Differences.size());
        // A: the approved file, B: the module.
        EXPECT_EQ("Baud: 115k / 230k", checks[1].Differences[0].Text());
    }
    EXPECT_TRUE(OnlyReadsReachedTheModules());
}

// Every state a module's line can show, each from the fault that produces it.
TEST_F(PlantCheckThreads, EveryStateOfAModuleLine) {
    auto changed = std::make_unique<RioModel>(*approved);
    changed->Cfg.Baud = 2;
    AddModule("SAME", *approved);
    AddModule("DIFF", *changed);
    AddModule("NOFILE", *approved);
    AddModule("BADFILE", *approved);
    AddModule("SCANNER", *approved).State.Identity.ProductCode = kProductScanner;
    AddModule("OTHER", *approved).State.Identity.ProductCode = 99;
    AddModule("CORRUPT", *approved).Faults.BadCheckSum = true;
    AddModule("BUSY", *approved).Faults.StatusFor[static_cast<uint16_t>(ModuleCmd::ReadRioCfg)] = kStatusBusy;
    AddSilentModule("SILENT", *approved);
    test::ClosedPort refused;
    Start({test::kApprovedFile, test::kApprovedFile, "", "missing.VeltAbRioAdpt"},
          "REFUSED,127.0.0.1:" + std::to_string(refused.Port()) + "," + test::kApprovedFile + "\r\n");
    CheckSummary summary;
    const Lines expected = {
        "SAME same",
        "DIFF differs: 1 difference",
        "NOFILE no approved file",
        "BADFILE approved file not read: cannot open '" + dir.File("missing.VeltAbRioAdpt") +
            "': " + test::NoSuchFileText(),
        "SCANNER not an adapter module: ERROR: VELT-AB-RIO-SCAN Module Found (Expected VELT-AB-RIO-ADPT)",
        "OTHER not an adapter module: ERROR: VELT-AB-RIO-ADPT Module Not Found",
        "CORRUPT not read: ReadRioCfg: RioCfg Invalid, CheckSum Invalid",
        "BUSY not read: ReadRioCfg: VELT Busy",
        "SILENT unreachable: VELT Command Timeout",
        "REFUSED unreachable: TCP Connect Error=Connection refused (10061)",
    };
    EXPECT_EQ(expected, Check(Options(4), &summary));
    EXPECT_EQ("10 modules: 1 same, 1 differs, 1 without approved file, 7 not checked", summary.Text());
    EXPECT_EQ(kPlantExitNotChecked, summary.ExitCode());
    EXPECT_TRUE(OnlyReadsReachedTheModules());
}

// Each check keeps the name the module gave in its identity block (its 8-bit text as UTF-8), and the
// check log keeps it: none for a module that gives none or does not answer, the device's own for
// another device.
TEST_F(PlantCheckThreads, EachCheckKeepsTheNameTheModuleGave) {
    AddModule("NAMED", *approved).State.Identity.Name = "PRESSE-\xE9";
    AddModule("NONAME", *approved).State.Identity.Name = "";
    AddSilentModule("SILENT", *approved);
    AddModule("SCANNER", *approved).State.Identity.ProductCode = kProductScanner;
    Start();
    std::vector<ModuleCheck> checks;
    Check(Options(4), nullptr, &checks);
    const std::vector<std::string> reported = {"PRESSE-\xC3\xA9", "", "", "SCANNER"};
    ASSERT_EQ(reported.size(), checks.size());
    const std::string backups = dir.File("backups");
    const Inventory plant = Load();
    for (size_t i = 0; i < reported.size(); ++i) {
        EXPECT_EQ(reported[i], checks[i].ReportedName) << plant.Modules[i].Name;
        ASSERT_FALSE(AppendCheckLog(backups, "20240301T020000Z", plant.Modules[i], checks[i],
                                    {"anna", "ENG-PC-" + std::to_string(i)}));
    }
    const auto log = SummariseBackupLog(test::ReadWholeFile(backups + "/check-log.csv"));
    for (size_t i = 0; i < reported.size(); ++i) {
        const BackupLogLine& line = log.at(plant.Modules[i].Name).Last;
        EXPECT_EQ(reported[i], line.ReportedName) << plant.Modules[i].Name;
        EXPECT_EQ((RunBy{"anna", "ENG-PC-" + std::to_string(i)}), line.By) << plant.Modules[i].Name;
    }
}

TEST_F(PlantCheckThreads, ExitCodeIsOneWhenSomeDifferAndTheRestAreTheSame) {
    auto changed = std::make_unique<RioModel>(*approved);
    changed->Cfg.CfgFlags ^= kClrActInpOnClxPrg;
    AddModule("A", *approved);
    AddModule("B", *changed);
    Start();
    CheckSummary summary;
    Check(Options(2), &summary);
    EXPECT_EQ(kPlantExitDiffers, summary.ExitCode());
    EXPECT_EQ("2 modules: 1 same, 1 differs", summary.Text());
}

// Ctrl+C while a module is silent: its wait ends at once, the modules that finished keep their
// results. The silent module's budget is far beyond the test's life, so only the cancel ends it.
TEST_F(PlantCheckThreads, CancelEndsTheWaitAndKeepsWhatFinished) {
    AddSilentModule("SILENT", *approved);
    AddModule("A", *approved);
    AddModule("B", *approved);
    Start();
    CancelSignal cancel;
    PlantOptions options = Options(3);
    options.Timeouts.ResponseMs = 600000;
    options.Cancel = &cancel;
    options.Progress = [&](size_t finished, size_t) {
        if (finished == 2) cancel.Raise();
    };
    CheckSummary summary;
    EXPECT_EQ((Lines{"SILENT stopped", "A same", "B same"}), Check(options, &summary));
    EXPECT_EQ("3 modules: 2 same, 1 stopped before the end", summary.Text());
    EXPECT_EQ(kPlantExitNotChecked, summary.ExitCode());
}

// After the cancel no module is started: those left are delivered as not started.
TEST_F(PlantCheckThreads, NoModuleStartsAfterTheCancel) {
    AddModule("A", *approved);
    AddModule("B", *approved);
    AddModule("C", *approved);
    Start();
    CancelSignal cancel;
    PlantOptions options = Options(1);
    options.Cancel = &cancel;
    options.Progress = [&](size_t, size_t) { cancel.Raise(); };
    EXPECT_EQ((Lines{"A same", "B not started", "C not started"}), Check(options));
    EXPECT_TRUE(Commands(1).empty());
    EXPECT_TRUE(Commands(2).empty());
}

}  // namespace
}  // namespace velt
