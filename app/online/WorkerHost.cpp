/*
 * Passes what a command on the worker thread asks of its Host to the user-interface thread through
 * UiThreadCalls. Questions, dialogs and choosers block the worker until answered, while progress
 * is only posted.
 */
#include "online/WorkerHost.h"

#include "QtText.h"

using namespace velt;

MsgAnswer WorkerHost::Ask(const std::string& text, const std::string& caption, MsgButtons buttons,
                          MsgIcon icon) {
    if (cancel_.IsRaised() || !progress_) return DismissedAnswer(buttons);
    // Preset, because Run returns without running the call once the calls are closed. Capturing
    // locals by reference is sound only because Run waits; Post would need copies.
    MsgAnswer answer = DismissedAnswer(buttons);
    calls_.Run([&] { answer = ui_.Ask(text, caption, buttons, icon); });
    return answer;
}

bool WorkerHost::RunDialog(DialogState& dialog) {
    if (cancel_.IsRaised() || !progress_) return false;
    bool ok = false;
    calls_.Run([&] { ok = ui_.RunDialog(dialog); });
    return ok;
}

std::optional<std::string> WorkerHost::ChooseOpenFile(const FileChooser& chooser) {
    if (cancel_.IsRaised() || !progress_) return std::nullopt;
    std::optional<std::string> path;
    calls_.Run([&] { path = ui_.ChooseOpenFile(chooser); });
    return path;
}

std::optional<std::string> WorkerHost::ChooseSaveFile(const FileChooser& chooser) {
    if (cancel_.IsRaised() || !progress_) return std::nullopt;
    std::optional<std::string> path;
    calls_.Run([&] { path = ui_.ChooseSaveFile(chooser); });
    return path;
}

void WorkerHost::Progress(const std::string& text) {
    if (!progress_) return;
    // Not waited for; a window gone by then shows nothing.
    calls_.Post([window = progress_, shown = ShownText(text)] {
        // Tested on the thread that owns the window. After a cancel a late step is dropped, so
        // that it doesn't overwrite the window's "Cancelling".
        if (ProgressWindow* shownIn = window.data(); shownIn && !shownIn->CancelRequested())
            shownIn->SetStep(shown);
    });
}

void WorkerHost::SetCancellable(bool cancellable) {
    if (!progress_) return;
    // Waits, so that a cancel clicked after this call can no longer reach the write it guards.
    calls_.Run([this, cancellable] {
        if (ProgressWindow* window = progress_.data()) window->SetCancellable(cancellable);
    });
}
