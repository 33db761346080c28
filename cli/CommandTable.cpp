/*
 * Ties each command word to its help text and to the function that runs it. The functions are only
 * declared here and are bound to their definitions by the linker, so a new command needs a
 * definition, a declaration and a table row. Commands() builds the table once and hands the same
 * one to each caller.
 */
#include "Cli.h"

namespace velt::cli {

// These declarations have to agree with the definitions in namespace, name and parameter type. A
// different parameter would declare another overload, which compiles and then fails at link time.
int RunCheck(CliContext& ctx);
// Takes "--json" out of the arguments itself and leaves FILE to the shared parser of the reading
// commands.
int RunShow(CliContext& ctx);
int RunAutomap(CliContext& ctx);
// Runs through RunEditCommand, so OUT is written only when the edit ended without showing a
// message.
int RunRemap(CliContext& ctx);
int RunClearMaps(CliContext& ctx);
int RunIdentify(CliContext& ctx);
int RunDownload(CliContext& ctx);
// Has no FILE argument: it starts from a new, empty document, lets the online command fill it and
// saves only when that command returned true.
int RunUpload(CliContext& ctx);
// Its help text promises a write to the module as well as a saved OUT, so unlike upload it is not
// just a reader of the module.
int RunAutoconfigure(CliContext& ctx);
int RunExportAliases(CliContext& ctx);
// The help text asks for one of two sources, "--from-templates" or "--ip A", beside FILE and OUT.
int RunExportScanner(CliContext& ctx);
// The help text gives exit code 1 to "different" and 2 to "not compared", so a script can tell a
// found difference from a comparison that could not be made. PrintDifferences supplies the first
// two codes, 0 and 1.
int RunDiff(CliContext& ctx);
int RunCompare(CliContext& ctx);
int RunBlocks(CliContext& ctx);
// Writes OUT through RunWriteCommand but never saves the configuration: OUT is the HTML list, and
// the opened document is passed on as const.
int RunReport(CliContext& ctx);
// One function stands behind all the plant forms. The table knows only the word "plant", so
// telling check, backup, report, restore and schedule apart is left to RunPlant.
int RunPlant(CliContext& ctx);

// The table is a constant local static: it is built on the first call, even when threads race for
// it, and does not change afterwards. References and pointers to its rows therefore stay valid
// until the program's static objects are destroyed.
const std::vector<CommandSpec>& Commands() {
    // Each row holds the command word, the help text and the function, in that order. Adjacent
    // string literals join into one help text, so a continuation line has to bring its own line
    // end and blanks. Those blanks are two more than the description column of most first lines,
    // so the columns meet when the first line is printed two blanks in. A changed option has to be
    // changed here by hand too, since nothing ties the help text to the parsers.
    static const std::vector<CommandSpec> table = {
        {"check", "check FILE                 read FILE and its templates; prints OK", RunCheck},
        {"show", "show FILE [--json]         print the network tree of FILE", RunShow},
        {"automap", "automap FILE -o OUT        map every unassigned entry, save as OUT", RunAutomap},
        {"remap", "remap FILE -o OUT          clear and re-map every entry, save as OUT", RunRemap},
        {"clear-maps", "clear-maps FILE -o OUT     clear every mapping, save as OUT", RunClearMaps},
        {"export-aliases",
         "export-aliases FILE -o OUT [--mon-inp-prefix P] [--base-tag B] [--mon-out-prefix P]\n"
         "      [--mon-out-skip-cfg-words] [--no-active] [--act-prefix P] [--act-base-tag B]\n"
         "      [--no-placeholders] [--placeholder-prefix P] [--placeholder-base-tag B]\n"
         "      [--placeholder-skip-cfg-words] [--no-diagnostics] [--velt2 | --no-velt2]\n"
         "                             write the RSLogix 5000 alias file of FILE as OUT",
         RunExportAliases},
        {"export-scanner",
         "export-scanner FILE -o OUT (--from-templates | --ip A)\n"
         "                             write the scanner configuration file of FILE as OUT",
         RunExportScanner},
        {"identify", "identify --ip A [--json]   identify the module at address A; prints its name",
         RunIdentify},
        {"download", "download FILE --ip A       write FILE's configuration to the module at A", RunDownload},
        {"upload", "upload --ip A -o OUT       read the configuration of the module at A, save as OUT",
         RunUpload},
        {"autoconfigure",
         "autoconfigure --ip A -o OUT  build a configuration from what the module at A hears,\n"
         "                             write it to the module, save as OUT",
         RunAutoconfigure},
        {"diff",
         "diff A B [--json]          list the differences of two configuration files, one a line;\n"
         "                             exit 0 equal, 1 different, 2 not compared",
         RunDiff},
        {"compare",
         "compare FILE --ip A [--json]\n"
         "                             list the differences of FILE and the configuration in the\n"
         "                             module at A, as diff does",
         RunCompare},
        {"blocks", "blocks FILE [--json]       print which item owns each word of the scheduled blocks",
         RunBlocks},
        {"report", "report FILE -o OUT         write the printable I/O list of FILE as HTML to OUT",
         RunReport},
        {"plant",
         "plant check INVENTORY [--jobs N] [--json] [--backups DIR [HOOKS]]\n"
         "                             check every module of the inventory against its approved\n"
         "                             file, N modules at once (default 16); one line a module;\n"
         "                             with --backups a line a module into DIR/check-log.csv\n"
         "  plant backup INVENTORY --into DIR [--jobs N] [--json] [--git [--push]] [HOOKS]\n"
         "                             upload every module into DIR/NAME.VeltAbRioAdpt when it\n"
         "                             changed, the previous one into DIR/history/NAME/, a line a\n"
         "                             module into DIR/backup-log.csv; --git commits the changes;\n"
         "                             --push then pushes the branch's commits to its upstream,\n"
         "                             never forced: nothing when the upstream has commits that\n"
         "                             DIR lacks (pull them in by hand); a failed push is tried\n"
         "                             again by the next --push\n"
         "                             HOOKS: --on-change CMD, --on-failure CMD: run CMD (no shell)\n"
         "                             for each module whose state changed since the last run, or\n"
         "                             that newly failed; the module in VELT_MODULE, VELT_ADDRESS,\n"
         "                             VELT_STATE, VELT_MESSAGE, VELT_FILE\n"
         "  plant report INVENTORY [--backups DIR] [--jobs N] -o OUT\n"
         "                             check every module and write the plant's state as HTML to OUT\n"
         "  plant restore INVENTORY NAME --into DIR (--approved | --version STAMP) [--yes]\n"
         "                [--allow-empty] [--any-name] [--git [--push]]\n"
         "                             write the module's approved file, or its version STAMP from\n"
         "                             DIR/history/NAME/, to it: shows the differences and asks\n"
         "                             first, keeps what it held in the history, reads it back;\n"
         "                             with --yes an empty version (it would clear the module) is\n"
         "                             refused unless --allow-empty, and a module that calls itself\n"
         "                             otherwise than at its last backup or check unless --any-name;\n"
         "                             --git commits what it kept, --push pushes it as plant\n"
         "                             backup does\n"
         "  plant schedule INVENTORY --into DIR (--daily HH:MM | --weekdays DAYS --at HH:MM |\n"
         "                 --every HOURS [--at HH:MM]) [--check] [--git] [--push] [HOOKS]\n"
         "                             have the system's scheduler run plant backup (plant check\n"
         "                             --backups DIR with --check) unattended; DAYS such as\n"
         "                             mon,wed,fri or mon-fri, HOURS 1, 2, 3, 4, 6, 8, 12 or 24;\n"
         "                             a new schedule of INVENTORY and DIR replaces the old one\n"
         "  plant schedule INVENTORY --into DIR (--show [--json] | --remove)\n"
         "                             show the schedule, its next run, its last run and a missed\n"
         "                             run; or remove it",
         RunPlant},
    };
    return table;
}

}  // namespace velt::cli
