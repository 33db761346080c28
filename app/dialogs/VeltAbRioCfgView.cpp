/*
 * Edits the settings of the module as a whole. The name, the baud rate and both check boxes write
 * to the state as soon as the user changes them; OK then asks the state to judge the result and
 * closes only if it agrees. On a refusal the user is put back into the name entry. State and host
 * are held by reference and must outlive the dialog.
 */
#include "dialogs/VeltAbRioCfgView.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QVBoxLayout>

#include "dialogs/ViewParts.h"

using velt::CVeltAbRioCfgDlg;

namespace {

// A check box with its text left of the box.
QCheckBox* LeftTextCheck(const char* text, bool& flag, const char* objectName, QWidget* parent) {
    auto* box = new QCheckBox(QString::fromLatin1(text), parent);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setLayoutDirection(Qt::RightToLeft);
    box->setChecked(flag);
    // Connected after the initial setChecked, so only later toggles write to the flag.
    QObject::connect(box, &QCheckBox::toggled, box, [&flag](bool on) { flag = on; });
    return box;
}

}  // namespace

VeltAbRioCfgView::VeltAbRioCfgView(CVeltAbRioCfgDlg& state, QWidget* parent, velt::Host& host)
    : QDialog(parent), state_(state), host_(host) {
    setObjectName(QStringLiteral("modulePropertiesDialog"));
    setWindowTitle(QString::fromLatin1(CVeltAbRioCfgDlg::kCaption));

    name_ = BoundEntry(state.Name, "veltName", this);
    name_->setMinimumWidth(name_->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 20);
    const auto baud = state.Baud();
    auto* baudList =
        FixedList(CVeltAbRioCfgDlg::BaudTexts(), baud ? static_cast<int>(*baud) : -1, "baud", this);
    // Connected after the initial selection, so opening the dialog does not change the baud rate.
    connect(baudList, &QComboBox::currentIndexChanged, this, [&state](int i) { state.SelectBaud(i); });

    auto* form = new QFormLayout;
    form->addRow(ControlLabel("VELT Name :", name_, this), name_);
    form->addRow(ControlLabel("Baud Rate :", baudList, this), baudList);
    // Absolute: the boxes' own right-to-left direction must not mirror where they sit.
    const Qt::Alignment leftEdge = Qt::AlignLeft | Qt::AlignAbsolute;
    auto* left = new QVBoxLayout;
    left->addWidget(LeftTextCheck("Clear Active Inputs if CLX is in PROG", state.ClrActInpOnClxPrg,
                                  "clearActiveInputs", this),
                    0, leftEdge);
    left->addWidget(LeftTextCheck("VELT2 :", state.Velt2, "velt2", this), 0, leftEdge);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(left);
    layout->addWidget(OkCancelButtons(this, [this] {
        if (state_.OnOk(host_)) {
            accept();
            return;
        }
        // Selecting the whole name lets the next keystroke replace it.
        name_->setFocus();
        name_->selectAll();
    }));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
