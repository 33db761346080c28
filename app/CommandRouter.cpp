/*
 * Turns a command id into a call on the document, the frame or a core function. Run picks the
 * route; commands that need an online context pass through Online, which hands them to the runner
 * and comes back when the worker is over, while the others run directly in the caller. Compare and
 * Monitor go on after their online part: the first shows the differences if the read succeeded,
 * the second checks that the monitor program is there. Recent files arrive by position through
 * OpenRecent, not by id.
 */
#include "CommandRouter.h"

#include <QFileInfo>
#include <memory>

#include "CommandTable.h"
#include "QtText.h"
#include "commands/DialogCommands.h"
#include "commands/MapCommands.h"
#include "commands/RackCommands.h"
#include "compare/ConfigDiff.h"
#include "export/AliasExport.h"
#include "export/IoReport.h"
#include "export/ScannerExport.h"
#include "module/MonitorLauncher.h"
#include "module/OnlineCommands.h"
#include "online/OnlineRunner.h"
#include "platform/PathNames.h"
#include "templates/TemplateStore.h"

using namespace velt;

// The frame, host, model, settings, document and runner are kept as references, so all of them
// must outlive the router.
CommandRouter::CommandRouter(FrameCommands& frame, Host& host, RioModel& model, StartupSettings& settings,
                             ModuleLink& link, BtModTpl& curTpl, DocumentState& doc, OnlineRunner& runner)
    : frame_(frame),
      host_(host),
      model_(model),
      settings_(settings),
      doc_(doc),
      online_{host, model, settings, link, curTpl, doc},
      runner_(runner) {}

// Blocks until the command is over, so a lambda may capture the caller's locals by reference. The
// context a command receives is handed to it by the runner; online_ is read in this class only for
// its CurTpl.
void CommandRouter::Online(const char* name, const std::function<void(OnlineContext&)>& command) {
    runner_.Run(QString::fromLatin1(name), command);
}

// True means that a route was found, not that the operation succeeded: a comparison whose read
// failed still returns true.
bool CommandRouter::Run(int id) {
    switch (id) {
        case Cmd::FileOpen:
            doc_.OnOpen();
            break;
        case Cmd::FileNew:
            doc_.OnNew();
            break;
        case Cmd::FileSave:
            doc_.OnSave();
            break;
        case Cmd::FileSaveAs:
            doc_.OnSaveAs();
            break;
        case Cmd::EditUndo:
            frame_.Undo();
            break;
        case Cmd::EditRedo:
            frame_.Redo();
            break;
        case Cmd::ArchiveTemplates:
            ArchiveTemplates(model_, host_, doc_.PathName(), settings_.TemplatesDir);
            break;
        case Cmd::ArchiveCheck:
            ArchiveCheck(model_, host_, doc_.PathName(), settings_.TemplatesDir);
            break;
        case Cmd::ExportReport:
            OnExportReport(host_, model_, doc_.PathName(), doc_.SaveName());
            break;
        case Cmd::PrintReport:
            // The whole report is built as HTML from the model first; the frame only receives the
            // finished text.
            frame_.PrintReport(ToQt(IoReportHtml(model_, doc_.SaveName(), ReportPictures::Images)));
            break;
        case Cmd::AppExit:
            frame_.CloseWindow();
            break;
        case Cmd::AutoConfigure:
            Online("AutoConfigure", [](OnlineContext& c) { AutoConfigure(c); });
            break;
        case Cmd::Upload:
            Online("Upload Configuration", [](OnlineContext& c) { UploadConfig(c); });
            break;
        case Cmd::Download:
            Online("Download Configuration", [](OnlineContext& c) { DownloadConfig(c); });
            break;
        case Cmd::CompareModule:
            CompareWithModule();
            break;
        case Cmd::AutoMap:
            OnAutoMapAnyUnassigned(model_, host_);
            break;
        case Cmd::ReMapAll:
            OnReMapAll(model_, host_);
            break;
        case Cmd::ClearAllMaps:
            OnClearAllMappings(model_, host_);
            break;
        case Cmd::SelectIp:
            Online("Select VELT IP Address", [](OnlineContext& c) { SelectModuleIp(c); });
            break;
        // The five monitor commands share one route and pass their id on, because Monitor chooses
        // the program from it.
        case Cmd::MonDiscMonOut:
        case Cmd::MonDiscMonInp:
        case Cmd::MonDiscActInp:
        case Cmd::MonDiag:
        case Cmd::MonitorBtModule:
            Monitor(id);
            break;
        case Cmd::ExportAliases:
            ExportAliases(host_, model_, settings_, online_.CurTpl);
            break;
        case Cmd::ExportScanner:
            Online("Export Scanner Configuration File", [](OnlineContext& c) { ExportScanner(c); });
            break;
        case Cmd::ViewToolbar:
            frame_.ToggleToolbar();
            break;
        case Cmd::ViewStatusBar:
            frame_.ToggleStatusBar();
            break;
        case Cmd::ViewBlockMap:
            frame_.ToggleBlockMap();
            break;
        case Cmd::AppAbout:
            frame_.ShowAbout();
            break;
        // The id goes along so that the frame can tell the three help commands apart.
        case Cmd::HelpTopics:
        case Cmd::Help:
        case Cmd::ContextHelp:
            frame_.ShowHelp(id);
            break;
        case Cmd::AddRack:
            OnAddRack(model_, host_);
            break;
        case Cmd::AddPartialRack:
            OnAddPartialRack(model_, host_);
            break;
        case Cmd::DeleteRacks:
            OnDeleteRacks(model_, host_);
            break;
        case Cmd::ClearRackMaps:
            OnClearRackMappings(model_, host_);
            break;
        case Cmd::ResizePartialRack:
            OnResizePartialRack(model_, host_);
            break;
        case Cmd::DeletePartialRack:
            OnDeletePartialRack(model_, host_);
            break;
        case Cmd::ClearBtMap:
            OnClearBtModuleMapping(model_, host_);
            break;
        case Cmd::DeleteBtModule:
            OnDeleteBtModule(model_, host_);
            break;
        case Cmd::ModuleProperties:
            OnModuleProperties(model_, host_, settings_);
            break;
        case Cmd::IoModuleProperties:
            OnIoModuleProperties(model_, host_, settings_, online_.CurTpl);
            break;
        case Cmd::MapRackManually:
            MapRackManually(model_, host_);
            break;
        case Cmd::MapBtManually:
            MapBtModuleManually(model_, host_);
            break;
        // The Plant commands (32910 to 32912) and the recent-file ids (57616 to 57625) have no
        // case and end here, so the caller must deal with them when it gets false.
        default:
            return false;
    }
    return true;
}

void CommandRouter::CompareWithModule() {
    // Large: on the heap. Run returns once the worker is over, so the command may fill it in place.
    auto module = std::make_unique<RioModel>();
    module->ResetConfig();
    // Stays false unless the command runs and reports success, so a failed read opens no
    // comparison window.
    bool read = false;
    Online("Compare with Module",
           [&module, &read](OnlineContext& c) { read = ReadModuleConfig(c, *module); });
    // The open configuration goes first and the module's second, the order of the "This file" and
    // "Module" columns in CompareWindow.
    if (read) frame_.ShowComparison(DiffConfigs(model_, *module));
}

// An index past the end of the list is ignored, which covers an empty list and a menu entry that
// has no file behind it.
void CommandRouter::OpenRecent(size_t n) {
    const auto& entries = doc_.RecentFiles().Entries();
    // The path is copied into a string of its own, so it stays intact while OpenFile runs even if
    // the list changes meanwhile.
    if (n < entries.size()) doc_.OpenFile(std::string(entries[n]));
}

void CommandRouter::Monitor(int id) {
    // MonDiag has no case below: it takes the default branch and keeps this value.
    MonitorCommand command = MonitorCommand::DiagnosticCounters;
    switch (id) {
        case Cmd::MonDiscMonOut:
            command = MonitorCommand::DiscreteMonitoredOutputs;
            break;
        case Cmd::MonDiscMonInp:
            command = MonitorCommand::DiscreteMonitoredInputs;
            break;
        case Cmd::MonDiscActInp:
            command = MonitorCommand::DiscreteActiveInputs;
            break;
        case Cmd::MonitorBtModule:
            command = MonitorCommand::BtModule;
            break;
        default:
            break;
    }
    // The launch identifies the module first: a module that does not answer must not freeze the window.
    Online("Monitor", [command](OnlineContext& c) { RunMonitorCommand(c, command); });
    // The launch itself says nothing when the program is missing; one status line tells the user why
    // nothing opened.
    const std::string program = MonitorFor(command, model_.SelItem).Program;
    const std::string path = PathInFolder(settings_.ProgramDir, program);
    // isExecutable is false for a missing file as well as for one that may not be run, so both
    // give the message. Both names go into a single arg call, which substitutes in one pass: a
    // "%2" inside the program name would stay as it is.
    if (!QFileInfo(ToQt(path)).isExecutable())
        frame_.ShowStatus(QStringLiteral("The monitor program %1 is not installed in %2.")
                              .arg(ToQt(program), ToQt(settings_.ProgramDir)));
}
