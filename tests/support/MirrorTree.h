/*
 * Keeps a flat map from item tag to parent, level, icon and label, and changes it only when the
 * model reports a change. Labels and icons are computed from the model at the moment of the call,
 * so the model must be up to date before it reports. Items then turns the map into a list in
 * display order for comparison with a fresh one.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "model/ModelListener.h"
#include "model/TreeLabels.h"

namespace velt::test {

// A headless network tree: applies the tree operations the way the view does, keeping each item's
// label and icon as last computed. After any command it must show what ListTree computes afresh;
// a missing refresh leaves a stale label, a wrong delete or insert a wrong shape. An operation on an
// item that does not exist fails the test.
class MirrorTree final : public ModelListener {
  public:
    // The model is held by reference and must outlive the tree.
    explicit MirrorTree(const RioModel& model) : model_(model) { RebuildTree(); }

    void MarkModified() override { ++modified; }

    void RebuildTree() override {
        items_.clear();
        items_[kRootTag] = {0, kIconRoot, 0, {}};
        UpdateRootLabel();
        // A zero entry in RackTbl means that no partial rack starts at this quarter.
        for (int q = 0; q < kRackQtrCount; ++q)
            if (model_.Cfg.RackTbl[static_cast<size_t>(q)] != 0) InsertPartialRackItem(q);
    }
    void UpdateAllLabels() override {
        UpdateRootLabel();
        int lastRack = -1;
        for (int q = 0; q < kRackQtrCount; ++q) {
            if (model_.Cfg.RackTbl[static_cast<size_t>(q)] == 0) continue;
            // Quarters of one rack follow each other, so its label is refreshed once: q = 4 and q
            // = 6 both give rack 1, and only the first updates it.
            if (q / 4 != lastRack) UpdateRackLabel(lastRack = q / 4);
            UpdatePartialRackLabel(q);
            // The slots come from the model, not from the tree, so a slot that was never inserted
            // is reported as missing here.
            for (int m = FirstSlotOfPartialRack(q); m <= LastSlotOfPartialRack(model_, q); ++m)
                UpdateModuleLabel(m);
        }
    }
    void UpdateRootLabel() override { Existing(kRootTag).Label = RootLabel(model_); }
    void UpdateRackLabel(int rack) override {
        Item& it = Existing(ItemTag(ItemKind::Rack, rack));
        it.Label = RackLabel(model_, rack);
        it.Icon = RackIconIndex(model_, rack);
    }
    // Changes the label only; the icon stays as computed at insertion.
    void UpdatePartialRackLabel(int q) override {
        Existing(ItemTag(ItemKind::PartialRack, q)).Label = PartialRackLabel(model_, q);
    }
    void UpdateModuleLabel(int m) override {
        Item& it = Existing(ItemTag(ItemKind::ModuleSlot, m));
        it.Label = ModuleSlotLabel(model_, m);
        it.Icon = ModuleSlotIconIndex(model_, m);
    }
    void InsertPartialRackItem(int q) override {
        const int rack = q / 4;
        const uint32_t rackTag = ItemTag(ItemKind::Rack, rack);
        // The first partial rack of a rack brings the rack item with it.
        if (!items_.contains(rackTag)) {
            items_[rackTag] = {kRootTag, RackIconIndex(model_, rack), 1, {}};
            UpdateRackLabel(rack);
        }
        const uint32_t tag = ItemTag(ItemKind::PartialRack, q);
        // Does not stop the test; the existing item is then replaced.
        EXPECT_FALSE(items_.contains(tag)) << "partial rack inserted twice: " << q;
        items_[tag] = {rackTag, PartialRackIconIndex(model_, q), 2, {}};
        UpdatePartialRackLabel(q);
        // Needed for a rack that was already there, whose label and icon are computed again with
        // the new quarter in the model.
        UpdateRackLabel(rack);
        for (int m = FirstSlotOfPartialRack(q); m <= LastSlotOfPartialRack(model_, q); ++m) {
            items_[ItemTag(ItemKind::ModuleSlot, m)] = {tag, kIconDiscreteSlot, 3, {}};
            UpdateModuleLabel(m);
        }
    }
    void DeleteRackItem(int rack) override { Remove(ItemTag(ItemKind::Rack, rack)); }
    // The rack item stays, even when this was its last partial rack, until DeleteRackItem is
    // called.
    void DeletePartialRackItem(int q) override { Remove(ItemTag(ItemKind::PartialRack, q)); }
    void DeleteModuleItem(int m) override { Remove(ItemTag(ItemKind::ModuleSlot, m)); }

    // The tree in display order; children sort by tag, which is the order the view inserts them in.
    [[nodiscard]] std::vector<TreeItem> Items() const {
        std::map<uint32_t, std::vector<uint32_t>> children;
        for (const auto& [t, item] : items_)
            if (t != kRootTag) children[item.Parent].push_back(t);
        std::vector<TreeItem> out;
        Walk(kRootTag, children, out);
        return out;
    }

    int modified = 0;

  private:
    struct Item {
        uint32_t Parent = 0;
        int Icon = 0;
        int Level = 0;
        std::string Label;
    };

    // Callers write through the result, so a missing tag gets scratch_: the failure is recorded
    // and the test can go on without changing a real item.
    Item& Existing(uint32_t tag) {
        auto it = items_.find(tag);
        if (it == items_.end()) {
            ADD_FAILURE() << "tree operation on a missing item 0x" << std::hex << tag;
            return scratch_;
        }
        return it->second;
    }
    void Remove(uint32_t tag) {
        // Called only to report a missing item; its result is not needed.
        Existing(tag);
        // Collected first, because the recursive calls erase from items_ and would invalidate the
        // iterator of a loop over it.
        std::vector<uint32_t> children;
        for (const auto& [t, item] : items_)
            if (item.Parent == tag && t != tag) children.push_back(t);
        for (uint32_t c : children) Remove(c);
        items_.erase(tag);
    }
    void Walk(uint32_t tag, std::map<uint32_t, std::vector<uint32_t>>& children,
              std::vector<TreeItem>& out) const {
        const Item& item = items_.at(tag);
        out.push_back({tag, item.Level, item.Label, item.Icon});
        // The lookup adds an empty list for an item without children, which is why the map is not
        // const. References into a std::map stay valid while deeper calls add such entries.
        for (uint32_t c : children[tag]) Walk(c, children, out);
    }

    const RioModel& model_;
    std::map<uint32_t, Item> items_;
    Item scratch_{};
};

}  // namespace velt::test
