#include "CliHost.h"

#include <ostream>

#include "platform/VisibleText.h"

namespace velt::cli {
namespace {

// A message box text may end in CR LF and may hold line breaks; each line is printed under the caption.
// What a line quotes from a file or the module is shown with its control characters escaped.
std::string StripTrailingLineEnd(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

}  // namespace

CliHost::CliHost(std::ostream& err, bool strictTemplates, bool progressToErr)
    : err_(err), strictTemplates_(strictTemplates), progressToErr_(progressToErr) {}

void CliHost::PrintMessage(const std::string& caption, const std::string& text, const char* prefix) {
    const std::string body = StripTrailingLineEnd(text);
    size_t start = 0;
    for (;;) {
        size_t end = body.find('\n', start);
        std::string line = body.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        err_ << prefix << VisibleText(caption) << ": " << VisibleText(line) << '\n';
        if (end == std::string::npos) break;
        start = end + 1;
    }
    err_.flush();
}

MsgAnswer CliHost::Ask(const std::string& text, const std::string& caption, MsgButtons buttons,
                       MsgIcon /*icon*/) {
    if (buttons == MsgButtons::Ok) {
        ++messagesShown_;
        PrintMessage(caption, text);
        return MsgAnswer::Ok;
    }
    if (buttons == MsgButtons::AbortRetryIgnore) {
        if (strictTemplates_) {
            PrintMessage(caption, text);
            return MsgAnswer::Abort;
        }
        PrintMessage(caption, text, "warning: ");
        return MsgAnswer::Ignore;
    }
    if (auto it = answers_.find(caption); it != answers_.end()) return it->second;
    // A question this command did not expect: show it, then take the answer that changes nothing.
    PrintMessage(caption, text);
    return DismissedAnswer(buttons);
}

bool CliHost::RunDialog(DialogState& dialog) {
    return dialogHandler_ ? dialogHandler_(dialog) : false;
}

std::optional<std::string> CliHost::ChooseOpenFile(const FileChooser& /*chooser*/) {
    return openPath_;
}
std::optional<std::string> CliHost::ChooseSaveFile(const FileChooser& /*chooser*/) {
    return savePath_;
}

void CliHost::Progress(const std::string& text) {
    if (!progressToErr_) return;
    err_ << VisibleText(text) << '\n';
    err_.flush();
}

}  // namespace velt::cli
