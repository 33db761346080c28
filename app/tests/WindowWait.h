#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <string>

namespace velt::apptest {

// The window system activates a window and moves the focus in events of its own, some time after the
// call that asks for them: later still on a loaded machine, and under Wine. A key sent before they have
// come is taken by the window and widget that had them before; the waits here come first.

// A bound for a loaded machine only: each wait ends as soon as what it waits for has come.
inline constexpr int kWindowWaitMs = 20000;

inline std::string NameOf(const QWidget* w) {
    if (!w) return "none";
    std::string name = w->metaObject()->className();
    if (!w->objectName().isEmpty()) name += " '" + w->objectName().toStdString() + "'";
    return name;
}

// Waits until the widget's window is the application's active window. qWaitForWindowActive alone is not
// enough for a dialog: QWindow::isActive() holds for it while its parent window is the active one, but
// keys and shortcuts go by QApplication's active window.
[[nodiscard]] inline ::testing::AssertionResult WaitForActiveWindow(QWidget* widget) {
    QWidget* window = widget->window();
    if (QTest::qWaitForWindowActive(window, kWindowWaitMs) &&
        QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, kWindowWaitMs))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << NameOf(window)
           << " did not become the active window; active: " << NameOf(QApplication::activeWindow());
}

// Activates the widget's window and gives the widget the focus, as the user's click does, and waits until
// both have come: a key sent to the widget then goes where the user's key would.
[[nodiscard]] inline ::testing::AssertionResult FocusForKeys(QWidget* widget) {
    widget->window()->activateWindow();
    if (::testing::AssertionResult active = WaitForActiveWindow(widget); !active) return active;
    widget->setFocus();
    if (QTest::qWaitFor([widget] { return QApplication::focusWidget() == widget; }, kWindowWaitMs))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << NameOf(widget) << " did not get the focus; it is on " << NameOf(QApplication::focusWidget());
}

}  // namespace velt::apptest
