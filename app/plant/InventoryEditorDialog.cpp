/*
 * Edits a plant's inventory in a table whose rows mirror those of editor_, which holds the data
 * and writes the file. A cell the user changes goes to the editor at once through itemChanged and
 * TakeCell, and Validate then updates the error text, the coloured row and the Save button. Row
 * numbers are shared, so a row added or removed on one side must be added or removed on the other
 * before Validate runs. settingCells_ is raised around the dialog's own cell changes, which would
 * otherwise come back as edits.
 */
#include "plant/InventoryEditorDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

#include "QtText.h"
#include "host/Host.h"
#include "platform/PathNames.h"

namespace {

constexpr const char* kCaption = "Edit Inventory";

// Marks what the dialog does to its own cells, so that itemChanged is not taken for the user's edit.
class SettingCells {
  public:
    // Keeps the earlier value instead of assuming false, because these objects nest: Fill holds
    // one while SetRowCells makes another. If the inner one simply cleared the flag, the rest of
    // Fill would run unguarded.
    explicit SettingCells(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~SettingCells() { flag_ = was_; }
    // A copy would put the flag back a second time, perhaps in the middle of another guarded
    // block.
    SettingCells(const SettingCells&) = delete;
    SettingCells& operator=(const SettingCells&) = delete;

  private:
    bool& flag_;
    bool was_;
};

}  // namespace

InventoryEditorDialog::InventoryEditorDialog(velt::InventoryEditor editor, velt::Host& host, QWidget* parent)
    : QDialog(parent), editor_(std::move(editor)), host_(host) {
    setObjectName(QStringLiteral("inventoryEditor"));
    setWindowTitle(
        QStringLiteral("Edit Inventory - %1").arg(ShownText(velt::FileNamePartOf(editor_.Path()))));
    setWhatsThis(QStringLiteral(
        "The plant's inventory, a row a module: its name (also its backup's file name), its address "
        "(w.x.y.z, or w.x.y.z:port), its approved configuration file and its tags, separated by blanks. "
        "Comment lines and the rows you do not change stay in the file as they were."));
    auto* layout = new QVBoxLayout(this);
    table_ = new QTableWidget(this);
    table_->setObjectName(QStringLiteral("inventoryRows"));
    table_->setColumnCount(4);
    table_->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Address"),
                                       QStringLiteral("Approved file"), QStringLiteral("Tags")});
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setMinimumSize(640, 280);
    table_->setWhatsThis(whatsThis());
    layout->addWidget(table_, 1);
    error_ = new QLabel(this);
    error_->setObjectName(QStringLiteral("inventoryError"));
    error_->setWordWrap(true);
    error_->setStyleSheet(QStringLiteral("color: #b00020"));
    layout->addWidget(error_);

    auto* rowButtons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("&Add Module"), this);
    add->setObjectName(QStringLiteral("addRow"));
    add->setWhatsThis(QStringLiteral("Adds an empty row at the end; fill in its name and address."));
    auto* remove = new QPushButton(QStringLiteral("&Remove Module"), this);
    remove->setObjectName(QStringLiteral("removeRow"));
    remove->setWhatsThis(QStringLiteral("Removes the selected row; its backups stay in the backup folder."));
    auto* file = new QPushButton(QStringLiteral("Approved &File..."), this);
    file->setObjectName(QStringLiteral("chooseFile"));
    file->setWhatsThis(QStringLiteral(
        "Chooses the selected module's approved configuration file; a file in the inventory's folder or "
        "below is kept relative to it."));
    rowButtons->addWidget(add);
    rowButtons->addWidget(remove);
    rowButtons->addWidget(file);
    rowButtons->addStretch(1);
    layout->addLayout(rowButtons);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Close, this);
    save_ = buttons->button(QDialogButtonBox::Save);
    save_->setObjectName(QStringLiteral("save"));
    layout->addWidget(buttons);

    // Adds a row of default fields, which the user then fills in cell by cell.
    connect(add, &QPushButton::clicked, this, [this] { AddRow({}); });
    connect(remove, &QPushButton::clicked, this, &InventoryEditorDialog::RemoveSelectedRow);
    connect(file, &QPushButton::clicked, this, &InventoryEditorDialog::ChooseApprovedFile);
    connect(save_, &QPushButton::clicked, this, &InventoryEditorDialog::SaveInventory);
    // Close goes through the overridden reject, so unsaved changes are asked about.
    connect(buttons, &QDialogButtonBox::rejected, this, &InventoryEditorDialog::reject);
    // itemChanged also comes for a new background colour, not only for text, which is why MarkRow
    // needs the flag as well.
    connect(table_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!settingCells_) TakeCell(item);
    });
    Fill();
}

void InventoryEditorDialog::Fill() {
    {
        const SettingCells setting(settingCells_);
        table_->setRowCount(static_cast<int>(editor_.Size()));
        for (int r = 0; r < table_->rowCount(); ++r) SetRowCells(r);
        // The cells were just replaced by new ones without a colour, so no row is marked. With the
        // old number kept, Validate could take the faulty row for one already coloured and leave
        // it plain.
        markedRow_ = -1;
        table_->resizeColumnsToContents();
    }
    Validate();
}

// Replaces all cells of one row with the editor's fields; the table owns the new items and deletes
// those they replace. The row must already exist in both the table and the editor.
void InventoryEditorDialog::SetRowCells(int row) {
    const SettingCells setting(settingCells_);
    const velt::InventoryRow& r = editor_.Row(static_cast<size_t>(row));
    for (size_t c = 0; c < velt::InventoryRow::kColumns; ++c)
        table_->setItem(row, static_cast<int>(c), new QTableWidgetItem(ToQt(r.Field(c))));
}

// Stores the text and reads it back, since the editor may keep it in another form than typed. The
// cell is rewritten only where the two differ, and under the flag, as setText would otherwise call
// this method again.
void InventoryEditorDialog::TakeCell(QTableWidgetItem* item) {
    const auto row = static_cast<size_t>(item->row());
    const auto column = static_cast<size_t>(item->column());
    editor_.SetField(row, column, FromQt(item->text()));
    // The cell shows what will be written: the blanks typed around the text are gone.
    const QString taken = ToQt(editor_.Row(row).Field(column));
    if (item->text() != taken) {
        const SettingCells setting(settingCells_);
        item->setText(taken);
    }
    Validate();
}

// An empty brush gives the cell its normal background back. Cells without an item are skipped.
void InventoryEditorDialog::MarkRow(int row, bool marked) {
    const SettingCells setting(settingCells_);
    for (int c = 0; c < table_->columnCount(); ++c)
        if (QTableWidgetItem* item = table_->item(row, c))
            item->setBackground(marked ? QBrush(QColor(0xff, 0xe0, 0xe0)) : QBrush());
}

// Has to run after every change of the rows, because it alone sets the error text, the mark and
// the Save button. An error that belongs to no row shows its text and marks nothing.
void InventoryEditorDialog::Validate() {
    std::optional<size_t> row;
    const velt::ErrorText error = editor_.Check(&row);
    error_->setText(error ? ShownText(*error) : QString());
    error_->setVisible(error.has_value());
    const int marked = row ? static_cast<int>(*row) : -1;
    // When the fault moves from row 2 to row 5, row 2 is cleared, row 5 coloured and markedRow_
    // becomes 5. The old number is checked against the row count, as the table may have become
    // shorter.
    if (marked != markedRow_) {
        if (markedRow_ >= 0 && markedRow_ < table_->rowCount()) MarkRow(markedRow_, false);
        if (marked >= 0) MarkRow(marked, true);
        markedRow_ = marked;
    }
    // Save needs both an inventory without error and something to write.
    save_->setEnabled(!error && editor_.Modified());
}

QString InventoryEditorDialog::ErrorText() const {
    return error_->text();
}

void InventoryEditorDialog::AddRow(const velt::InventoryRow& row) {
    const int index = static_cast<int>(editor_.Add(row));
    {
        const SettingCells setting(settingCells_);
        // The table row goes in at the index the editor returned, so that the two stay in step.
        table_->insertRow(index);
        SetRowCells(index);
    }
    Validate();
    table_->selectRow(index);
    // Removing a row and choosing a file work on the current row, so the new row is made current
    // too, at its name.
    table_->setCurrentCell(index, 0);
}

void InventoryEditorDialog::RemoveSelectedRow() {
    const int row = table_->currentRow();
    if (row < 0) return;
    // Removed from the editor first, then from the table, with no check in between while the two
    // differ by a row.
    editor_.Remove(static_cast<size_t>(row));
    {
        const SettingCells setting(settingCells_);
        table_->removeRow(row);
    }
    // The mark moves with the rows below the removed one.
    if (markedRow_ == row)
        markedRow_ = -1;
    else if (markedRow_ > row)
        --markedRow_;
    // markedRow_ has been adjusted by now: with row 4 marked, removing row 2 makes it 3, and
    // removing row 4 itself makes it -1. In the second case a faulty row that moves up into place
    // 4 is seen as newly marked and gets its colour.
    Validate();
}

void InventoryEditorDialog::ChooseApprovedFile() {
    const int row = table_->currentRow();
    if (row < 0) return;
    velt::FileChooser chooser;
    chooser.Title = "Approved File";
    chooser.Filter = "Config Files (*.VeltAbRioAdpt)|*.VeltAbRioAdpt||";
    chooser.DefaultExt = "VeltAbRioAdpt";
    chooser.InitialPath = velt::FolderPartOf(editor_.Path());
    const auto chosen = host_.ChooseOpenFile(chooser);
    if (!chosen) return;
    // Deliberately without SettingCells: the change has to reach TakeCell like a typed one, or the
    // cell would show the file while the editor kept the old entry.
    table_->item(row, 2)->setText(ToQt(editor_.FileEntry(*chosen)));  // taken in by itemChanged
}

// Returns true only when the file was written, which reject relies on before it closes. The
// question comes only if the file changed on disk, and any answer but Yes leaves that file alone.
bool InventoryEditorDialog::SaveInventory() {
    if (editor_.ChangedOnDisk() &&
        host_.AskBeforeWriting(
            editor_.Path() +
                "\nwas changed by another program or person since it was opened here.\n\nYes: overwrite "
                "it with this inventory.\nNo: do not save.",
            kCaption, velt::MsgButtons::YesNo, velt::MsgIcon::Warning) != velt::MsgAnswer::Yes)
        return false;
    // After a failed write the dialog stays open with the rows as they are, so the user can try
    // again.
    if (auto error = editor_.Save()) {
        host_.Ask(*error, kCaption, velt::MsgButtons::Ok, velt::MsgIcon::Warning);
        return false;
    }
    // Asks the editor again whether it is modified, so that the Save button follows the state
    // after the write.
    Validate();
    Q_EMIT Saved();
    return true;
}

// Close, Escape and the window's close box all end here. Without changes the dialog closes at
// once; No closes it without writing, and Yes closes it only if the save succeeded.
void InventoryEditorDialog::reject() {
    if (editor_.Modified()) {
        switch (host_.Ask("Save the changes to " + editor_.Path() + "?", kCaption,
                          velt::MsgButtons::YesNoCancel, velt::MsgIcon::Question)) {
            case velt::MsgAnswer::Yes:
                if (!SaveInventory()) return;
                break;
            case velt::MsgAnswer::No:
                break;
            // Cancel, or any answer other than Yes and No, keeps the dialog open with its changes.
            default:
                return;
        }
    }
    QDialog::reject();
}
