/*
 * Rebuilds the model from configuration text and stops at the first error. ReadConfig demands the
 * header line, hands each line that is not blank to ParseConfigLine, and has the templates checked
 * once the whole file is in. Failures leave through Fail, which empties the model again, so a
 * half-read file never stays loaded.
 */
#include "files/ConfigReader.h"

#include "files/ConfigWriter.h"
#include "files/LineReader.h"
#include "files/TextScan.h"
#include "platform/Format.h"
#include "templates/TemplateStore.h"

namespace velt {
namespace {

constexpr const char* kCaption = "Parse RIO Config File";

bool EqualsNoCase(const char* line, const char* word) {
    // The prefix match must come first: it proves that line is at least as long as word, so the
    // index lands inside the line or on its terminator.
    return StartsWithNoCase(line, word) && line[std::char_traits<char>::length(word)] == '\0';
}

// The wait cursor of the read; it is ended before any message box.
class ReadCursor {
  public:
    explicit ReadCursor(Host& host) : host_(host) { host_.BeginWaitCursor(); }
    ~ReadCursor() { End(); }
    ReadCursor(const ReadCursor&) = delete;
    ReadCursor& operator=(const ReadCursor&) = delete;
    void End() {
        // End may run several times, from an error path, from Fail and from the destructor; the
        // flag keeps it to one EndWaitCursor for the one BeginWaitCursor.
        if (shown_) host_.EndWaitCursor();
        shown_ = false;
    }

  private:
    Host& host_;
    bool shown_ = true;
};

bool Fail(RioModel& model, ReadCursor& cursor) {
    model.ResetConfig();
    model.Listener().RebuildTree();
    cursor.End();
    return false;
}

}  // namespace

bool ReadConfig(std::istream& in, RioModel& model, Host& host, const std::string& templatesDir,
                BtModTpl& curTpl) {
    model.ResetConfig();
    ReadCursor cursor(host);

    std::streambuf* buf = in.rdbuf();
    if (buf == nullptr) return Fail(model, cursor);
    LineReader lines(*buf, true);
    lines.Next();  // a stream without any line counts as an empty first line
    if (!EqualsNoCase(lines.Line(), kConfigHeader)) {
        const bool scanner = EqualsNoCase(lines.Line(), "VELT-AB-RIO-Scanner");
        cursor.End();
        ShowMessage(
            host,
            scanner
                ? Format("Error: File is a 'VELT-AB-RIO-Scanner' configuration file - Line %u\r\n", 1u)
                : Format("Error: File is not a 'VELT-AB-RIO-Adapter' configuration file - Line %u\r\n", 1u),
            kCaption, MsgIcon::None);
        return Fail(model, cursor);
    }

    // Counted in 32 bits: a file of more than 65535 lines must still name the right line.
    uint32_t lineNo = 1;
    while (lines.Next()) {
        ++lineNo;
        char* cur = lines.Line();
        SkipBlanks(cur);
        if (*cur == '\0') continue;
        if (auto message = ParseConfigLine(cur, model)) {
            cursor.End();
            ShowMessage(host, Format("Error: %s - Line %u\r\n", message->c_str(), lineNo), kCaption,
                        MsgIcon::None);
            return Fail(model, cursor);
        }
    }

    if (CheckAllTemplates(model, host, templatesDir, curTpl) == MsgAnswer::Abort) return Fail(model, cursor);
    model.Listener().RebuildTree();
    cursor.End();
    return true;
}

}  // namespace velt
