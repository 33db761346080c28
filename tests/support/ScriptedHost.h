#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/Host.h"

namespace velt::test {

// A Host for tests: records every message box, answers from a script, and fails the test on a
// question or a dialog that the script did not expect (so a test that scripts none fails on any).
class ScriptedHost : public Host {
  public:
    struct Question {
        std::string Text;
        std::string Caption;
        MsgButtons Buttons;
        MsgIcon Icon;
        bool BeforeWriting = false;  // asked as a question whose Yes writes (safe default)
    };

    // Expects the next question to carry this caption, and answers it.
    void Expect(std::string caption, MsgAnswer answer) { script_.push_back({std::move(caption), answer}); }
    // Lets the next dialog run through the handler; its result is the dialog's OK or Cancel.
    void ExpectDialog(std::function<bool(DialogState&)> handler) { dialogs_.push_back(std::move(handler)); }
    void SetSavePath(std::optional<std::string> path) { savePath_ = std::move(path); }
    void SetOpenPath(std::optional<std::string> path) { openPath_ = std::move(path); }

    MsgAnswer Ask(const std::string& text, const std::string& caption, MsgButtons buttons,
                  MsgIcon icon) override {
        asked.push_back({text, caption, buttons, icon});
        if (script_.empty()) {
            ADD_FAILURE() << "unexpected message box '" << caption << "': " << text;
            return buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
        }
        auto [expectedCaption, answer] = script_.front();
        script_.pop_front();
        EXPECT_EQ(expectedCaption, caption) << "text: " << text;
        return answer;
    }

    MsgAnswer AskBeforeWriting(const std::string& text, const std::string& caption, MsgButtons buttons,
                               MsgIcon icon) override {
        const MsgAnswer answer = Ask(text, caption, buttons, icon);
        asked.back().BeforeWriting = true;
        return answer;
    }

    bool RunDialog(DialogState& dialog) override {
        if (dialogs_.empty()) {
            ADD_FAILURE() << "unexpected dialog";
            return false;
        }
        auto handler = std::move(dialogs_.front());
        dialogs_.pop_front();
        return handler(dialog);
    }

    std::optional<std::string> ChooseOpenFile(const FileChooser& chooser) override {
        choosers.push_back(chooser);
        return openPath_;
    }
    std::optional<std::string> ChooseSaveFile(const FileChooser& chooser) override {
        choosers.push_back(chooser);
        return savePath_;
    }

    void BeginWaitCursor() override {
        ++waitDepth;
        maxWaitDepth = std::max(maxWaitDepth, waitDepth);
    }
    void EndWaitCursor() override { --waitDepth; }
    void Progress(const std::string& text) override { progress.push_back(text); }

    // True when every scripted answer and dialog was used.
    [[nodiscard]] bool Done() const { return script_.empty() && dialogs_.empty(); }

    std::vector<Question> asked;
    std::vector<FileChooser> choosers;
    std::vector<std::string> progress;
    int waitDepth = 0;
    int maxWaitDepth = 0;

  private:
    std::deque<std::pair<std::string, MsgAnswer>> script_;
    std::deque<std::function<bool(DialogState&)>> dialogs_;
    std::optional<std::string> savePath_;
    std::optional<std::string> openPath_;
};

}  // namespace velt::test
