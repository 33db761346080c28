#pragma once

#include <array>
#include <cstdint>

#include "model/ModelListener.h"
#include "model/RioCfg.h"
#include "platform/ErrorText.h"

namespace velt {

inline constexpr size_t kGlobalDiagSize = 312;
inline constexpr size_t kBtDiagRecSize = 20;
inline constexpr size_t kClxUseSize = static_cast<size_t>(kBlockCount) * kBlockWords;

using GlobalDiagBlock = std::array<uint8_t, kGlobalDiagSize>;
using BtDiagRec = std::array<uint8_t, kBtDiagRecSize>;
// Places in a BtDiagTbl record of what the module heard of a BT slot: BTW lengths (smallest, largest),
// BTR length, and the 16-bit update times in ms.
inline constexpr size_t kBtDiagBtwMin = 0;
inline constexpr size_t kBtDiagBtwMax = 1;
inline constexpr size_t kBtDiagBtr = 2;
inline constexpr size_t kBtDiagBtwTime = 10;
inline constexpr size_t kBtDiagBtrTime = 18;
// Place in GlobalDiag of the heard BT positions: per rack two 16-bit masks (bit j: I/O group * 2 + slot).
inline constexpr size_t kGlobalDiagHeardMasks = 60;
using ClxUseTable = std::array<uint8_t, kClxUseSize>;  // one byte per word: 1 used, 0 free

// The one configuration model: the image, the tables derived from it, what was read from the module,
// and the occupancy of the scheduled blocks. A plain value of fixed size: a copy is a full snapshot.
// The listener pointer is the one non-data member; a copy reports to the same listener.
class RioModel {
  public:
    RioModel();

    RioCfg Cfg{};

    // Derived from RackTbl (see BuildRioConfig); kept up to date by every edit.
    std::array<uint8_t, kRackCount> RackGrpMask{};
    std::array<uint8_t, kRackQtrCount> QtrGrpMask{};
    std::array<uint8_t, kRackCount> RackActMask{};
    std::array<uint8_t, kRackQtrCount> QtrActMask{};

    uint32_t SelItem = 0;
    GlobalDiagBlock GlobalDiag{};
    std::array<BtDiagRec, kBtModCount> BtDiagTbl{};
    std::array<uint8_t, kRackQtrCount> HeardRackTbl{};

    ClxUseTable ClxInpUse{};
    ClxUseTable ClxOutUse{};

    // Summaries of the occupancy tables, refreshed by RecomputeClxSummaries.
    uint8_t ClxInpHighBlock = 0;
    uint8_t ClxOutHighBlock = 0;
    std::array<uint32_t, kBlockCount> ClxBlockUsed{};

    void SetListener(ModelListener* listener) { listener_ = listener ? listener : &NullModelListener(); }
    [[nodiscard]] ModelListener& Listener() const { return *listener_; }
    void MarkModified() const { listener_->MarkModified(); }

    // Makes the configuration empty: no rack, no BT module, every entry unmapped, every word free.
    void ResetConfig();

    // Takes what another model read from the module (GlobalDiag, BtDiagTbl, HeardRackTbl), as after an
    // online command that worked on a copy; the configuration stays as it is.
    void TakeModuleReads(const RioModel& from);

    // Rebuilds every derived table and the occupancy from the image after it was replaced as a whole.
    // An image that names addresses or lengths outside the tables is refused before anything is marked.
    // An accepted image is brought to the form a configuration file carries (see RioModel.cpp), so it
    // writes a file that reads back to the same model; entries that carry no data are dropped.
    ErrorText BuildRioConfig();

    // Occupancy of the scheduled blocks. Callers guarantee block 0-14 and offset + count <= 248.
    [[nodiscard]] bool ClxInpIsFree(uint8_t count, uint8_t block, uint8_t offset) const;
    [[nodiscard]] bool ClxOutIsFree(uint8_t count, uint8_t block, uint8_t offset) const;
    void ClxInpMark(uint8_t count, uint8_t block, uint8_t offset);
    void ClxOutMark(uint8_t count, uint8_t block, uint8_t offset);
    void ClxInpUnmark(uint8_t count, uint8_t block, uint8_t offset);
    void ClxOutUnmark(uint8_t count, uint8_t block, uint8_t offset);

    void RecomputeClxSummaries();

    // Whether the I/O group of a BT position lies in an active partial rack.
    [[nodiscard]] bool IsBtGroupActive(int btModIdx) const {
        return (RackActMask[static_cast<size_t>(BtRack(btModIdx))] & (1u << BtGroup(btModIdx))) != 0;
    }
    [[nodiscard]] const BtModRec& BtMod(int btModIdx) const {
        return Cfg.BtModTbl[static_cast<size_t>(btModIdx)];
    }
    [[nodiscard]] BtModRec& BtMod(int btModIdx) { return Cfg.BtModTbl[static_cast<size_t>(btModIdx)]; }

  private:
    ModelListener* listener_;
};

// Summaries of one occupancy table: whether block b has a used word, and the highest of blocks 14..1
// that has one (0 when none of them has; block 0 is not examined).
bool ClxBlockHasUse(const ClxUseTable& use, int block);
uint8_t ClxHighBlock(const ClxUseTable& use);

// Word counts of the map entries.
inline uint8_t BtrWords(const BtModRec& rec) {
    return static_cast<uint8_t>(rec.BtrLen + 2);
}
inline uint8_t BtwWords(const BtModRec& rec) {
    return static_cast<uint8_t>(rec.BtwLen + 2);
}

}  // namespace velt
