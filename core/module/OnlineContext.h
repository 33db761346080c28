#pragma once

#include "commands/DocumentLink.h"
#include "host/Host.h"
#include "model/RioModel.h"
#include "module/ModuleCommands.h"
#include "module/ModuleLink.h"
#include "settings/StartupSettings.h"
#include "templates/BtModTpl.h"

namespace velt {

// What the commands that talk to the module work on: the user, the one configuration model, the
// program's settings, the one module connection, the one template record and the document.
struct OnlineContext {
    Host& Ui;
    RioModel& Model;
    StartupSettings& Settings;
    ModuleLink& Link;
    BtModTpl& CurTpl;
    DocumentLink& Doc;
};

// The identification that every online command starts with (VeltIpCheck), with the document's title
// refreshed from the module's name.
bool CheckModule(OnlineContext& c);
// The same, filling an empty VeltName of another model than the document's.
bool CheckModule(OnlineContext& c, RioModel& model);

// Reports the pieces of an image transfer as progress ("Writing configuration 3/8").
PieceProgress PieceProgressFor(Host& host, const char* what);

}  // namespace velt
