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

    connect(add, &QPushButton::clicked, this, [this] { AddRow({}); });
    connect(remove, &QPushButton::clicked, this, &InventoryEditorDialog::RemoveSelectedRow);
    connect(file, &QPushButton::clicked, this, &InventoryEditorDialog::ChooseApprovedFile);
    connect(save_, &QPushButton::clicked, this, &InventoryEditorDialog::SaveInventory);
    connect(buttons, &QDialogButtonBox::rejected, this, &InventoryEditorDialog::reject);
    connect(table_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!filling_) TakeRow(item->row());
    });
    Fill();
}

void InventoryEditorDialog::Fill() {
    filling_ = true;
    table_->setRowCount(static_cast<int>(editor_.Size()));
    for (size_t i = 0; i < editor_.Size(); ++i) {
        const velt::InventoryRow& r = editor_.Row(i);
        const std::string cells[] = {r.Name, r.Address, r.File, r.Tags};
        for (int c = 0; c < 4; ++c)
            table_->setItem(static_cast<int>(i), c, new QTableWidgetItem(ToQt(cells[c])));
    }
    table_->resizeColumnsToContents();
    filling_ = false;
    Validate();
}

void InventoryEditorDialog::TakeRow(int row) {
    auto cell = [this, row](int c) {
        const QTableWidgetItem* item = table_->item(row, c);
        return item ? FromQt(item->text().trimmed()) : std::string();
    };
    editor_.Set(static_cast<size_t>(row), {cell(0), cell(1), cell(2), cell(3)});
    Validate();
}

void InventoryEditorDialog::Validate() {
    std::optional<size_t> row;
    const velt::ErrorText error = editor_.Check(&row);
    error_->setText(error ? ShownText(*error) : QString());
    error_->setVisible(error.has_value());
    for (int r = 0; r < table_->rowCount(); ++r)
        for (int c = 0; c < table_->columnCount(); ++c)
            if (QTableWidgetItem* item = table_->item(r, c))
                item->setBackground(row && static_cast<int>(*row) == r ? QColor(0xff, 0xe0, 0xe0) : QBrush());
    save_->setEnabled(!error && editor_.Modified());
}

QString InventoryEditorDialog::ErrorText() const {
    return error_->text();
}

void InventoryEditorDialog::AddRow(const velt::InventoryRow& row) {
    const size_t index = editor_.Add(row);
    Fill();
    table_->selectRow(static_cast<int>(index));
    table_->setCurrentCell(static_cast<int>(index), 0);
}

void InventoryEditorDialog::RemoveSelectedRow() {
    const int row = table_->currentRow();
    if (row < 0) return;
    editor_.Remove(static_cast<size_t>(row));
    Fill();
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
    table_->item(row, 2)->setText(ToQt(editor_.FileEntry(*chosen)));  // taken in by itemChanged
}

bool InventoryEditorDialog::SaveInventory() {
    if (editor_.ChangedOnDisk() &&
        host_.AskBeforeWriting(
            editor_.Path() +
                "\nwas changed by another program or person since it was opened here.\n\nYes: overwrite "
                "it with this inventory.\nNo: do not save.",
            kCaption, velt::MsgButtons::YesNo, velt::MsgIcon::Warning) != velt::MsgAnswer::Yes)
        return false;
    if (auto error = editor_.Save()) {
        host_.Ask(*error, kCaption, velt::MsgButtons::Ok, velt::MsgIcon::Warning);
        return false;
    }
    Validate();
    Q_EMIT Saved();
    return true;
}

void InventoryEditorDialog::reject() {
    if (editor_.Modified()) {
        switch (host_.Ask("Save the changes to " + editor_.Path() + "?", kCaption,
                          velt::MsgButtons::YesNoCancel, velt::MsgIcon::Question)) {
            case velt::MsgAnswer::Yes:
                if (!SaveInventory()) return;
                break;
            case velt::MsgAnswer::No:
                break;
            default:
                return;
        }
    }
    QDialog::reject();
}
