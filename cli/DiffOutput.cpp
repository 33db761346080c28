/*
 * Prints a list of configuration differences as text or JSON and derives the exit code from
 * whether the list is empty.
 */
#include "DiffOutput.h"

#include <ostream>

#include "JsonWriter.h"
#include "platform/VisibleText.h"

namespace velt::cli {

// Writes one complete array value, so the caller must have just written a key or be inside an
// array.
void WriteDifferenceRows(JsonWriter& w, const std::vector<ConfigDifference>& differences) {
    w.BeginArray();
    for (const ConfigDifference& d : differences) {
        w.BeginObject()
            .Member("tag", d.Tag)
            .Member("kind", JsonItemKind(d.Tag))
            .Member("subject", d.Subject)
            .Member("a", d.A)
            .Member("b", d.B)
            .Member("text", d.Text())
            .EndObject();
    }
    w.EndArray();
}

int PrintDifferences(CliContext& ctx, const std::vector<ConfigDifference>& differences, bool json) {
    if (json) {
        JsonWriter w;
        // The open key is completed by the array that WriteDifferenceRows begins.
        w.BeginObject().Member("equal", differences.empty()).Key("differences");
        WriteDifferenceRows(w, differences);
        w.EndObject();
        *ctx.Out << w.Text();
    } else if (differences.empty()) {
        *ctx.Out << kNoDifferences << "\n";
    } else {
        for (const ConfigDifference& d : differences) *ctx.Out << VisibleText(d.Text()) << "\n";
    }
    // The exit code is the same for both output forms.
    return differences.empty() ? kExitOk : kExitError;
}

}  // namespace velt::cli
