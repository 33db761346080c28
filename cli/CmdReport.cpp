#include <filesystem>
#include <ostream>

#include "Cli.h"
#include "ConfigDocument.h"
#include "export/IoReport.h"

namespace velt::cli {

// report FILE -o OUT: File > "Export Report...", the HTML I/O list of FILE.
int RunReport(CliContext& ctx) {
    std::string file;
    std::string out;
    if (int rc = ParseFileArgs(ctx, true, file, out); rc != kExitOk) return rc;
    CliHost host(*ctx.Err, ctx.StrictTemplates, false);
    OpenedConfig doc;
    if (!OpenConfigFile(ctx, host, file, doc)) return kExitError;
    if (auto m = ExportIoReport(out, *doc.Model, std::filesystem::path(file).filename().string())) {
        *ctx.Err << "veltcfg: " << *m << "\n";
        return kExitError;
    }
    return kExitOk;
}

}  // namespace velt::cli
