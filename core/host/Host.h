#pragma once

#include <optional>
#include <string>

namespace velt {

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, AbortRetryIgnore };
enum class MsgIcon { None, Error, Warning, Information, Question };
enum class MsgAnswer { Ok, Cancel, Yes, No, Abort, Retry, Ignore };

// What a file chooser shows: its title, the filter ("Config Files (*.VeltAbRioAdpt)|*.VeltAbRioAdpt||")
// and the extension added when the user types a name without one.
struct FileChooser {
    std::string Title;
    std::string Filter;
    std::string DefaultExt;
    std::string InitialPath;
    // Whether a save chooser asks before it names an existing file (Save As does; exports do not).
    bool ConfirmOverwrite = false;
};

// Base of every dialog's state class. A front end finds the view for a state by its type.
class DialogState {
  public:
    virtual ~DialogState() = default;
};

// The one way the core reaches the user: message boxes and questions, the wait cursor, file choosers,
// dialogs and progress. The desktop program, veltcfg and the tests each implement it.
class Host {
  public:
    virtual ~Host() = default;

    virtual MsgAnswer Ask(const std::string& text, const std::string& caption, MsgButtons buttons,
                          MsgIcon icon) = 0;

    // A question whose Yes writes to a module or replaces a file: where a front end has a default
    // answer (the one Enter gives), it is the safe one, No (Cancel where there is one). The others ask
    // as Ask does.
    virtual MsgAnswer AskBeforeWriting(const std::string& text, const std::string& caption,
                                       MsgButtons buttons, MsgIcon icon) {
        return Ask(text, caption, buttons, icon);
    }

    // Runs a modal dialog on the given state; true when it was closed with OK.
    virtual bool RunDialog(DialogState& dialog) = 0;

    virtual std::optional<std::string> ChooseOpenFile(const FileChooser& chooser) = 0;
    virtual std::optional<std::string> ChooseSaveFile(const FileChooser& chooser) = 0;

    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}

    // A step of a long online command ("Writing configuration 3/8"); shown where the front end can.
    virtual void Progress(const std::string& /*text*/) {}

    // Whether the user may cancel the running command now. A front end that offers a Cancel button
    // disables it while false: from StartEdits until EndRioEdits has answered, so a module is never
    // left half written.
    virtual void SetCancellable(bool /*cancellable*/) {}
};

// Forbids cancelling for the life of the scope.
class NotCancellable {
  public:
    explicit NotCancellable(Host& host) : host_(host) { host_.SetCancellable(false); }
    ~NotCancellable() { host_.SetCancellable(true); }
    NotCancellable(const NotCancellable&) = delete;
    NotCancellable& operator=(const NotCancellable&) = delete;

  private:
    Host& host_;
};

// The answer a box stands for when it is closed without a button (or never shown, as after a cancel):
// OK for a message, No for Yes/No, Abort for Abort/Retry/Ignore, else Cancel.
inline MsgAnswer DismissedAnswer(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::Ok:
            return MsgAnswer::Ok;
        case MsgButtons::YesNo:
            return MsgAnswer::No;
        case MsgButtons::AbortRetryIgnore:
            return MsgAnswer::Abort;
        default:
            return MsgAnswer::Cancel;
    }
}

// Shows a message with an OK button.
inline void ShowMessage(Host& host, const std::string& text, const std::string& caption, MsgIcon icon) {
    host.Ask(text, caption, MsgButtons::Ok, icon);
}

// Asks a Yes/No question with the exclamation icon, as every destructive edit does; true only on Yes.
inline bool Confirm(Host& host, const std::string& text, const std::string& caption) {
    return host.Ask(text, caption, MsgButtons::YesNo, MsgIcon::Warning) == MsgAnswer::Yes;
}

// Shows the wait cursor for the life of the scope.
class WaitCursor {
  public:
    explicit WaitCursor(Host& host) : host_(host) { host_.BeginWaitCursor(); }
    ~WaitCursor() { host_.EndWaitCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

  private:
    Host& host_;
};

}  // namespace velt
