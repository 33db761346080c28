#pragma once

#include <QObject>
#include <QPointer>

#include "HelpWindow.h"

// The three ways into the help: the guide's contents (Help Topics), the guide at the topic of the
// focused window or open dialog (F1), and What's This mode (Shift+F1 and the toolbar's button).
// While a dialog is open the main window's keys are blocked, so F1 and Shift+F1 are caught here for it.
class HelpController : public QObject {
    Q_OBJECT

  public:
    explicit HelpController(QWidget* mainWindow);
    ~HelpController() override;

    void ShowContents();
    // The topic of the focused widget, else of the active window.
    void ShowForFocus();
    static void EnterWhatsThis();

    // The window the last call showed; nullptr before the first.
    // cppcheck-suppress CastIntegerToAddressAtReturn ; returns a pointer member, which the checker takes for
    // an integer
    [[nodiscard]] HelpWindow* Window() const { return shown_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    HelpWindow& WindowFor(QWidget* modal);
    void Show(HelpWindow& window, const QString& topic);

    QWidget* mainWindow_;
    QPointer<HelpWindow> main_;   // the window over the main window, kept between uses
    QPointer<HelpWindow> shown_;  // the last window shown (one over a dialog goes with the dialog)
};
