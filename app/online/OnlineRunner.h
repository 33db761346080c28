#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "commands/DocumentLink.h"
#include "host/Host.h"
#include "model/RioModel.h"
#include "module/ModuleLink.h"
#include "module/OnlineContext.h"
#include "online/ProgressWindow.h"
#include "platform/CancelSignal.h"
#include "settings/StartupSettings.h"
#include "templates/BtModTpl.h"

// Runs an online command on a worker thread while the window stays responsive and shows its progress.
// The command works on copies of the model, the settings and the template record; the window's own
// are replaced by the results on the user-interface thread when the command is over, so nothing the
// window shows is touched while the command runs, and a cancelled command changes nothing. A cancel
// ends the link's wait at once and closes the connection.
class OnlineRunner : public QObject {
    Q_OBJECT

  public:
    using Command = std::function<void(velt::OnlineContext&)>;

    OnlineRunner(QWidget* window, velt::Host& ui, velt::RioModel& model, velt::StartupSettings& settings,
                 velt::ModuleLink& link, velt::BtModTpl& curTpl, velt::DocumentLink& doc);
    ~OnlineRunner() override;

    // Runs the command and returns when it is over (the progress window is modal meanwhile). False
    // when it was cancelled.
    bool Run(const QString& name, const Command& command);

    [[nodiscard]] bool Busy() const { return busy_; }
    // Asks the running command to stop; a cancel during the module's write phase waits for its end.
    void RequestCancel();
    // cppcheck-suppress CastIntegerToAddressAtReturn ; returns a pointer member, which the checker takes for
    // an integer
    [[nodiscard]] ProgressWindow* Window() const { return window_; }

  Q_SIGNALS:
    void Finished();

  private:
    QWidget* parent_;
    velt::Host& ui_;
    velt::RioModel& model_;
    velt::StartupSettings& settings_;
    velt::ModuleLink& link_;
    velt::BtModTpl& curTpl_;
    velt::DocumentLink& doc_;
    velt::CancelSignal cancel_;
    QPointer<ProgressWindow> window_;
    bool busy_ = false;
};
