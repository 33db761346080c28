#pragma once

#include <memory>
#include <string>

#include "Cli.h"
#include "CliHost.h"
#include "ConfigDocument.h"
#include "commands/DocumentLink.h"
#include "module/ModuleLink.h"
#include "module/OnlineContext.h"
#include "settings/StartupSettings.h"

namespace velt::cli {

// veltcfg's document: a command starts from a file it has just opened (or from nothing), so there is
// never a modified configuration to offer for saving, and no title to show.
class CliDocument : public DocumentLink {
  public:
    [[nodiscard]] bool IsModified() const override { return false; }
    [[nodiscard]] std::string SaveName() const override { return "Untitled"; }
    bool Save() override { return false; }
    void SetUntitled() override {}
    void RefreshTitle() override {}
};

// Everything a command that may talk to the module works on, for one run of veltcfg: the opened
// configuration, the settings a desktop program would hold, the link on the chosen port.
struct OnlineSession {
    explicit OnlineSession(CliContext& ctx)
        : Ui(*ctx.Err, ctx.StrictTemplates, ctx.ErrIsTerminal), Link(ctx.Port) {
        Settings.TemplatesDir = ctx.TemplatesDir;
    }

    OnlineContext Context() { return OnlineContext{Ui, *Doc.Model, Settings, Link, *Doc.CurTpl, Document}; }

    CliHost Ui;
    OpenedConfig Doc;
    StartupSettings Settings;
    ModuleLink Link;
    CliDocument Document;
};

// The whole of an online command that makes a new configuration: "--ip A -o OUT", the command, then
// Save As OUT when it succeeded (OUT is left alone otherwise).
int RunOnlineSaveCommand(CliContext& ctx, bool (*command)(OnlineContext&));

}  // namespace velt::cli
