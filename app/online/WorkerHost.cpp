#include "online/WorkerHost.h"

#include <QMetaObject>

#include "QtText.h"

using namespace velt;

namespace {

// Runs f on the thread of context and waits for it.
template <typename F>
void OnUiThread(QObject* context, F&& f) {
    QMetaObject::invokeMethod(context, std::forward<F>(f), Qt::BlockingQueuedConnection);
}

}  // namespace

MsgAnswer WorkerHost::Ask(const std::string& text, const std::string& caption, MsgButtons buttons,
                          MsgIcon icon) {
    if (cancel_.IsRaised() || !progress_) return DismissedAnswer(buttons);
    MsgAnswer answer = DismissedAnswer(buttons);
    OnUiThread(progress_, [&] { answer = ui_.Ask(text, caption, buttons, icon); });
    return answer;
}

bool WorkerHost::RunDialog(DialogState& dialog) {
    if (cancel_.IsRaised() || !progress_) return false;
    bool ok = false;
    OnUiThread(progress_, [&] { ok = ui_.RunDialog(dialog); });
    return ok;
}

std::optional<std::string> WorkerHost::ChooseOpenFile(const FileChooser& chooser) {
    if (cancel_.IsRaised() || !progress_) return std::nullopt;
    std::optional<std::string> path;
    OnUiThread(progress_, [&] { path = ui_.ChooseOpenFile(chooser); });
    return path;
}

std::optional<std::string> WorkerHost::ChooseSaveFile(const FileChooser& chooser) {
    if (cancel_.IsRaised() || !progress_) return std::nullopt;
    std::optional<std::string> path;
    OnUiThread(progress_, [&] { path = ui_.ChooseSaveFile(chooser); });
    return path;
}

void WorkerHost::Progress(const std::string& text) {
    ProgressWindow* window = progress_.data();
    if (window == nullptr) return;
    const QString shown = ShownText(text);
    // Queued with the window as context: a window gone by then receives nothing.
    QMetaObject::invokeMethod(window, [window, shown] {
        if (!window->CancelRequested()) window->SetStep(shown);
    });
}

void WorkerHost::SetCancellable(bool cancellable) {
    if (!progress_) return;
    // Waits, so that a cancel clicked after this call can no longer reach the write it guards.
    OnUiThread(progress_, [this, cancellable] { progress_->SetCancellable(cancellable); });
}
