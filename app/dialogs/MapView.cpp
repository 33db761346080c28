/*
 * Shows the map state as three columns and sends each choice straight back to it. A new block goes
 * to the state first, then that column's offset list is rebuilt from the state, then OK is enabled
 * or greyed by the state's answer; a new offset skips the rebuild. The view decides nothing
 * itself: which offsets are offered, which one is selected and whether OK may close the dialog all
 * come from the state.
 */
#include "dialogs/MapView.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "QtText.h"
#include "dialogs/ViewParts.h"

using velt::CMapDlg;

MapView::MapView(CMapDlg& state, QWidget* parent, velt::Host& host) : QDialog(parent), state_(state) {
    setObjectName(QStringLiteral("manualMapDialog"));
    setWindowTitle(ToQt(state.Caption()));

    static constexpr const char* kColumnNames[] = {"left", "center", "right"};
    auto* columns = new QHBoxLayout;
    for (int col = 0; col < CMapDlg::kColumnCount; ++col) {
        const velt::MapColumn& c = state.Column(col);
        auto* box = new QGroupBox(ToQt(c.Title), this);
        box->setObjectName(QString::fromLatin1(kColumnNames[col]));
        // A column that is not enabled shows no block (-1), and its offset list stays empty
        // because FillOffsets is not called for it here.
        blocks_[static_cast<size_t>(col)] =
            FixedList(CMapDlg::BlockTexts(), c.Enabled ? c.Block : -1, "clxBlock", box);
        offsets_[static_cast<size_t>(col)] = FixedList({}, -1, "dataOffset", box);
        QComboBox* offsets = offsets_[static_cast<size_t>(col)];
        // Room for the widest item, "238-247".
        offsets->setMinimumContentsLength(7);
        auto* form = new QFormLayout(box);
        form->setRowWrapPolicy(QFormLayout::WrapAllRows);
        form->addRow(ControlLabel("Clx Block :", blocks_[static_cast<size_t>(col)], box),
                     blocks_[static_cast<size_t>(col)]);
        form->addRow(ControlLabel("Data Offset :", offsets, box), offsets);
        columns->addWidget(box);
        if (c.Enabled) {
            FillOffsets(col);
        } else {
            blocks_[static_cast<size_t>(col)]->setEnabled(false);
            offsets->setEnabled(false);
        }
        // Connected after the lists are filled, so building the dialog does not call SelectBlock.
        // The handlers use ok_, which is set only after this loop, so no selection may change
        // between here and there.
        connect(blocks_[static_cast<size_t>(col)], &QComboBox::currentIndexChanged, this, [this, col](int b) {
            state_.SelectBlock(col, b);
            FillOffsets(col);
            UpdateOk();
        });
        connect(offsets, &QComboBox::currentIndexChanged, this, [this, col](int item) {
            state_.SelectOffset(col, item);
            UpdateOk();
        });
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    QDialogButtonBox* buttons = OkCancelButtons(this, [this, &host] {
        // When the state refuses, the dialog stays open with the choices as they are.
        if (state_.OnOk(host)) accept();
    });
    ok_ = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    UpdateOk();
}

void MapView::FillOffsets(int col) {
    QComboBox* offsets = offsets_[static_cast<size_t>(col)];
    // Without the blocker, clear and the first addItem (which makes item 0 current) would emit
    // currentIndexChanged, and SelectOffset would overwrite the very selection that is restored
    // below.
    const QSignalBlocker block(offsets);
    offsets->clear();
    for (const std::string& text : state_.OffsetTexts(col)) offsets->addItem(ToQt(text));
    offsets->setCurrentIndex(state_.Column(col).SelectedOffset);
}

void MapView::UpdateOk() {
    ok_->setEnabled(state_.OkEnabled());
}
