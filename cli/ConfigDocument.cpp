/*
 * Carries the file commands from arguments to exit code: parse the names, open FILE into a fresh
 * document, hand it to the command's callback. RunEditCommand builds on RunWriteCommand and adds
 * the save, while RunReadCommand returns the callback's own exit code. Each failing step ends the
 * run before the next one starts.
 */
#include "ConfigDocument.h"

#include <istream>
#include <ostream>

#include "files/ConfigReader.h"
#include "files/ConfigWriter.h"
#include "platform/RegularFile.h"
#include "platform/VisibleText.h"

namespace velt::cli {

// Both strings must be empty on entry, because empty means "not given yet". An empty argument
// therefore counts as missing: -o "" ends in "missing '-o OUT'".
int ParseFileArgs(CliContext& ctx, bool wantOut, std::string& file, std::string& out) {
    const auto& args = ctx.Args;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Without wantOut, "-o" falls through to the next test and is reported as an unknown
        // option.
        if (wantOut && a == "-o") {
            if (i + 1 >= args.size()) return UsageError(ctx, "option '-o' needs a value");
            if (!out.empty()) return UsageError(ctx, "option '-o' given twice");
            out = args[++i];
        } else if (a.starts_with("-") && a != "-") {
            return UsageError(ctx, "unknown option '" + a + "'");
        } else if (file.empty()) {
            file = a;
        } else {
            return UsageError(ctx, "unexpected argument '" + a + "'");
        }
    }
    if (file.empty()) return UsageError(ctx, "missing FILE");
    if (wantOut && out.empty()) return UsageError(ctx, "missing '-o OUT'");
    return kExitOk;
}

bool OpenConfigFile(CliContext& ctx, CliHost& host, const std::string& file, OpenedConfig& doc) {
    RegularFileReader reader;
    if (!reader.Open(file)) {
        const std::string& reason = reader.FailureText();
        *ctx.Err << "veltcfg: cannot open '" << VisibleText(file) << "'"
                 << (reason.empty() ? std::string() : ": " + reason) << "\n";
        return false;
    }
    // Reset only after the file has opened, so a failed open leaves the document as it was.
    doc.Model->ResetConfig();
    std::istream in(&reader);
    // The peek forces the first read. End of file at this point means an empty file or a read that
    // failed at once, and only Failed() tells the two apart.
    if (in.peek() == std::char_traits<char>::eof()) {
        if (!reader.Failed()) return true;  // an empty file is the empty configuration
    } else if (ReadConfig(in, *doc.Model, host, ctx.TemplatesDir, *doc.CurTpl) && !reader.Failed()) {
        return true;
    }
    // Tested before the format message, because a read that breaks off can look like a malformed
    // file. The reset drops what was filled in before the break.
    if (reader.Failed()) {
        *ctx.Err << "veltcfg: cannot read '" << VisibleText(file) << "'\n";
        doc.Model->ResetConfig();
        return false;
    }
    // What the desktop program shows after the reader's own message.
    host.PrintMessage("VeltAbRioCfgAdpt", "Unexpected file format.");
    return false;
}

bool Written(CliContext& ctx, const ErrorText& error) {
    if (error) *ctx.Err << "veltcfg: " << VisibleText(*error) << "\n";
    return !error;
}

bool SaveConfigAs(CliContext& ctx, const std::string& out, const RioModel& model) {
    return Written(ctx, SaveConfigFile(out, model));
}

int RunWriteCommand(CliContext& ctx,
                    const std::function<bool(OpenedConfig&, CliHost&, const std::string& file,
                                             const std::string& out)>& write) {
    std::string file;
    std::string out;
    if (int rc = ParseFileArgs(ctx, true, file, out); rc != kExitOk) return rc;
    CliHost host(*ctx.Err, ctx.StrictTemplates, false);
    OpenedConfig doc;
    if (!OpenConfigFile(ctx, host, file, doc)) return kExitError;
    // The callback has already printed its reason, so false only becomes the exit code.
    return write(doc, host, file, out) ? kExitOk : kExitError;
}

int RunEditCommand(CliContext& ctx, const std::function<bool(RioModel&, CliHost&)>& edit) {
    return RunWriteCommand(ctx, [&ctx, &edit](const OpenedConfig& doc, CliHost& host, const std::string&,
                                              const std::string& out) {
        // The order matters: && skips the save when the edit returns false, which leaves an
        // existing OUT untouched.
        return edit(*doc.Model, host) && SaveConfigAs(ctx, out, *doc.Model);
    });
}

int RunReadCommand(CliContext& ctx, const std::function<int(OpenedConfig&)>& use) {
    std::string file;
    std::string out;
    if (int rc = ParseFileArgs(ctx, false, file, out); rc != kExitOk) return rc;
    CliHost host(*ctx.Err, ctx.StrictTemplates, false);
    OpenedConfig doc;
    if (!OpenConfigFile(ctx, host, file, doc)) return kExitError;
    return use(doc);
}

}  // namespace velt::cli
