#pragma once

#include <istream>
#include <string>

#include "host/Host.h"
#include "model/RioModel.h"
#include "platform/ErrorText.h"
#include "templates/BtModTpl.h"

namespace velt {

// Reads a configuration file into the model, starting from an empty configuration. The first error
// is shown through host under "Parse RIO Config File" with its line number, and the model is left
// empty; at the end the template of every BT module is loaded from templatesDir into curTpl, asking
// Abort, Retry or Ignore for each that fails (Abort fails the read). The tree is rebuilt either way.
bool ReadConfig(std::istream& in, RioModel& model, Host& host, const std::string& templatesDir,
                BtModTpl& curTpl);

// Carries out one command line on the model. line is modifiable, its leading blanks skipped and not
// empty. Returns the message of the first failed check.
ErrorText ParseConfigLine(char* line, RioModel& model);

}  // namespace velt
