/*
 * Builds the window and fills it from poll results. The constructor lays out the widgets first and
 * creates the poll thread last, because a result writes to those widgets. Each result comes in
 * through Polled and goes to ShowResult for the status line; if the read succeeded, ShowSnapshot
 * then compares it with the last snapshot to mark what changed. A failed poll leaves the tables
 * and the last snapshot alone, so the next good read is compared with the last good one.
 */
#include "DiagMonitorWindow.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "PollThread.h"
#include "TableCells.h"
#include "WordFormat.h"
#include "model/RioCfg.h"
#include "module/Ipv4Address.h"

namespace velt::mon {
namespace {

// The order must match the header labels and the widest texts in the constructor; kCounterColumns
// stands last and so equals the number of columns.
enum CounterColumn { kOffsetColumn, kHexColumn, kDecimalColumn, kDeltaColumn, kCounterColumns };

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// The table starts without cell items, which SetCell creates on the first write. It has no parent
// yet: the layout it is added to gives it one, and with it an owner.
QTableWidget* MakeTable(int rows, const QStringList& columns, const QString& objectName) {
    auto* table = new QTableWidget(rows, static_cast<int>(columns.size()));
    table->setObjectName(objectName);
    table->setHorizontalHeaderLabels(columns);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 4);
    return table;
}

}  // namespace

DiagMonitorWindow::DiagMonitorWindow(const MonitorArgs& args, QWidget* parent)
    : QMainWindow(parent), args_(args) {
    setWindowTitle(QStringLiteral("VeltDiagMonAdpt - %1").arg(Text(FormatIpv4(args.Address))));

    baud_ = new QLabel(QStringLiteral("-"));
    baud_->setObjectName(QStringLiteral("baudLabel"));
    interval_ = new QSpinBox;
    interval_->setObjectName(QStringLiteral("intervalSpin"));
    // The range comes before the value: a new spin box stops at 99, so an interval of 500 set
    // first would be cut down.
    interval_->setRange(kMinIntervalMs, kMaxIntervalMs);
    interval_->setSingleStep(100);
    interval_->setSuffix(QStringLiteral(" ms"));
    // Set before valueChanged is connected further down, because its handler uses poller_, which
    // is still null here.
    interval_->setValue(args.IntervalMs);
    auto* top = new QFormLayout;
    top->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    top->addRow(QStringLiteral("Module:"),
                new QLabel(QStringLiteral("%1 port %2").arg(Text(FormatIpv4(args.Address))).arg(args.Port)));
    top->addRow(QStringLiteral("Detected baud:"), baud_);
    top->addRow(QStringLiteral("Read every:"), interval_);

    QStringList positions;
    for (int p = 0; p < kPositionsPerRack; ++p) positions << Text(PositionText(p));
    heard_ = MakeTable(kRackCount, positions, QStringLiteral("heardGrid"));
    QStringList racks;
    for (int r = 0; r < kRackCount; ++r) racks << Text(RackText(r));
    heard_->setVerticalHeaderLabels(racks);
    heard_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The widest mark, "1+2", sets the width for all 16 columns, so a cell that goes from one mask
    // to both does not need more room.
    heard_->horizontalHeader()->setDefaultSectionSize(
        heard_->fontMetrics().horizontalAdvance(QStringLiteral("1+2")) + 12);
    heard_->setMinimumWidth(heard_->horizontalHeader()->defaultSectionSize() * kPositionsPerRack +
                            heard_->verticalHeader()->sizeHint().width() + 24);
    auto* heardBox =
        new QGroupBox(QStringLiteral("Heard BT modules (rack, I/O group/slot; mask 1, 2 or both)"));
    auto* heardLayout = new QVBoxLayout(heardBox);
    heardLayout->addWidget(heard_);

    counters_ = MakeTable(kCounterWords,
                          {QStringLiteral("Offset"), QStringLiteral("Hex"), QStringLiteral("Decimal"),
                           QStringLiteral("Change")},
                          QStringLiteral("counterTable"));
    counters_->verticalHeader()->hide();
    // Wide enough for the widest value of each column, so that nothing is cut off and no scroll bar
    // appears across.
    const QFontMetrics fm = counters_->fontMetrics();
    // One text per column, in CounterColumn order. A header stands where it is longer than the
    // values, as "Decimal" is against 65535. Changes run from +32767 to -32768, since DeltaText
    // takes the shorter way round.
    const QString widest[] = {QStringLiteral("Offset"), QStringLiteral("0xFFFF"), QStringLiteral("Decimal"),
                              QStringLiteral("-32768")};
    // The frame and the vertical scroll bar are counted in from the start, so the columns still
    // fit when that bar shows.
    int countersWidth = 2 * counters_->frameWidth() + counters_->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < kCounterColumns; ++c) {
        counters_->setColumnWidth(c, fm.horizontalAdvance(widest[c]) + 16);
        countersWidth += counters_->columnWidth(c);
    }
    counters_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    counters_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    counters_->setMinimumWidth(countersWidth);
    // Word i starts at byte 2i, so the last row, 29, shows 58. Offsets do not change, so they are
    // written once here and ShowSnapshot leaves this column alone.
    for (int i = 0; i < kCounterWords; ++i) SetCell(counters_, i, kOffsetColumn, QString::number(2 * i));
    auto* counterBox = new QGroupBox(QStringLiteral("Counter words (bytes 0-59)"));
    auto* counterLayout = new QVBoxLayout(counterBox);
    counterLayout->addWidget(counters_);

    auto* tables = new QHBoxLayout;
    tables->addWidget(heardBox, 1);
    tables->addWidget(counterBox, 0);

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addLayout(top);
    layout->addLayout(tables, 1);
    setCentralWidget(central);

    status_ = new QLabel(Text(ConnectingText(args.Address, args.Port)));
    status_->setObjectName(QStringLiteral("statusText"));
    status_->setTextFormat(Qt::PlainText);  // the module's name is never taken for markup
    statusBar()->addWidget(status_, 1);
    resize(900, 640);

    const MonitorArgs a = args;
    // PollFn is a std::function and needs a copyable callable, hence the shared pointer. Once the
    // constructor returns, only the copies of that callable keep the session alive.
    auto session = std::make_shared<MonitorSession>(a.Address, a.Port, ReadDiagReading);
    poller_ = new PollThread([session] { return session->Poll(); }, a.IntervalMs, this);
    connect(poller_, &PollThread::Polled, this, &DiagMonitorWindow::ShowResult);
    connect(interval_, &QSpinBox::valueChanged, this, [this](int ms) { poller_->SetInterval(ms); });
}

// Deleting the child here also takes it off this window's list of children, so Qt does not delete
// it a second time. Left to the base class, it would go only after last_ and args_ were destroyed.
DiagMonitorWindow::~DiagMonitorWindow() {
    // The thread ends before the widgets it reports to.
    delete poller_;
}

void DiagMonitorWindow::ShowResult(const PollResult& result) {
    status_->setText(Text(StatusLineText(result, args_.Address, args_.Port)));
    // Data is empty after a failed poll, and a snapshot made from it would show zeros as if they
    // had been read.
    if (result.Connected) ShowSnapshot(DiagSnapshot(result.Data));
}

void DiagMonitorWindow::ShowSnapshot(const DiagSnapshot& snapshot) {
    baud_->setText(Text(BaudText(snapshot.BaudIndex())));
    // On the first read the snapshot is compared with itself, so nothing is highlighted and the
    // change column stays empty.
    const DiagSnapshot previous = last_.value_or(snapshot);
    for (int r = 0; r < kRackCount; ++r) {
        for (int p = 0; p < kPositionsPerRack; ++p) {
            const HeardMark mark = snapshot.Heard(r, p);
            SetCell(heard_, r, p, QString::fromLatin1(HeardMarkText(mark)), mark != previous.Heard(r, p));
        }
    }
    // One flag per word, so that the three cells of a row are highlighted together.
    std::vector<bool> changed(kCounterWords, false);
    for (int i : snapshot.ChangedCounters(previous)) changed[static_cast<size_t>(i)] = true;
    for (int i = 0; i < kCounterWords; ++i) {
        const uint16_t word = snapshot.CounterWord(i);
        const bool c = changed[static_cast<size_t>(i)];
        SetCell(counters_, i, kHexColumn, Text(HexText(word)), c);
        SetCell(counters_, i, kDecimalColumn, Text(DecimalText(word)), c);
        SetCell(counters_, i, kDeltaColumn, Text(DeltaText(previous.CounterWord(i), word)), c);
    }
    // Stored only after the comparisons above, which need the values of the read before.
    last_ = snapshot;
}

}  // namespace velt::mon
