#include "LockKeyPanes.h"

#include <QApplication>
#include <QEvent>
#include <QStatusBar>
#include <QTimer>

LockKeyPanes::LockKeyPanes(QStatusBar& bar) : QObject(&bar) {
    static constexpr const char* kKeys[] = {"CAP", "NUM", "SCRL"};
    for (size_t i = 0; i < panes_.size(); ++i) {
        auto* pane = new QLabel(QString::fromLatin1(kKeys[i]), &bar);
        pane->setObjectName(QStringLiteral("pane") + QString::fromLatin1(kKeys[i]));
        pane->setAlignment(Qt::AlignCenter);
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 10);
        pane->setEnabled(false);
        bar.addPermanentWidget(pane);
        panes_[i] = pane;
    }
    known_ = KeyboardLockState().has_value();
    if (!known_) return;  // nothing will ever change: the panes stay greyed
    // A lock can change while another program has the keyboard: look again now and then, and after
    // each key this program sees.
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &LockKeyPanes::Refresh);
    timer->start(500);
    qApp->installEventFilter(this);
    Refresh();
}

void LockKeyPanes::Refresh() {
    const std::optional<unsigned> state = KeyboardLockState();
    for (size_t i = 0; i < panes_.size(); ++i) panes_[i]->setEnabled(state && (*state & (1u << i)));
}

bool LockKeyPanes::eventFilter(QObject* /*watched*/, QEvent* event) {
    if (event->type() == QEvent::KeyRelease) QTimer::singleShot(0, this, &LockKeyPanes::Refresh);
    return false;
}
