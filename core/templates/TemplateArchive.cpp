/*
 * Copies the templates used by a project's defined modules into the project folder, and checks
 * such copies against the template folder. Both commands need a project path, walk the module
 * slots, and get file names through NameOf. The check runs in two passes, presence first and
 * contents second.
 */
#include <string>

#include "platform/Format.h"
#include "platform/PathNames.h"
#include "templates/TemplateReader.h"
#include "templates/TemplateStore.h"

namespace velt {
namespace {

constexpr const char* kNoProject = "No project has been loaded or saved";

// The Type of a defined module as a template file name, or nothing when the Type cannot name a file
// (it would then reach outside the folder); such a template is treated as one that does not open.
struct TemplateName {
    std::string Type;
    std::string File;
    bool Usable = false;
};

// File is filled in even when the Type is not usable, because ArchiveCheck shows the name in its
// warnings.
TemplateName NameOf(const BtModRec& rec) {
    TemplateName name;
    name.Type = TypeOfModule(rec);
    name.File = TemplateFileName(name.Type);
    name.Usable = IsSafeTemplateType(name.Type);
    return name;
}

}  // namespace

void ArchiveTemplates(const RioModel& model, Host& host, const std::string& projectPath,
                      const std::string& templatesDir) {
    const char* caption = "Archive BT Templates";
    if (projectPath.empty()) {
        ShowMessage(host, kNoProject, caption, MsgIcon::Error);
        return;
    }
    // File names are appended to this directly, so it relies on FolderPartOf keeping the separator
    // at the end.
    const std::string projectDir = FolderPartOf(projectPath);
    for (int i = 0; i < kBtModCount; ++i) {
        if (!model.BtMod(i).IsDefined()) continue;
        const TemplateName name = NameOf(model.BtMod(i));
        // Usable is tested first, so a refused name never reaches CopyFile. The first failure ends
        // the command; templates copied before it stay in the project folder.
        if (!name.Usable || !CopyFile(projectDir + name.File, PathInFolder(templatesDir, name.File))) {
            ShowMessage(host, "Error Copying BT Template file", caption, MsgIcon::Error);
            return;
        }
    }
    ShowMessage(host,
                "All BT Module Templates used in the current Project have been copied to the Project Folder "
                "Successfully",
                "Check Archive", MsgIcon::None);
}

void ArchiveCheck(const RioModel& model, Host& host, const std::string& projectPath,
                  const std::string& templatesDir) {
    const char* caption = "Archive Check";
    if (projectPath.empty()) {
        ShowMessage(host, kNoProject, caption, MsgIcon::Error);
        return;
    }
    const std::string projectDir = FolderPartOf(projectPath);
    // False means the user chose Cancel, and the check then ends without further messages.
    auto warn = [&](const std::string& text) {
        return host.Ask(text, caption, MsgButtons::OkCancel, MsgIcon::Warning) != MsgAnswer::Cancel;
    };

    bool problem = false;
    for (int i = 0; i < kBtModCount; ++i) {
        if (!model.BtMod(i).IsDefined()) continue;
        const TemplateName name = NameOf(model.BtMod(i));
        const std::string projectCopy = projectDir + name.File;
        if (!name.Usable || !FileExists(projectCopy)) {
            if (!warn(Format("BT Template File Not found in Project Folder - Expected '%s'",
                             projectCopy.c_str())))
                return;
            problem = true;
        }
        // Tested apart from the project copy, so one module can give two warnings.
        if (!name.Usable || !FileExists(PathInFolder(templatesDir, name.File))) {
            if (!warn(Format("BT Template File Not found Config Tool Template Folder - Expected '%s'",
                             name.File.c_str())))
                return;
            problem = true;
        }
    }
    // Contents are compared only when both copies were found for each defined module; SameFile
    // returns false for a file that does not open, which would repeat a missing file as a
    // mismatch.
    if (problem) return;

    for (int i = 0; i < kBtModCount; ++i) {
        if (!model.BtMod(i).IsDefined()) continue;
        const TemplateName name = NameOf(model.BtMod(i));
        if (!SameFile(projectDir + name.File, PathInFolder(templatesDir, name.File))) {
            if (!warn(Format("BT Template File '%s.BtModTpl' Archive File Mismatch", name.Type.c_str())))
                return;
            problem = true;
        }
    }
    // Reached with problem still false also when no module is defined, so an empty project passes.
    if (!problem) ShowMessage(host, "BT Template Archive Check Successful", "Check Archive", MsgIcon::None);
}

}  // namespace velt
