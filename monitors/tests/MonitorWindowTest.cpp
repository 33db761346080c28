// The real monitor windows against the simulator playing a live plant, read from their widgets.
#include <gtest/gtest.h>

#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <fstream>
#include <memory>
#include <set>

#include "BtMonitorWindow.h"
#include "DiagMonitorWindow.h"
#include "TableCells.h"
#include "TrendWidget.h"
#include "support/SimProcess.h"
#include "support/TempDir.h"

namespace velt::mon {
namespace {

constexpr int kWaitMs = 10000;
constexpr uint32_t kLoopback = 0x7F000001;

// Processes events until pred holds, or gives up after kWaitMs.
template <class Pred>
bool WaitFor(Pred pred) {
    return QTest::qWaitFor(pred, kWaitMs);
}

QString Status(const QWidget& w) {
    return w.findChild<QLabel*>(QStringLiteral("statusText"))->text();
}

bool Connected(const QWidget& w) {
    return Status(w).startsWith(QStringLiteral("Connected to 127.0.0.1:"));
}

QString Cell(const QWidget& w, const char* table, int row, int column) {
    const auto* t = w.findChild<QTableWidget*>(QString::fromLatin1(table));
    const QTableWidgetItem* item = t->item(row, column);
    return item != nullptr ? item->text() : QString();
}

MonitorArgs ArgsFor(uint16_t port, uint16_t btModIdx = 0) {
    MonitorArgs args;
    args.Address = kLoopback;
    args.Port = port;
    args.IntervalMs = 100;  // many reads in a short test
    args.BtModIdx = btModIdx;
    return args;
}

TEST(DiagMonitorWindowThreads, ShowsTheLivePlantAndMarksWhatChanged) {
    test::SimProcess sim({"--live", "--port", "0"});
    ASSERT_TRUE(sim.Ready()) << sim.Err();
    DiagMonitorWindow w(ArgsFor(sim.Port()));
    w.show();
    ASSERT_TRUE(WaitFor([&] { return Connected(w); })) << Status(w).toStdString();
    EXPECT_TRUE(Status(w).endsWith(QStringLiteral("module VELT-SIM")));
    EXPECT_EQ(QStringLiteral("115.2 kbaud"), w.findChild<QLabel*>(QStringLiteral("baudLabel"))->text());
    // The simulator hears BT modules at rack 00 positions 0 and 7 and rack 01 position 4.
    EXPECT_EQ(QStringLiteral("1"), Cell(w, "heardGrid", 0, 0));
    EXPECT_EQ(QStringLiteral("1"), Cell(w, "heardGrid", 0, 7));
    EXPECT_EQ(QStringLiteral("1"), Cell(w, "heardGrid", 1, 4));
    EXPECT_EQ(QString(), Cell(w, "heardGrid", 0, 1));

    // Counter word 1 (bytes 2-3) counts fast: it changes from read to read, is marked, and shows its step.
    const QString first = Cell(w, "counterTable", 1, 2);
    ASSERT_TRUE(WaitFor([&] { return Cell(w, "counterTable", 1, 2) != first; }));
    const auto* counters = w.findChild<QTableWidget*>(QStringLiteral("counterTable"));
    ASSERT_TRUE(WaitFor([&] { return counters->item(1, 3)->data(kChangedRole).toBool(); }));
    EXPECT_TRUE(counters->item(1, 3)->text().startsWith(QLatin1Char('+')));
    // Word 5 (bytes 10-11) never moves in the simulator: never marked.
    EXPECT_FALSE(counters->item(5, 2)->data(kChangedRole).toBool());
}

TEST(BtMonitorWindowThreads, ShowsWordsInThreeFormsAndTheUpdateTimes) {
    test::SimProcess sim({"--live", "--port", "0"});
    ASSERT_TRUE(sim.Ready()) << sim.Err();
    BtMonitorWindow w(ArgsFor(sim.Port(), 0x0007));  // rack 00, group 3, slot 1: BTW 4-8, BTR 64
    w.show();
    ASSERT_TRUE(WaitFor([&] { return Connected(w); })) << Status(w).toStdString();
    EXPECT_EQ(QStringLiteral("4-8 words"), w.findChild<QLabel*>(QStringLiteral("btwLenLabel"))->text());
    EXPECT_EQ(QStringLiteral("64 words"), w.findChild<QLabel*>(QStringLiteral("btrLenLabel"))->text());

    // Word 1 is a wave: it moves, and its three forms agree.
    const QString first = Cell(w, "wordTable", 1, 0);
    ASSERT_TRUE(WaitFor([&] { return Cell(w, "wordTable", 1, 0) != first; }));
    const uint value = Cell(w, "wordTable", 1, 0).toUInt();
    EXPECT_EQ(QStringLiteral("0x%1")
                  .arg(value, 4, 16, QLatin1Char('0'))
                  .toUpper()
                  .replace(QStringLiteral("0X"), QStringLiteral("0x")),
              Cell(w, "wordTable", 1, 1));
    EXPECT_EQ(value, Cell(w, "wordTable", 1, 2).remove(QLatin1Char(' ')).toUInt(nullptr, 2));

    // The update times jitter around 20 and 25 ms; the trend collects them.
    const auto* trend = w.findChild<TrendWidget*>(QStringLiteral("updateTrend"));
    ASSERT_TRUE(WaitFor([&] { return trend->History().Samples().size() >= 10; }));
    std::set<uint16_t> btw;
    for (const auto& s : trend->History().Samples()) {
        btw.insert(s.BtwMs);
        EXPECT_NEAR(25, s.BtrMs, 6);
    }
    EXPECT_GE(btw.size(), 2u);
    EXPECT_NEAR(20, *btw.begin(), 5);
}

TEST(DiagMonitorWindowThreads, ShorterIntervalAppliesAtOnce) {
    test::SimProcess sim({"--live", "--port", "0"});
    ASSERT_TRUE(sim.Ready()) << sim.Err();
    MonitorArgs args = ArgsFor(sim.Port());
    args.IntervalMs = kMaxIntervalMs;
    DiagMonitorWindow w(args);
    w.show();
    ASSERT_TRUE(WaitFor([&] { return Connected(w); })) << Status(w).toStdString();
    const QString first = Cell(w, "counterTable", 1, 2);
    auto* interval = w.findChild<QSpinBox*>(QStringLiteral("intervalSpin"));
    ASSERT_EQ(kMaxIntervalMs, interval->value());
    interval->setValue(kMinIntervalMs);
    // Without the change the next read would come a minute later, long after this wait gives up.
    EXPECT_TRUE(WaitFor([&] { return Cell(w, "counterTable", 1, 2) != first; }));
}

TEST(DiagMonitorWindowThreads, StatusLineShowsTheModulesMessage) {
    // A name that looks like markup and holds a control character is shown as it is, escaped.
    test::SimProcess sim(
        {"--live", "--port", "0", "--status", "ReadGlobalDiag:0x0500", "--name", "<b>SIM</b>\x1b"});
    ASSERT_TRUE(sim.Ready()) << sim.Err();
    DiagMonitorWindow w(ArgsFor(sim.Port()));
    w.show();
    ASSERT_TRUE(WaitFor([&] { return Status(w).contains(QStringLiteral("VELT Busy")); }))
        << Status(w).toStdString();
    EXPECT_TRUE(Status(w).startsWith(QStringLiteral("Reading from 127.0.0.1:")));
    EXPECT_TRUE(
        Status(w).contains(QStringLiteral("module <b>SIM</b>\\x1b, failed: VELT Busy - trying again")))
        << Status(w).toStdString();
    EXPECT_EQ(Qt::PlainText, w.findChild<QLabel*>(QStringLiteral("statusText"))->textFormat());
    EXPECT_EQ(QStringLiteral("-"), w.findChild<QLabel*>(QStringLiteral("baudLabel"))->text());
}

// The simulator is stopped under a reading window and started again on the same port; the window
// says so and reads again on its own. The simulator's log shows that only reads were ever sent.
template <class Window>
void CheckReconnect(uint16_t btModIdx) {
    const test::TempDir dir;
    const std::string log = dir.File("requests.log");
    const auto start = [&](const std::string& port) {
        return std::make_unique<test::SimProcess>(
            std::vector<std::string>{"--live", "--port", port, "--log", log});
    };
    auto sim = start("0");
    ASSERT_TRUE(sim->Ready()) << sim->Err();
    const uint16_t port = sim->Port();
    Window w(ArgsFor(port, btModIdx));
    w.show();
    ASSERT_TRUE(WaitFor([&] { return Connected(w); })) << Status(w).toStdString();

    sim.reset();
    ASSERT_TRUE(WaitFor([&] { return Status(w).startsWith(QStringLiteral("Not connected to 127.0.0.1:")); }))
        << Status(w).toStdString();
    sim = start(std::to_string(port));
    ASSERT_TRUE(sim->Ready()) << sim->Err();
    ASSERT_TRUE(WaitFor([&] { return Connected(w); })) << Status(w).toStdString();

    std::ifstream in(log);
    std::string line;
    int identifies = 0;
    while (std::getline(in, line)) {
        const bool read = line.find(" Identify ") != std::string::npos ||
                          line.find(" ReadGlobalDiag ") != std::string::npos ||
                          line.find(" ReadModuleDiag ") != std::string::npos ||
                          line.find(" ReadBtData ") != std::string::npos;
        EXPECT_TRUE(read) << line;
        identifies += line.find(" Identify ") != std::string::npos;
    }
    EXPECT_GE(identifies, 2);  // once per connection
}

TEST(MonitorWindowThreads, DiagMonitorReconnectsAfterTheModuleComesBack) {
    CheckReconnect<DiagMonitorWindow>(0);
}

TEST(MonitorWindowThreads, BtMonitorReconnectsAfterTheModuleComesBack) {
    CheckReconnect<BtMonitorWindow>(0x0007);
}

}  // namespace
}  // namespace velt::mon
