#pragma once

#include <functional>
#include <optional>
#include <string>

#include "commands/DocumentLink.h"
#include "host/Host.h"
#include "model/RioModel.h"
#include "settings/RecentFileList.h"
#include "settings/StartupSettings.h"
#include "templates/BtModTpl.h"

namespace velt {

// The one document of the desktop program: the configuration file's path name, the title and the
// modified flag, and the file commands New, Open, Save, Save As and the save question on close.
// The configuration itself lives in the model; the document only hands it to the reader and writer.
class DocumentState : public DocumentLink {
  public:
    static constexpr const char* kFilter =
        "VELT-AB-RIO Config Files(*.VeltAbRioAdpt)|*.VeltAbRioAdpt|All Files (*.*)|*.*||";
    static constexpr const char* kDefaultExt = "VeltAbRioAdpt";
    static constexpr const char* kUntitled = "Untitled";

    DocumentState(Host& host, RioModel& model, StartupSettings& settings, BtModTpl& curTpl,
                  RecentFileList& recent);

    // Called after the title or the recent-file list changed, so a front end can show them.
    std::function<void()> OnTitleChanged;
    std::function<void()> OnRecentFilesChanged;
    // Called after New or Open put another configuration into the model (an empty one when Open failed).
    std::function<void()> OnReplaced;

    [[nodiscard]] const std::string& PathName() const { return pathName_; }
    [[nodiscard]] const std::string& Title() const { return title_; }
    // The main window's caption: the program title, " - " and the document title.
    [[nodiscard]] std::string WindowCaption() const;
    [[nodiscard]] const RecentFileList& RecentFiles() const { return recent_; }

    // Sets the modified flag; the first time, " *" goes onto the title.
    void MarkModified();
    // Sets or clears the modified flag, " *" following it: undo and redo bring the configuration back to
    // or away from what the file holds.
    void SetModified(bool modified);
    // Composes the title from ConnectedModuleName and the given title ("Untitled" when empty).
    void SetTitle(const std::string& title);

    // File > New. False when the user cancelled at the save question.
    bool OnNew();
    // File > Open: asks for the file, then opens it as OpenFile does.
    bool OnOpen();
    // Opens the named file (a recent-file entry, or the file chosen by Open), after the save question.
    // A name that does not exist becomes a new configuration under that name, marked modified.
    bool OpenFile(const std::string& path);
    // Opens the named file as an untitled copy, marked modified: its file is never written (Save asks
    // for a name) nor created, and it joins no recent-file list. For versions kept elsewhere (backups).
    bool OpenCopy(const std::string& path);
    // File > Save and File > Save As. False when nothing was saved. Save onto a file that another
    // program or person changed since it was opened or saved here asks first: overwrite it, save
    // under another name, or cancel.
    bool OnSave();
    bool OnSaveAs();
    // Closing the main window: the save question. False when the user cancelled (keep running).
    bool CanClose();

    // DocumentLink.
    [[nodiscard]] bool IsModified() const override { return modified_; }
    [[nodiscard]] std::string SaveName() const override;
    bool Save() override { return OnSave(); }
    void SetUntitled() override;
    void RefreshTitle() override;

  private:
    bool Open(const std::string& path, bool copy);
    bool SaveTo(const std::string& path);
    // True when the document's file holds something else than it did when it was opened or saved here.
    [[nodiscard]] bool ChangedOnDisk() const;
    void SetPathName(const std::string& path);
    void TitleChanged() const;

    Host& host_;
    RioModel& model_;
    StartupSettings& settings_;
    BtModTpl& curTpl_;
    RecentFileList& recent_;
    std::string pathName_;
    std::string title_;
    bool modified_ = false;
    // What the document's file held when it was opened or saved here; nothing without a file.
    std::optional<std::string> diskText_;
};

// The part of a path name after its last separator; the whole name when it has none.
std::string DisplayNameOf(const std::string& path);

}  // namespace velt
