/*
 * Shows an online command's step and turns Cancel, Escape and the close box into one cancel
 * request, without closing until Finish has run. The three ways meet in RequestCancel, which emits
 * CancelClicked at most once. While cancelling is off, the request is held in cancelWaiting_ and
 * SetCancellable sends it later.
 */
#include "online/ProgressWindow.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

ProgressWindow::ProgressWindow(const QString& command, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("progressWindow"));
    setWindowTitle(QStringLiteral("VeltAbRioCfgAdpt - ") + command);
    setModal(true);

    auto* title = new QLabel(command, this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    step_ = new QLabel(QStringLiteral("Starting"), this);
    step_->setObjectName(QStringLiteral("progressStep"));
    step_->setTextFormat(Qt::PlainText);
    // Room for 48 characters, so that the fixed-size window doesn't change its width with each
    // short step text.
    step_->setMinimumWidth(step_->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 48);
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("progressBar"));
    bar_->setRange(0, 0);  // busy until a step says how many there are
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    cancel_ = buttons->button(QDialogButtonBox::Cancel);
    cancel_->setObjectName(QStringLiteral("progressCancel"));
    connect(cancel_, &QPushButton::clicked, this, &ProgressWindow::RequestCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(step_);
    layout->addWidget(bar_);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void ProgressWindow::SetStep(const QString& text) {
    step_->setText(text);
    static const QRegularExpression counted(QStringLiteral("(\\d+)/(\\d+)$"));
    const auto match = counted.match(text);
    // A total of 0, or one too large for an int (toInt then gives 0), shows the busy bar: a range
    // of 0 to 0 is Qt's sign for it.
    if (match.hasMatch() && match.captured(2).toInt() > 0) {
        bar_->setRange(0, match.captured(2).toInt());
        bar_->setValue(match.captured(1).toInt());
    } else {
        bar_->setRange(0, 0);
    }
}

void ProgressWindow::SetCancellable(bool cancellable) {
    cancellable_ = cancellable;
    cancel_->setEnabled(cancellable && !cancelRequested_);
    // cancellable_ is already true here, so RequestCancel goes through to CancelClicked instead of
    // holding the request again.
    if (cancellable && cancelWaiting_) {
        cancelWaiting_ = false;
        RequestCancel();
    }
}

bool ProgressWindow::CancelEnabled() const {
    return cancel_->isEnabled();
}

void ProgressWindow::RequestCancel() {
    if (finished_ || cancelRequested_) return;
    if (!cancellable_) {
        cancelWaiting_ = true;
        step_->setText(QStringLiteral("Cancelling once the module has taken the configuration"));
        return;
    }
    cancelRequested_ = true;
    cancel_->setEnabled(false);
    step_->setText(QStringLiteral("Cancelling"));
    Q_EMIT CancelClicked();
}

void ProgressWindow::Finish() {
    // Set before accept, because closeEvent ignores a close as long as finished_ is false.
    finished_ = true;
    accept();
}

void ProgressWindow::reject() {
    if (finished_) {
        QDialog::reject();
        return;
    }
    RequestCancel();
}

void ProgressWindow::closeEvent(QCloseEvent* event) {
    if (finished_) {
        QDialog::closeEvent(event);
        return;
    }
    event->ignore();
    RequestCancel();
}
