/*
 * Gives addresses to unmapped entries in four passes: rack inputs, rack outputs, BT entries that
 * take input words, then BT reads of active groups, which take output words. Each pass skips
 * entries that are already mapped and returns a message at its first failure, which ends AutoMap.
 * Passes that allocate on the same side compete for its free words, so their order affects the
 * addresses.
 */
#include "model/AutoMap.h"

#include <array>

#include "model/ClxAlloc.h"

namespace velt {
namespace {

// A BT map entry waiting for its place, with the words it needs.
struct BtPlaceItem {
    // cppcheck-suppress unusedStructMember ; read where the list is placed, through items[k]
    MapEntry* Entry;
    // cppcheck-suppress unusedStructMember ; read where the list is placed, through items[k]
    uint8_t Words;
};

// At most two entries per BT position; a fixed list keeps AutoMap free of allocation.
using BtPlaceList = std::array<BtPlaceItem, size_t{2} * kBtModCount>;

// Goes by quarter, four to a rack, so quarters 4 to 7 all lead to entry 1 of a table. The first
// one in use gets the address and the others find the entry mapped. A rack with both active and
// other quarters gets an entry in both tables.
ErrorText PlaceRackInputs(RioModel& model) {
    for (int q = 0; q < kRackQtrCount; ++q) {
        const uint8_t v = model.Cfg.RackTbl[static_cast<size_t>(q)];
        if (v == 0) continue;
        const auto r = static_cast<size_t>(q / 4);
        if (v & kRackActive) {
            MapEntry& e = model.Cfg.ActInpMapTbl[r];
            if (!e.IsMapped() && !ClxOutAlloc(model, kRackMapWords, e))
                return std::string("Allocate Rack: Unable to map Scheduled Output Address");
        } else {
            MapEntry& e = model.Cfg.MonInpMapTbl[r];
            if (!e.IsMapped() && !ClxInpAlloc(model, kRackMapWords, e))
                return std::string("Allocate Rack: Unable to map Scheduled Input Address");
        }
    }
    return std::nullopt;
}

// Unlike for the inputs, kRackActive plays no part: the output entry of a rack in use is an input
// allocation either way.
ErrorText PlaceRackOutputs(RioModel& model) {
    for (int q = 0; q < kRackQtrCount; ++q) {
        if (model.Cfg.RackTbl[static_cast<size_t>(q)] == 0) continue;
        MapEntry& e = model.Cfg.MonOutMapTbl[static_cast<size_t>(q / 4)];
        if (!e.IsMapped() && !ClxInpAlloc(model, kRackMapWords, e))
            return std::string("Allocate Rack: Unable to map Scheduled Input Address");
    }
    return std::nullopt;
}

// The items are placed in the order collected (ascending position, write before read).
template <typename Alloc>
bool PlaceAll(RioModel& model, const BtPlaceList& items, size_t count, Alloc alloc) {
    // Only the first count items are read; the rest of the list is uninitialised or left from the
    // previous pass.
    for (size_t k = 0; k < count; ++k)
        if (!alloc(model, items[k].Words, *items[k].Entry)) return false;
    return true;
}

ErrorText PlaceBtInputs(RioModel& model, BtPlaceList& items) {
    size_t count = 0;
    for (int i = 0; i < kBtModCount; ++i) {
        const BtModRec& rec = model.BtMod(i);
        if (!rec.IsDefined()) continue;
        MapEntry& btw = model.Cfg.BtwMapTbl[static_cast<size_t>(i)];
        if (!btw.IsMapped()) items[count++] = {&btw, BtwWords(rec)};
        MapEntry& btr = model.Cfg.BtrMapTbl[static_cast<size_t>(i)];
        // The read of an active group is left to PlaceBtOutputs, which allocates it on the output
        // side.
        if (!model.IsBtGroupActive(i) && !btr.IsMapped()) items[count++] = {&btr, BtrWords(rec)};
    }
    if (!PlaceAll(model, items, count, ClxInpAlloc))
        return std::string("Allocate Monitored BT Module: Unable to map Scheduled Input Address");
    return std::nullopt;
}

ErrorText PlaceBtOutputs(RioModel& model, BtPlaceList& items) {
    size_t count = 0;
    for (int i = 0; i < kBtModCount; ++i) {
        const BtModRec& rec = model.BtMod(i);
        MapEntry& btr = model.Cfg.BtrMapTbl[static_cast<size_t>(i)];
        if (rec.IsDefined() && model.IsBtGroupActive(i) && !btr.IsMapped())
            items[count++] = {&btr, BtrWords(rec)};
    }
    if (!PlaceAll(model, items, count, ClxOutAlloc))
        return std::string("Allocate BT Module: Unable to map Scheduled Output Address");
    return std::nullopt;
}

}  // namespace

ErrorText AutoMap(RioModel& model) {
    // Comes before the passes because one that fails may already have placed entries.
    model.MarkModified();
    BtPlaceList items;
    if (auto m = PlaceRackInputs(model)) return m;
    if (auto m = PlaceRackOutputs(model)) return m;
    if (auto m = PlaceBtInputs(model, items)) return m;
    return PlaceBtOutputs(model, items);
}

}  // namespace velt
