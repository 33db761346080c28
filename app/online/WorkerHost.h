#pragma once

#include <QPointer>

#include "host/Host.h"
#include "online/ProgressWindow.h"
#include "online/UiThreadCalls.h"
#include "platform/CancelSignal.h"

// The Host of a command running on a worker thread. Every question, message, dialog and file chooser
// is shown by the user-interface thread's Host while the worker waits for the answer, in the order
// the command asks; steps and the cancel state go to the progress window. After a cancel nothing
// more is shown: each question gets the answer of a dismissed box.
class WorkerHost : public velt::Host {
  public:
    WorkerHost(velt::Host& ui, ProgressWindow& progress, const velt::CancelSignal& cancel,
               UiThreadCalls& calls)
        : ui_(ui), progress_(&progress), cancel_(cancel), calls_(calls) {}

    velt::MsgAnswer Ask(const std::string& text, const std::string& caption, velt::MsgButtons buttons,
                        velt::MsgIcon icon) override;
    bool RunDialog(velt::DialogState& dialog) override;
    std::optional<std::string> ChooseOpenFile(const velt::FileChooser& chooser) override;
    std::optional<std::string> ChooseSaveFile(const velt::FileChooser& chooser) override;
    void Progress(const std::string& text) override;
    void SetCancellable(bool cancellable) override;

  private:
    velt::Host& ui_;
    QPointer<ProgressWindow> progress_;
    const velt::CancelSignal& cancel_;
    UiThreadCalls& calls_;
};
