/*
 * Shows one BT module's readings as they arrive from a poll thread. The constructor builds the
 * widgets first and starts the poller last; the poller runs the session's Poll() on its own thread
 * and hands each result to ShowResult() on the window's thread. ShowResult() updates the status
 * line and, for a connected result, passes the data to ShowSnapshot(), which fills the labels, the
 * trend and the word table. The last snapshot shown is kept in last_, so that the next one can
 * mark the words that differ.
 */
#include "BtMonitorWindow.h"

#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "PollThread.h"
#include "TableCells.h"
#include "TrendWidget.h"
#include "WordFormat.h"
#include "module/Ipv4Address.h"

namespace velt::mon {
namespace {

// Columns of the word table in display order; kWordColumns comes last so that its value is their
// number.
enum WordColumn { kDecimalColumn, kHexColumn, kBinaryColumn, kWordColumns };

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

QLabel* ValueLabel(const QString& objectName) {
    auto* label = new QLabel(QStringLiteral("-"));
    label->setObjectName(objectName);
    return label;
}

}  // namespace

BtMonitorWindow::BtMonitorWindow(const MonitorArgs& args, QWidget* parent)
    : QMainWindow(parent), args_(args) {
    // The module index is shown as hexadecimal padded to four digits: 26 becomes 001a.
    setWindowTitle(QStringLiteral("VeltBtMonAdpt - %1 - %2")
                       .arg(Text(FormatIpv4(args.Address)),
                            QStringLiteral("%1").arg(args.BtModIdx, 4, 16, QLatin1Char('0'))));

    btwLen_ = ValueLabel(QStringLiteral("btwLenLabel"));
    btrLen_ = ValueLabel(QStringLiteral("btrLenLabel"));
    btwTime_ = ValueLabel(QStringLiteral("btwTimeLabel"));
    btrTime_ = ValueLabel(QStringLiteral("btrTimeLabel"));
    auto* record = new QFormLayout;
    record->addRow(
        QStringLiteral("Module:"),
        new QLabel(QStringLiteral("%1 port %2").arg(Text(FormatIpv4(args.Address))).arg(args.Port)));
    record->addRow(QStringLiteral("BT module:"), new QLabel(Text(BtModuleText(args.BtModIdx))));
    record->addRow(QStringLiteral("BTW length heard:"), btwLen_);
    record->addRow(QStringLiteral("BTR length heard:"), btrLen_);
    record->addRow(QStringLiteral("BTW update time:"), btwTime_);
    record->addRow(QStringLiteral("BTR update time:"), btrTime_);
    auto* recordBox = new QGroupBox(QStringLiteral("Diagnostic record"));
    recordBox->setLayout(record);

    trend_ = new TrendWidget;
    auto* trendBox = new QGroupBox(QStringLiteral("Update times"));
    auto* trendLayout = new QVBoxLayout(trendBox);
    trendLayout->addWidget(trend_);

    auto* leftColumn = new QVBoxLayout;
    leftColumn->addWidget(recordBox);
    leftColumn->addWidget(trendBox, 1);

    words_ = new QTableWidget(kBtwWords, kWordColumns);
    words_->setObjectName(QStringLiteral("wordTable"));
    words_->setHorizontalHeaderLabels(
        {QStringLiteral("Decimal"), QStringLiteral("Hexadecimal"), QStringLiteral("Binary")});
    QStringList rows;
    for (int i = 0; i < kBtwWords; ++i) rows << QString::number(i);
    words_->setVerticalHeaderLabels(rows);
    words_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    words_->setSelectionMode(QAbstractItemView::NoSelection);
    words_->setFocusPolicy(Qt::NoFocus);
    words_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    words_->verticalHeader()->setDefaultSectionSize(words_->fontMetrics().height() + 4);
    // The table is filled with zeros before the columns are measured, since the widths come from
    // the cells' contents. It also gives every cell an item, which the alignment call below needs.
    for (int i = 0; i < kBtwWords; ++i) {
        SetCell(words_, i, kDecimalColumn, Text(DecimalText(0)));
        SetCell(words_, i, kHexColumn, Text(HexText(0)));
        SetCell(words_, i, kBinaryColumn, Text(BinaryText(0)));
        for (int c = 0; c < kWordColumns; ++c)
            words_->item(i, c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // Every column as wide as its widest value; the table just wide enough for them.
    words_->resizeColumnsToContents();
    for (int c = 0; c < kWordColumns; ++c) words_->setColumnWidth(c, words_->columnWidth(c) + 12);
    // Fixed columns keep the minimum width computed below valid, and with no horizontal scroll bar
    // a column pushed out of view could not be reached.
    words_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    words_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The width of the vertical scroll bar is counted in, so that the last column is not covered
    // when the 64 rows do not fit the height.
    int tableWidth = 2 * words_->frameWidth() + words_->verticalHeader()->sizeHint().width() +
                     words_->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < kWordColumns; ++c) tableWidth += words_->columnWidth(c);
    words_->setMinimumWidth(tableWidth);
    auto* wordsBox = new QGroupBox(QStringLiteral("BTW data words"));
    auto* wordsLayout = new QVBoxLayout(wordsBox);
    wordsLayout->addWidget(words_);

    auto* central = new QWidget;
    auto* layout = new QHBoxLayout(central);
    layout->addLayout(leftColumn, 1);
    layout->addWidget(wordsBox, 0);
    setCentralWidget(central);

    // This text stands until the first poll result replaces it.
    status_ = new QLabel(Text(ConnectingText(args.Address, args.Port)));
    status_->setObjectName(QStringLiteral("statusText"));
    status_->setTextFormat(Qt::PlainText);  // the module's name is never taken for markup
    statusBar()->addWidget(status_, 1);
    resize(900, 640);

    // The index is copied because the poll function runs on another thread after the constructor
    // has returned, when the caller's args may be gone.
    const uint16_t idx = args.BtModIdx;
    auto session = std::make_shared<MonitorSession>(
        args.Address, args.Port,
        [idx](ModuleLink& link, std::vector<uint8_t>& out) { return ReadBtReading(link, idx, out); });
    // Polling starts inside this constructor call. Connecting afterwards still loses no result,
    // because results are delivered through this thread's event loop, which cannot run them before
    // the constructor returns.
    poller_ = new PollThread([session] { return session->Poll(); }, args.IntervalMs, this);
    connect(poller_, &PollThread::Polled, this, &BtMonitorWindow::ShowResult);
}

// Left to Qt, the poller would be deleted with the other children, in the base class destructor,
// after this class's own members are gone. Deleting it here waits for a poll in progress, and also
// takes it off the parent's child list, so it is not deleted twice.
BtMonitorWindow::~BtMonitorWindow() {
    // The thread ends before the widgets it reports to.
    delete poller_;
}

// When the module is not connected only the status line changes; the labels, the trend and the
// table keep the last good reading.
void BtMonitorWindow::ShowResult(const PollResult& result) {
    status_->setText(Text(StatusLineText(result, args_.Address, args_.Port)));
    if (result.Connected) ShowSnapshot(BtSnapshot(result.Data));
}

void BtMonitorWindow::ShowSnapshot(const BtSnapshot& snapshot) {
    btwLen_->setText(QStringLiteral("%1-%2 words").arg(snapshot.BtwMinLen()).arg(snapshot.BtwMaxLen()));
    btrLen_->setText(QStringLiteral("%1 words").arg(snapshot.BtrLen()));
    btwTime_->setText(QStringLiteral("%1 ms").arg(snapshot.BtwUpdateMs()));
    btrTime_->setText(QStringLiteral("%1 ms").arg(snapshot.BtrUpdateMs()));
    // One point is added per successful reading, so an outage leaves no gap in the trend.
    trend_->Add({snapshot.BtwUpdateMs(), snapshot.BtrUpdateMs()});

    // The first snapshot is compared with itself, so it has no earlier values to differ from.
    const BtSnapshot previous = last_.value_or(snapshot);
    std::vector<bool> changed(kBtwWords, false);
    for (int i : snapshot.ChangedWords(previous)) changed[static_cast<size_t>(i)] = true;
    // Every cell is written again, changed or not, so that a mark set by the previous reading is
    // cleared.
    for (int i = 0; i < kBtwWords; ++i) {
        const uint16_t word = snapshot.Word(i);
        const bool c = changed[static_cast<size_t>(i)];
        SetCell(words_, i, kDecimalColumn, Text(DecimalText(word)), c);
        SetCell(words_, i, kHexColumn, Text(HexText(word)), c);
        SetCell(words_, i, kBinaryColumn, Text(BinaryText(word)), c);
    }
    // This is not reset by a failed poll, so the first reading after an outage is compared with
    // the last one before it.
    last_ = snapshot;
}

}  // namespace velt::mon
