#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Cli.h"
#include "CliHost.h"
#include "model/RioModel.h"
#include "platform/ErrorText.h"
#include "templates/BtModTpl.h"

namespace velt::cli {

// The document of a command that works on a configuration file: the model and the template record
// that the reader fills, held on the heap (the template record is large).
struct OpenedConfig {
    std::unique_ptr<RioModel> Model = std::make_unique<RioModel>();
    std::unique_ptr<BtModTpl> CurTpl = std::make_unique<BtModTpl>();
};

// The arguments "FILE" and, when wantOut, "-o OUT". Returns kExitOk, or the usage error's exit code
// after printing it.
int ParseFileArgs(CliContext& ctx, bool wantOut, std::string& file, std::string& out);

// Opens FILE as File > Open does: an empty file is the empty configuration, anything else goes
// through the reader, whose messages (and the template warnings) host prints. False when the file
// could not be opened or read; the reason has been printed.
bool OpenConfigFile(CliContext& ctx, CliHost& host, const std::string& file, OpenedConfig& doc);

// Prints a writer's failure as "veltcfg: MESSAGE" (control characters escaped); true when there was none.
bool Written(CliContext& ctx, const ErrorText& error);

// Writes the configuration to OUT through a temporary file, so that a failure leaves an existing OUT
// as it was. False after printing the reason.
bool SaveConfigAs(CliContext& ctx, const std::string& out, const RioModel& model);

// The whole of a command that reads FILE alone: parses "FILE", opens it, and hands the document to
// use. Returns the exit code: use's own, or that of the usage or read error.
int RunReadCommand(CliContext& ctx, const std::function<int(OpenedConfig&)>& use);

// The whole of a command that reads FILE and writes OUT: parses "FILE -o OUT", opens FILE, and hands the
// document with both names to write, which returns false after printing why it stopped.
int RunWriteCommand(CliContext& ctx,
                    const std::function<bool(OpenedConfig&, CliHost&, const std::string& file,
                                             const std::string& out)>& write);

// The whole of a command that edits a configuration: "FILE -o OUT", open FILE, edit, save OUT. edit
// returns false when it stopped with an error message; OUT is then left alone.
int RunEditCommand(CliContext& ctx, const std::function<bool(RioModel&, CliHost&)>& edit);

}  // namespace velt::cli
