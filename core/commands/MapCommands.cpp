#include "commands/MapCommands.h"

#include "model/AutoMap.h"
#include "model/ClearAllMaps.h"

namespace velt {
namespace {

// A failed AutoMap keeps the entries it placed before the failure, so the labels are refreshed to
// show them.
void MapAll(RioModel& model, Host& host) {
    if (auto m = AutoMap(model)) {
        ShowMessage(host, *m, "Map All", MsgIcon::Error);
        model.Listener().UpdateAllLabels();
    } else {
        model.Listener().RebuildTree();
    }
}

}  // namespace

void OnAutoMapAnyUnassigned(RioModel& model, Host& host) {
    MapAll(model, host);
}

void OnReMapAll(RioModel& model, Host& host) {
    if (!Confirm(host, "ALL existing mappings will be cleared and all data will be re-mapped.\nAre you sure?",
                 "Remap All"))
        return;
    ClearAllMaps(model);
    MapAll(model, host);
}

void OnClearAllMappings(RioModel& model, Host& host) {
    if (!Confirm(host, "ALL existing mappings will be cleared.\nAre you sure?", "Clear ALL Mappings")) return;
    ClearAllMaps(model);
}

}  // namespace velt
