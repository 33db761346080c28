#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>

#include "host/Host.h"

namespace velt::cli {

// The non-interactive Host of veltcfg. Message boxes become "CAPTION: TEXT" lines on stderr;
// questions get the answer the running command set for their caption, else a safe default
// (No, Cancel); the template question is answered Ignore, or Abort when templates are strict.
class CliHost : public Host {
  public:
    CliHost(std::ostream& err, bool strictTemplates, bool progressToErr);

    MsgAnswer Ask(const std::string& text, const std::string& caption, MsgButtons buttons,
                  MsgIcon icon) override;
    bool RunDialog(DialogState& dialog) override;
    std::optional<std::string> ChooseOpenFile(const FileChooser& chooser) override;
    std::optional<std::string> ChooseSaveFile(const FileChooser& chooser) override;
    void Progress(const std::string& text) override;

    // The answer to give to the question with this caption.
    void SetAnswer(const std::string& caption, MsgAnswer answer) { answers_[caption] = answer; }
    // What a dialog gets before it is closed with OK; without a handler every dialog is cancelled.
    void SetDialogHandler(std::function<bool(DialogState&)> handler) { dialogHandler_ = std::move(handler); }
    // The path a save chooser returns; without one it is cancelled.
    void SetSavePath(std::string path) { savePath_ = std::move(path); }
    void SetOpenPath(std::string path) { openPath_ = std::move(path); }

    // How many messages with an OK button were shown so far: a command that showed one while it ran
    // stopped with an error message.
    [[nodiscard]] int MessagesShown() const { return messagesShown_; }

    // Prints one message the way every message of veltcfg is printed.
    void PrintMessage(const std::string& caption, const std::string& text, const char* prefix = "");

  private:
    std::ostream& err_;
    bool strictTemplates_;
    bool progressToErr_;
    int messagesShown_ = 0;
    std::map<std::string, MsgAnswer> answers_;
    std::function<bool(DialogState&)> dialogHandler_;
    std::optional<std::string> savePath_;
    std::optional<std::string> openPath_;
};

}  // namespace velt::cli
