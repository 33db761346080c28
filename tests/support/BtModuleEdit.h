#pragma once

#include <string>

#include "model/BtModuleEditing.h"
#include "model/RioModel.h"

namespace velt::test {

// Stores a slot's record the way the I/O module properties command does on OK: a changed length (or a
// slot made discrete) first releases that entry with the stored length; Active follows the group.
// type empty makes the slot discrete.
inline void StoreBtModule(RioModel& model, int m, const std::string& type, uint8_t btrLen, uint8_t btwLen) {
    BtModRec work{};
    if (!type.empty()) {
        type.copy(work.Type.data(), work.Type.size() - 1);
        work.BtrLen = btrLen;
        work.BtwLen = btwLen;
        work.Flags = kBtDefined;
    }
    StoreBtModRec(model, m, work);
    model.Listener().UpdateModuleLabel(m);
    model.Listener().UpdateRootLabel();
    model.MarkModified();
}

}  // namespace velt::test
