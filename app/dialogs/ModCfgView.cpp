/*
 * Shows one module's properties and lets the user change the type and the two Map lengths. Each
 * change goes to the state at once, so OK only accepts and Cancel does not take changes back.
 * After a type change Refresh reads all numbers and both Map lists again from the state, and it is
 * also what first fills them at the end of the constructor. The host is handed on with a type
 * change and must outlive the dialog.
 */
#include "dialogs/ModCfgView.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "QtText.h"
#include "dialogs/ViewParts.h"

using velt::CModCfgDlg;

namespace {

QGroupBox* Group(const char* title, const char* objectName, QWidget* parent) {
    auto* box = new QGroupBox(QString::fromLatin1(title), parent);
    box->setObjectName(QString::fromLatin1(objectName));
    return box;
}

struct NumberRow {
    const char* Label;
    const char* ObjectName;
    // Address of the view's member that receives the new field. NumberGroup writes through it
    // during the call and keeps no copy of the table.
    QLineEdit** Field;
};

// A group of labelled read-only number fields, one a row.
QGroupBox* NumberGroup(const char* title, const char* objectName, std::initializer_list<NumberRow> rows,
                       QWidget* parent) {
    QGroupBox* box = Group(title, objectName, parent);
    auto* form = new QFormLayout(box);
    for (const NumberRow& row : rows) {
        *row.Field = NumberField(row.ObjectName, box);
        // Works only after the field was stored through row.Field just above, since both the
        // label's buddy and the row read it back from there.
        form->addRow(ControlLabel(row.Label, *row.Field, box), *row.Field);
    }
    return box;
}

}  // namespace

ModCfgView::ModCfgView(CModCfgDlg& state, QWidget* parent, velt::Host& host)
    : QDialog(parent), state_(state) {
    setObjectName(QStringLiteral("ioModulePropertiesDialog"));
    setWindowTitle(ToQt(state.Caption()));

    // Its handler is connected further down, so this first selection does not run SelectType.
    type_ = FixedList(state.TypeList(), state.SelectedType(), "moduleType", this);
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(ControlLabel("Module Type :", type_, this));
    typeRow->addWidget(type_, 1);

    // "btrLen" is used in this group and in the next one; the group's object name tells the two
    // fields apart.
    QGroupBox* tpl = NumberGroup("Template Info", "templateInfo",
                                 {{"BTR Len :", "btrLen", &tplBtr_},
                                  {"BTW Len :", "btwLen", &tplBtw_},
                                  {"CFG+BTW Len :", "cfgBtwLen", &tplCfgBtw_}},
                                 this);
    QGroupBox* heard = NumberGroup("RIO Network Info", "rioNetworkInfo",
                                   {{"BTR Len :", "btrLen", &heardBtr_},
                                    {"Min BTW  Len :", "minBtwLen", &heardMinBtw_},
                                    {"Max BTW Len :", "maxBtwLen", &heardMaxBtw_}},
                                   this);

    btrTime_ = NumberField("btrUpdTime", this);
    btwTime_ = NumberField("btwUpdTime", this);
    auto* times = new QGridLayout;
    times->addWidget(ControlLabel("BTR Upd  Time :", btrTime_, this), 0, 0);
    times->addWidget(btrTime_, 0, 1);
    times->addWidget(ControlLabel("ms", nullptr, this), 0, 2);
    times->addWidget(ControlLabel("BTW Upd Time :", btwTime_, this), 1, 0);
    times->addWidget(btwTime_, 1, 1);
    times->addWidget(ControlLabel("ms", nullptr, this), 1, 2);
    // The empty fourth column takes all spare width, which keeps the fields and their "ms" next to
    // the labels.
    times->setColumnStretch(3, 1);

    QGroupBox* map = Group("Map", "map", this);
    // Both Map lists start with no selection; Refresh sets the real one.
    mapBtr_ = FixedList(CModCfgDlg::MapLenTexts(), -1, "mapBtrLen", map);
    mapBtw_ = FixedList(CModCfgDlg::MapLenTexts(), -1, "mapBtwLen", map);
    auto* mapForm = new QFormLayout(map);
    mapForm->addRow(ControlLabel("BTR Len :", mapBtr_, map), mapBtr_);
    mapForm->addRow(ControlLabel("BTW Len :", mapBtw_, map), mapBtw_);

    // The state must take the new type before Refresh, which would otherwise show the old type's
    // numbers.
    connect(type_, &QComboBox::currentIndexChanged, this, [this, &host](int i) {
        state_.SelectType(i, host);
        Refresh();
    });
    // The row index itself is passed on as the length, with no conversion.
    connect(mapBtr_, &QComboBox::currentIndexChanged, this, [this](int i) { state_.SelectMapBtrLen(i); });
    connect(mapBtw_, &QComboBox::currentIndexChanged, this, [this](int i) { state_.SelectMapBtwLen(i); });

    auto* groups = new QHBoxLayout;
    groups->addWidget(tpl);
    groups->addWidget(heard);
    groups->addWidget(map);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(typeRow);
    layout->addLayout(groups);
    layout->addLayout(times);
    layout->addWidget(OkCancelButtons(this, [this] { accept(); }));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Has to come after all widgets are made: Refresh writes to each of them except the type list,
    // and several of the pointers have no value before.
    Refresh();
}

void ModCfgView::Refresh() {
    const CModCfgDlg::Numbers& n = state_.Shown();
    tplBtr_->setText(QString::number(n.TplBtrLen));
    tplBtw_->setText(QString::number(n.TplBtwLen));
    tplCfgBtw_->setText(QString::number(n.TplCfgBtwLen));
    heardBtr_->setText(QString::number(n.HeardBtrLen));
    heardMinBtw_->setText(QString::number(n.HeardMinBtwLen));
    heardMaxBtw_->setText(QString::number(n.HeardMaxBtwLen));
    btrTime_->setText(QString::number(n.BtrUpdTime));
    btwTime_->setText(QString::number(n.BtwUpdTime));
    // Setting the lists below would emit currentIndexChanged and send the state's own lengths back
    // to it as if the user had picked them. The blockers hold until the method returns.
    const QSignalBlocker blockBtr(mapBtr_);
    const QSignalBlocker blockBtw(mapBtw_);
    // The length serves directly as the row: a length of 10 selects row 10, the eleventh item. The
    // item order of MapLenTexts must keep to this.
    mapBtr_->setCurrentIndex(state_.MapBtrLen());
    mapBtw_->setCurrentIndex(state_.MapBtwLen());
    // Both lists are greyed together, but still show the state's lengths.
    mapBtr_->setEnabled(state_.MapEnabled());
    mapBtw_->setEnabled(state_.MapEnabled());
}
