#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// The modal window of a running online command: the command, its current step, a bar where the
// number of steps is known, and Cancel where cancelling is safe.
class ProgressWindow : public QDialog {
    Q_OBJECT

  public:
    ProgressWindow(const QString& command, QWidget* parent);

    // A step text of the core; "Writing configuration 3/8" also moves the bar.
    void SetStep(const QString& text);
    void SetCancellable(bool cancellable);
    // The Cancel button, also from outside (closing the main window). While cancelling is not safe
    // the request waits and goes out as soon as it is.
    void RequestCancel();
    [[nodiscard]] bool CancelRequested() const { return cancelRequested_; }
    [[nodiscard]] bool CancelEnabled() const;
    // Ends the window: the command is over.
    void Finish();

  Q_SIGNALS:
    void CancelClicked();

  protected:
    void reject() override;  // Escape and closing the window ask to cancel, never simply close
    void closeEvent(QCloseEvent* event) override;

  private:
    QLabel* step_;
    QProgressBar* bar_;
    QPushButton* cancel_;
    bool cancellable_ = true;
    bool cancelRequested_ = false;
    bool cancelWaiting_ = false;
    bool finished_ = false;
};
