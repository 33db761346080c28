/*
 * Lists a module's kept versions and offers to compare two of them, open a copy of one or restore
 * one. The rows are filled once from entries_ in the same order, so a row number is also an index
 * into entries_, and Selected hands these indexes to the buttons' handlers. Comparing is done
 * here; opening and restoring are only signalled to the owner. Each change of the selection runs
 * UpdateButtons, which enables the actions that fit it.
 */
#include "plant/HistoryDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "CompareWindow.h"
#include "QtText.h"
#include "plant/UtcTime.h"

namespace {

// A stamp's time: STAMP_002 and the like were kept in the same second as STAMP.
constexpr size_t kStampSize = 16;

}  // namespace

// The list must stay unsorted and entries_ unchanged after this, since the handlers find a version
// by its row number alone.
HistoryDialog::HistoryDialog(const velt::InventoryModule& module, std::vector<velt::HistoryEntry> entries,
                             velt::PlantOptions options, QWidget* parent)
    : QDialog(parent), entries_(std::move(entries)), options_(std::move(options)) {
    setObjectName(QStringLiteral("historyDialog"));
    setWindowTitle(QStringLiteral("History - %1").arg(ShownText(module.Name)));
    setWhatsThis(QStringLiteral(
        "The module's versions in the backup folder, newest first: the current backup, then each version "
        "a backup or a restore kept, with when it was kept, how many items differ from the version "
        "before it, and who ran the backup or the restore that kept it (user on computer). Select two to "
        "compare them; one to open a copy of it or to restore it."));
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(
        QStringLiteral("Versions of %1 at %2:").arg(ShownText(module.Name), ToQt(module.AddressText())),
        this);
    layout->addWidget(caption);
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("versions"));
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setHeaderLabels({QStringLiteral("Version"), QStringLiteral("Kept"),
                            QStringLiteral("Differences from the one before"), QStringLiteral("By")});
    for (const velt::HistoryEntry& e : entries_) {
        // Three cases: a version with a problem says so, a count of 0 or more is shown as a
        // number, and a negative count leaves the cell empty, so that it isn't mistaken for 0
        // differences.
        const QString differences = !e.Problem.empty()   ? QStringLiteral("does not read")
                                    : e.Differences >= 0 ? QString::number(e.Differences)
                                                         : QString();
        // The time is cut to the stamp itself before it is turned into text: a 20-character time
        // ending in _002 gives its first 16 characters. A shorter one is passed whole, as substr
        // stops at the end.
        auto* item = new QTreeWidgetItem(
            list_, {ShownText(e.Label),
                    e.Time.empty() ? QStringLiteral("unknown")
                                   : ToQt(velt::UtcTextOfStamp(e.Time.substr(0, kStampSize))),
                    differences, ShownText(e.By)});
        // Column 2 is the differences column, so the reason appears over the cell that says "does
        // not read".
        if (!e.Problem.empty()) item->setToolTip(2, ShownText(e.Problem));
    }
    // This row stands for no entry. Selecting it enables nothing, because Selected keeps only rows
    // below entries_.size(), which is 0 here.
    if (entries_.empty()) new QTreeWidgetItem(list_, {QStringLiteral("No backup of this module yet")});
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Wide enough for every column's header and cells: the last header was cut at the least width.
    list_->header()->resizeSections(QHeaderView::ResizeToContents);
    const int columns = list_->header()->length();
    // The frame on both sides and 4 spare pixels are added to the columns. With columns of 600 and
    // a frame of 1 the least width is 606; with columns of 400 it would be 406, so 520 is taken.
    list_->setMinimumSize(std::max(520, columns + 2 * list_->frameWidth() + 4), 260);
    caption->setBuddy(list_);
    layout->addWidget(list_, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    compare_ = buttons->addButton(QStringLiteral("&Compare"), QDialogButtonBox::ActionRole);
    compare_->setObjectName(QStringLiteral("compare"));
    compare_->setWhatsThis(
        QStringLiteral("Lists the differences of the two selected versions, older first."));
    open_ = buttons->addButton(QStringLiteral("&Open Copy"), QDialogButtonBox::ActionRole);
    open_->setObjectName(QStringLiteral("openCopy"));
    open_->setWhatsThis(QStringLiteral(
        "Opens the selected version in the configuration window as an untitled copy: saving it asks for a "
        "name, so the backup folder is never changed."));
    restore_ = buttons->addButton(QStringLiteral("&Restore..."), QDialogButtonBox::ActionRole);
    restore_->setObjectName(QStringLiteral("restore"));
    restore_->setWhatsThis(QStringLiteral(
        "Writes the selected version to the module, after showing what changes and asking; what the module "
        "holds is kept in its history first."));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(compare_, &QPushButton::clicked, this, &HistoryDialog::CompareSelected);
    connect(open_, &QPushButton::clicked, this, [this] {
        // The count is tested again before s[0] is read, so the handler doesn't depend on the
        // button's state.
        if (const auto s = Selected(); s.size() == 1) Q_EMIT OpenCopy(ToQt(entries_[s[0]].Path));
    });
    // The signal carries a reference into entries_, which lives as long as this dialog; a receiver
    // that needs the entry longer must copy it.
    connect(restore_, &QPushButton::clicked, this, [this] {
        if (const auto s = Selected(); s.size() == 1) Q_EMIT RestoreVersion(entries_[s[0]]);
    });
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &HistoryDialog::UpdateButtons);
    // No selection signal has come yet, so the buttons get their first state here.
    UpdateButtons();
}

// Gives the selected rows in ascending order, whatever order they were clicked in; CompareSelected
// relies on this to tell older from newer. An item that isn't top-level has index -1, which
// becomes a huge size_t and is dropped by the range test.
std::vector<size_t> HistoryDialog::Selected() const {
    std::vector<size_t> rows;
    for (QTreeWidgetItem* item : list_->selectedItems()) {
        const auto row = static_cast<size_t>(list_->indexOfTopLevelItem(item));
        if (row < entries_.size()) rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

void HistoryDialog::UpdateButtons() {
    const auto selected = Selected();
    const auto readable = [this](size_t i) { return entries_[i].Problem.empty(); };
    // A version that doesn't read can't be used by any of the three buttons. The size is tested
    // first in each line, so selected[0] is not read from an empty selection.
    compare_->setEnabled(selected.size() == 2 && std::all_of(selected.begin(), selected.end(), readable));
    open_->setEnabled(selected.size() == 1 && readable(selected[0]));
    restore_->setEnabled(selected.size() == 1 && readable(selected[0]));
}

void HistoryDialog::CompareSelected() {
    const auto selected = Selected();
    // This method is public and may be called without the button, so it checks the count itself.
    // With rows 1 and 4 selected, entries_[4] is the older version and entries_[1] the newer.
    if (selected.size() != 2) return;
    // Newest first in the list: the later row is the older version, A.
    const velt::HistoryEntry& older = entries_[selected[1]];
    const velt::HistoryEntry& newer = entries_[selected[0]];
    std::vector<velt::ConfigDifference> differences;
    // An error ends the comparison with a message, so no window opens on a partly filled list of
    // differences.
    if (auto error = velt::CompareConfigFiles(older.Path, newer.Path, options_, differences)) {
        QMessageBox::warning(this, QStringLiteral("Compare Versions"), ShownText(*error));
        return;
    }
    auto* window = new CompareWindow(differences, QStringLiteral("Compare Versions"), ShownText(older.Label),
                                     ShownText(newer.Label), this);
    // show returns at once and several comparisons can be open together. Each window frees itself
    // when closed, or goes with this dialog, its parent.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}
