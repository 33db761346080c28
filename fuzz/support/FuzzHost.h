#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/Host.h"

namespace velt::fuzz {

// The user of a fuzzed command: answers every Abort/Retry/Ignore question from the bits of answers
// (set: Abort, clear: Ignore; Ignore once they are used up) and counts what it is shown.
class FuzzHost : public Host {
  public:
    explicit FuzzHost(uint8_t answers = 0) : answers_(answers) {}

    MsgAnswer Ask(const std::string& text, const std::string& caption, MsgButtons buttons, MsgIcon) override {
        ++asked;
        if (text.empty()) __builtin_trap();  // every failure must say what went wrong
        lastCaption = caption;
        if (buttons != MsgButtons::AbortRetryIgnore) return MsgAnswer::Ok;
        const bool abort = questions_ < 8 && (answers_ >> questions_ & 1u) != 0;
        ++questions_;
        if (abort) aborted = true;
        return abort ? MsgAnswer::Abort : MsgAnswer::Ignore;
    }
    bool RunDialog(DialogState&) override { return false; }
    std::optional<std::string> ChooseOpenFile(const FileChooser&) override { return std::nullopt; }
    std::optional<std::string> ChooseSaveFile(const FileChooser&) override { return std::nullopt; }

    int asked = 0;
    bool aborted = false;
    std::string lastCaption;

  private:
    uint8_t answers_;
    unsigned questions_ = 0;
};

}  // namespace velt::fuzz
