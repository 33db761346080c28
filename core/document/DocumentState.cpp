/*
 * Ties the model to a file: it opens, creates and saves configurations and keeps the path, the
 * modified flag and the window title in step. Open and SaveTo do the file work behind the public
 * commands, and both end in SetPathName, which composes the title from the current flag. The flag
 * must therefore be set before the title is composed. The file's text is remembered at open and
 * save, so OnSave can notice a change made elsewhere.
 */
#include "document/DocumentState.h"

#include <istream>

#include "files/ConfigReader.h"
#include "files/ConfigWriter.h"
#include "files/WholeFile.h"
#include "platform/PathNames.h"
#include "platform/RegularFile.h"
#include "settings/ProgramTitle.h"

namespace velt {
namespace {

constexpr const char* kOpenFailed = "Failed to open document.";
constexpr const char* kSaveFailed = "Failed to save document.";
constexpr const char* kBadFormat = "Unexpected file format.";
constexpr const char* kChangedOnDisk =
    "\nwas changed by another program or person since it was opened or saved here.\n\n"
    "Yes: overwrite it with this configuration.\nNo: save this configuration under another name.\n"
    "Cancel: do not save.";

// The message, and the system's reason when it gave one.
std::string FileMessage(const std::string& path, const std::string& reason, const char* fallback) {
    if (reason.empty()) return fallback;
    return std::string(fallback) + "\n" + path + ": " + reason;
}

}  // namespace

std::string DisplayNameOf(const std::string& path) {
    return FileNamePartOf(path);
}

DocumentState::DocumentState(Host& host, RioModel& model, StartupSettings& settings, BtModTpl& curTpl,
                             RecentFileList& recent)
    : host_(host), model_(model), settings_(settings), curTpl_(curTpl), recent_(recent) {
    SetTitle(kUntitled);
}

std::string DocumentState::WindowCaption() const {
    return std::string(kProgramTitle) + " - " + title_;
}

void DocumentState::MarkModified() {
    // Only the step from unmodified to modified touches the title and notifies, so repeated calls
    // cost nothing.
    if (!modified_) {
        modified_ = true;
        if (title_.empty() || title_.back() != '*') title_ += " *";
        TitleChanged();
    }
}

void DocumentState::SetModified(bool modified) {
    if (modified) {
        MarkModified();
    } else if (modified_) {
        // Cleared before the refresh, because SetTitle adds the mark while the flag is set.
        modified_ = false;
        RefreshTitle();  // the title composed again, without the mark
    }
}

void DocumentState::SetTitle(const std::string& title) {
    // Module "Rio1" with file "line1" gives "Rio1 - line1", and "Rio1 - line1 *" once modified.
    title_ = settings_.ConnectedModuleName + " - " + (title.empty() ? std::string(kUntitled) : title);
    if (modified_) title_ += " *";
    TitleChanged();
}

void DocumentState::RefreshTitle() {
    SetTitle(pathName_.empty() ? std::string(kUntitled) : DisplayNameOf(pathName_));
}

std::string DocumentState::SaveName() const {
    return pathName_.empty() ? title_ : DisplayNameOf(pathName_);
}

void DocumentState::SetUntitled() {
    pathName_.clear();
    // Without a file there is nothing to compare, so ChangedOnDisk answers false.
    diskText_.reset();
    modified_ = false;
    SetTitle(kUntitled);
}

bool DocumentState::CanClose() {
    return OfferToSave(host_, *this);
}

bool DocumentState::OnNew() {
    if (!NewConfiguration(host_, model_, *this)) return false;
    if (OnReplaced) OnReplaced();
    return true;
}

bool DocumentState::OnOpen() {
    const auto path = host_.ChooseOpenFile({"Open", kFilter, kDefaultExt, pathName_, false});
    if (!path) return false;
    return OpenFile(*path);
}

bool DocumentState::OpenFile(const std::string& path) {
    return Open(path, false);
}

bool DocumentState::OpenCopy(const std::string& path) {
    return Open(path, true);
}

bool DocumentState::Open(const std::string& path, bool copy) {
    // Asked before anything is touched: if the user backs out, the file isn't opened and the
    // document stays.
    if (!OfferToSave(host_, *this)) return false;

    RegularFileReader reader;
    bool created = false;
    if (!reader.Open(path)) {
        // An existing name that cannot be read (a folder, a device, a file without read permission)
        // is never emptied or opened for writing: only a free name is created.
        std::string reason = reader.FailureText();
        // Opening a copy never creates a file; otherwise a free name becomes a new empty file,
        // which must then open like an existing one.
        if (!copy && reader.NameWasFree() && CreateEmptyRegularFile(path)) {
            created = true;
            if (!reader.Open(path)) reason = reader.FailureText();
        }
        if (!reader.IsOpen()) {
            // Nothing has changed yet: the document stays as it was.
            ShowMessage(host_, FileMessage(path, reason, kOpenFailed), kProgramTitle, MsgIcon::Warning);
            return false;
        }
    }

    // From here the old configuration is gone, so a later failure ends in an empty untitled
    // document, not in the previous one.
    model_.ResetConfig();
    model_.Listener().RebuildTree();
    std::istream in(&reader);
    bool ok = true;
    // An empty file, such as one just created, skips the parser and opens as the reset
    // configuration.
    if (in.peek() != std::char_traits<char>::eof())
        ok = ReadConfig(in, model_, host_, settings_.TemplatesDir, curTpl_);
    // A read error can look like the end of the file to the parser, so a successful parse counts
    // only if the reader didn't fail.
    if (ok && reader.Failed()) {
        ShowMessage(host_, FileMessage(path, reader.FailureText(), kOpenFailed), kProgramTitle,
                    MsgIcon::Warning);
        ok = false;
    } else if (!ok) {
        ShowMessage(host_, kBadFormat, kProgramTitle, MsgIcon::Warning);
    }
    // Drops the old document's flag and any mark set through the listener during loading; the
    // title follows in SetUntitled or SetPathName.
    modified_ = false;
    if (!ok) {
        model_.ResetConfig();
        model_.Listener().RebuildTree();
        SetUntitled();
        if (OnReplaced) OnReplaced();
        return false;
    }
    if (copy) {
        // No name: the file it came from is never written, and Save asks for one.
        SetUntitled();
        // Comes after SetUntitled, which clears the flag; the copy then counts as unsaved work.
        MarkModified();
    } else {
        SetPathName(path);
        std::string text;
        if (!ReadWholeFile(path, text)) diskText_ = std::move(text);
        // The new file on disk is still empty, so the document counts as unsaved.
        if (created) MarkModified();
    }
    if (OnReplaced) OnReplaced();
    return true;
}

bool DocumentState::OnSave() {
    if (pathName_.empty()) return OnSaveAs();
    // Asks only when the file's content differs from the remembered text; "No" leads to Save As,
    // and any answer but "Yes" or "No" cancels the save.
    if (ChangedOnDisk()) {
        switch (host_.AskBeforeWriting(pathName_ + kChangedOnDisk, kProgramTitle, MsgButtons::YesNoCancel,
                                       MsgIcon::Warning)) {
            case MsgAnswer::Yes:
                break;
            case MsgAnswer::No:
                return OnSaveAs();
            default:
                return false;
        }
    }
    return SaveTo(pathName_);
}

bool DocumentState::ChangedOnDisk() const {
    if (!diskText_) return false;
    std::string now;
    bool missing = false;
    // A file that is gone is simply written again; one that cannot be read is left to the save.
    if (ReadWholeFile(pathName_, now, &missing)) return false;
    // Compares content rather than file times, so a file rewritten with the same bytes raises no
    // question.
    return now != *diskText_;
}

bool DocumentState::OnSaveAs() {
    const std::string initial = pathName_.empty() ? SaveName() : pathName_;
    const auto path = host_.ChooseSaveFile({"Save As", kFilter, kDefaultExt, initial, true});
    if (!path) return false;
    return SaveTo(*path);
}

bool DocumentState::SaveTo(const std::string& path) {
    std::string written;
    // A returned message means failure; path, flag and remembered text then keep their values, so
    // the save can be tried again.
    if (auto message = SaveConfigFile(path, model_, &written)) {
        ShowMessage(host_, std::string(kSaveFailed) + "\n" + *message, kProgramTitle, MsgIcon::Warning);
        return false;  // still modified; the old file is untouched
    }
    // Cleared before SetPathName, or the new title would still carry the mark.
    modified_ = false;
    SetPathName(path);
    // The text just written becomes the new basis for ChangedOnDisk, without reading the file
    // back.
    diskText_ = std::move(written);
    return true;
}

void DocumentState::SetPathName(const std::string& path) {
    pathName_ = path;
    // Add stands first in the condition so that the path is recorded even when no callback is set.
    if (recent_.Add(path) && OnRecentFilesChanged) OnRecentFilesChanged();
    SetTitle(DisplayNameOf(path));
}

void DocumentState::TitleChanged() const {
    if (OnTitleChanged) OnTitleChanged();
}

}  // namespace velt
