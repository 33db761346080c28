/*
 * Writes the alias file of a configuration by answering the export dialog from command line
 * options. RunExportAliases fills a CExpDlg of its own, opens the file, and installs a handler
 * that copies those values over the dialog the export brings up. Option values are checked before
 * the file is opened. The handler has to be set before the export, since a CliHost without one
 * cancels the dialog.
 */
#include "Cli.h"
#include "CommandArgs.h"
#include "OnlineSession.h"
#include "export/AliasExport.h"

namespace velt::cli {
namespace {

// A text option of the export dialog, with the field's length limit.
int SetField(CliContext& ctx, const CommandArgs& args, const char* option, TextField& field) {
    const std::string* value = args.Value(option);
    // An option that was not given leaves the field as the dialog set it and counts as success.
    if (value == nullptr || field.Set(*value)) return kExitOk;
    return UsageError(ctx, std::string("option '") + option + "' takes at most " +
                               std::to_string(field.Limit()) + " characters");
}

}  // namespace

// export-aliases FILE -o OUT [options]: File > Open, then Tools > "&Export Alias File..." with OK,
// the dialog's fields set from the options.
int RunExportAliases(CliContext& ctx) {
    CommandArgs args;
    const std::set<std::string> valueOptions = {
        "-o",           "--mon-inp-prefix", "--base-tag",           "--mon-out-prefix",
        "--act-prefix", "--act-base-tag",   "--placeholder-prefix", "--placeholder-base-tag"};
    const std::set<std::string> flagOptions = {
        "--mon-out-skip-cfg-words", "--no-active", "--no-placeholders", "--placeholder-skip-cfg-words",
        "--no-diagnostics",         "--velt2",     "--no-velt2"};
    if (int rc = ParseCommandArgs(ctx, valueOptions, flagOptions, 1, args); rc != kExitOk) return rc;
    if (args.Words.empty()) return UsageError(ctx, "missing FILE");
    const std::string* out = args.Value("-o");
    if (out == nullptr) return UsageError(ctx, "missing '-o OUT'");
    if (args.Has("--velt2") && args.Has("--no-velt2"))
        return UsageError(ctx, "give either '--velt2' or '--no-velt2'");

    OnlineSession s(ctx);
    // On unless --no-velt2 is given, so --velt2 merely spells out the default.
    s.Settings.Velt2Module = !args.Has("--no-velt2");
    // The dialog as the user would leave it; the export fills a fresh one, which takes these values.
    CExpDlg wanted(*out, s.Settings.ConnectedModuleName);
    wanted.FileName.Assign(*out);
    for (auto [option, field] :
         {std::pair{"--mon-inp-prefix", &wanted.MonInpPrefix}, std::pair{"--base-tag", &wanted.MonInpBaseTag},
          std::pair{"--mon-out-prefix", &wanted.MonOutPrefix},
          std::pair{"--act-prefix", &wanted.ActInpPrefix}, std::pair{"--act-base-tag", &wanted.ActInpBaseTag},
          std::pair{"--placeholder-prefix", &wanted.PlaceholderPrefix},
          std::pair{"--placeholder-base-tag", &wanted.PlaceholderBaseTag}}) {
        if (int rc = SetField(ctx, args, option, *field); rc != kExitOk) return rc;
    }
    // Has to follow the loop, which fills the base tag copied here: "--base-tag RIO" alone gives
    // both fields RIO.
    if (!args.Has("--act-base-tag")) wanted.ActInpBaseTag = wanted.MonInpBaseTag;
    wanted.MonOutSkipCfgWords = args.Has("--mon-out-skip-cfg-words");
    // The --no options switch a part off, so a part is exported when its option is absent.
    wanted.ActInpEnabled = !args.Has("--no-active");
    wanted.PlaceholdersEnabled = !args.Has("--no-placeholders");
    wanted.PlaceholderSkipCfgWords = args.Has("--placeholder-skip-cfg-words");
    wanted.DiagnosticsEnabled = !args.Has("--no-diagnostics");

    if (!OpenConfigFile(ctx, s.Ui, args.Words[0], s.Doc)) return kExitError;
    s.Ui.SetDialogHandler([&wanted](DialogState& state) {
        // The cast to a reference throws std::bad_cast for another kind of dialog. Returning true
        // then closes the dialog with OK.
        dynamic_cast<CExpDlg&>(state) = wanted;
        return true;
    });
    return ExportAliases(s.Ui, *s.Doc.Model, s.Settings, *s.Doc.CurTpl) ? kExitOk : kExitError;
}

}  // namespace velt::cli
