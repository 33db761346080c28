/*
 * Edits an IPv4 address as four short entries. Unlike a bound entry, these do not write to the
 * state while the user types: OK first copies all four into the state and then lets the state
 * decide whether the dialog may close. Cancel therefore leaves the octets as they were after the
 * last OK, or as they were on opening.
 */
#include "dialogs/VeltIpView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "dialogs/ViewParts.h"

VeltIpView::VeltIpView(velt::CVeltIP& state, QWidget* parent, velt::Host& host)
    : QDialog(parent), state_(state), host_(host) {
    setObjectName(QStringLiteral("veltIpDialog"));
    setWindowTitle(QString::fromLatin1(velt::CVeltIP::kCaption));

    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    for (size_t i = 0; i < octets_.size(); ++i) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("octet%1").arg(i));
        edit->setMaxLength(3);
        // 0-255 or blank: a digit that would take the octet above 255 cannot be typed.
        static const QRegularExpression kOctet(
            QStringLiteral("(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])?"));
        // After "25" a "6" is refused, as "256" is neither a match nor the start of one. "01" is
        // refused too, so there are no leading zeros.
        edit->setValidator(new QRegularExpressionValidator(kOctet, edit));
        edit->setAlignment(Qt::AlignCenter);
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 10);
        // An octet without a value leaves its entry blank rather than showing 0.
        if (state.Octets[i]) edit->setText(QString::number(*state.Octets[i]));
        if (i > 0) row->addWidget(new QLabel(QStringLiteral("."), this));
        row->addWidget(edit);
        octets_[i] = edit;
    }
    auto* line = new QHBoxLayout;
    line->addWidget(ControlLabel(velt::CVeltIP::kLabel, octets_[0], this));
    line->addLayout(row);
    line->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(line);
    layout->addWidget(OkCancelButtons(this, [this] {
        // Must run before OnOk, which would otherwise judge the old octets. They stay in the state
        // even if OnOk refuses.
        TakeOctets();
        if (state_.OnOk(host_)) accept();
    }));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void VeltIpView::TakeOctets() {
    for (size_t i = 0; i < octets_.size(); ++i) {
        bool ok = false;
        const int value = octets_[i]->text().toInt(&ok);
        // A blank entry makes toInt fail, so it becomes nullopt and not 0. The range test keeps
        // the cast to uint8_t from wrapping: 256 would turn into 0.
        state_.Octets[i] = ok && value >= 0 && value <= 255
                               ? std::optional<uint8_t>(static_cast<uint8_t>(value))
                               : std::nullopt;
    }
}
