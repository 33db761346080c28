/*
 * Opens the guide at a topic and starts What's This mode. Each way into the guide gets its window
 * from WindowFor and hands it to Show, which fills it, brings it to the front and remembers it in
 * shown_. The event filter on the application acts on F1 and Shift+F1 only while a modal dialog is
 * open, and lets other events pass.
 */
#include "HelpController.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWhatsThis>

#include "HelpTopics.h"

HelpController::HelpController(QWidget* mainWindow) : QObject(mainWindow), mainWindow_(mainWindow) {
    qApp->installEventFilter(this);
}

HelpController::~HelpController() {
    qApp->removeEventFilter(this);
    // main_ has no parent widget to delete it. If it is already gone the QPointer is null and the
    // delete does nothing.
    delete main_;
}

HelpWindow& HelpController::WindowFor(QWidget* modal) {
    if (modal) {
        // A window of its own would be blocked by the dialog: this one is the dialog's child and closes
        // with it.
        auto* window = new HelpWindow(modal);
        // Closing deletes the window at once; shown_ is a QPointer and then turns null by itself.
        window->setAttribute(Qt::WA_DeleteOnClose);
        return *window;
    }
    if (!main_) main_ = new HelpWindow();
    return *main_;
}

void HelpController::Show(HelpWindow& window, const QString& topic) {
    window.ShowTopic(topic);
    window.show();
    window.raise();
    window.activateWindow();
    shown_ = &window;
}

void HelpController::ShowContents() {
    HelpWindow& window = WindowFor(QApplication::activeModalWidget());
    Show(window, QString::fromLatin1(help::kStartTopic));
}

void HelpController::ShowForFocus() {
    QWidget* focus = QApplication::focusWidget();
    if (!focus) focus = QApplication::activeModalWidget();
    if (!focus) focus = QApplication::activeWindow();
    if (!focus) focus = mainWindow_;
    Show(WindowFor(QApplication::activeModalWidget()), help::TopicFor(focus));
}

void HelpController::EnterWhatsThis() {
    if (!QWhatsThis::inWhatsThisMode()) QWhatsThis::enterWhatsThisMode();
}

bool HelpController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !QApplication::activeModalWidget()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // The filter sees the events of every object, QWindow included; only a press delivered to a
    // widget counts.
    if (key->key() != Qt::Key_F1 || !watched->isWidgetType()) return false;
    if (key->modifiers() == Qt::ShiftModifier)
        EnterWhatsThis();
    else if (key->modifiers() == Qt::NoModifier)
        ShowForFocus();
    else
        return false;
    // Returning true ends the delivery, so neither the widget nor its parents see the press.
    return true;
}
