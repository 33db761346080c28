#pragma once

#include <cstring>
#include <string>

#include "model/RioModel.h"

namespace velt::test {

// Stores a slot's record the way the I/O module properties dialog does on OK: a changed length (or a
// slot made discrete) first releases that entry with the stored length; Active follows the group.
// type empty makes the slot discrete. Unlike the dialog, the other Flags bits are not carried over:
// a slot left with a stale Active would otherwise carry it into a later monitored group.
inline void StoreBtModule(RioModel& model, int m, const std::string& type, uint8_t btrLen, uint8_t btwLen) {
    BtModRec work{};
    if (!type.empty()) {
        type.copy(work.Type.data(), work.Type.size() - 1);
        work.BtrLen = btrLen;
        work.BtwLen = btwLen;
        work.Flags = kBtDefined;
    }
    BtModRec& stored = model.BtMod(m);
    const auto i = static_cast<size_t>(m);
    if (std::memcmp(&work, &stored, sizeof work) != 0) {
        MapEntry& btw = model.Cfg.BtwMapTbl[i];
        if ((work.BtwLen != stored.BtwLen || work.Flags == 0) && btw.IsMapped()) {
            model.ClxInpUnmark(BtwWords(stored), btw.Block, btw.Offset);
            btw.Block = kUnmapped;
        }
        MapEntry& btr = model.Cfg.BtrMapTbl[i];
        if ((work.BtrLen != stored.BtrLen || work.Flags == 0) && btr.IsMapped()) {
            if (model.IsBtGroupActive(m))
                model.ClxOutUnmark(BtrWords(stored), btr.Block, btr.Offset);
            else
                model.ClxInpUnmark(BtrWords(stored), btr.Block, btr.Offset);
            btr.Block = kUnmapped;
        }
        stored = work;
        if (model.IsBtGroupActive(m)) stored.Flags |= kBtActive;
    }
    model.Listener().UpdateModuleLabel(m);
    model.Listener().UpdateRootLabel();
    model.MarkModified();
}

}  // namespace velt::test
