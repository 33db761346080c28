#pragma once

#include <string>

#include "host/Host.h"

namespace velt::test {

// Answers every template question with Ignore and keeps any other message: for reads whose subject is
// the configuration, not its templates (random Types name no template file).
class IgnoringHost : public Host {
  public:
    MsgAnswer Ask(const std::string& text, const std::string& caption, MsgButtons, MsgIcon) override {
        if (caption != "BT Module Template") {
            ++unexpected;
            messages += caption + ": " + text + "\n";
        }
        return MsgAnswer::Ignore;
    }
    bool RunDialog(DialogState&) override { return false; }
    std::optional<std::string> ChooseOpenFile(const FileChooser&) override { return std::nullopt; }
    std::optional<std::string> ChooseSaveFile(const FileChooser&) override { return std::nullopt; }

    int unexpected = 0;
    std::string messages;
};

}  // namespace velt::test
