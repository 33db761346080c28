#include "Cli.h"
#include "ConfigDocument.h"
#include "export/IoReport.h"
#include "platform/PathNames.h"

namespace velt::cli {

// report FILE -o OUT: File > "Export Report...", the HTML I/O list of FILE.
int RunReport(CliContext& ctx) {
    return RunWriteCommand(
        ctx, [&ctx](const OpenedConfig& doc, CliHost&, const std::string& file, const std::string& out) {
            return Written(ctx, ExportIoReport(out, *doc.Model, FileNamePartOf(file)));
        });
}

}  // namespace velt::cli
