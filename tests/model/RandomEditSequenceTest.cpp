#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "model/ConsistencyCheck.h"
#include "model/TreeLabels.h"
#include "support/MirrorTree.h"
#include "support/RandomEditor.h"

namespace velt {
namespace {

// The first difference between the tree the commands maintained and the tree computed afresh.
std::string TreeDifference(const std::vector<TreeItem>& kept, const std::vector<TreeItem>& fresh) {
    for (size_t k = 0; k < std::min(kept.size(), fresh.size()); ++k) {
        const TreeItem& a = kept[k];
        const TreeItem& b = fresh[k];
        if (a.Tag != b.Tag || a.Level != b.Level || a.Label != b.Label || a.Icon != b.Icon)
            return "item " + std::to_string(k) + ": kept '" + a.Label + "' icon " + std::to_string(a.Icon) +
                   ", expected '" + b.Label + "' icon " + std::to_string(b.Icon);
    }
    if (kept.size() != fresh.size())
        return "kept " + std::to_string(kept.size()) + " items, expected " + std::to_string(fresh.size());
    return {};
}

class RandomEditSequence : public ::testing::TestWithParam<unsigned> {};

// After every edit: the invariants hold, the tree the edit reports kept up to date shows exactly
// what the model holds, and a change of the image was reported as a modification.
TEST_P(RandomEditSequence, ModelStaysConsistent) {
    const unsigned seed = GetParam();
    std::mt19937 rng(seed);
    RioModel model;
    test::MirrorTree tree(model);
    model.SetListener(&tree);
    test::RandomEditor editor(model, rng);
    int mapped = 0;
    for (int step = 0; step < 1500; ++step) {
        const RioCfg before = model.Cfg;
        const int modifiedBefore = tree.modified;
        const std::string op = editor.Step();
        const std::string where = "seed " + std::to_string(seed) + " step " + std::to_string(step) + " " + op;
        if (auto m = CheckEditedModel(model)) FAIL() << where << ": " << *m;
        const std::string diff = TreeDifference(tree.Items(), ListTree(model));
        ASSERT_EQ("", diff) << where;
        if (std::memcmp(&before, &model.Cfg, sizeof before) != 0) {
            ASSERT_GT(tree.modified, modifiedBefore) << where << ": changed without MarkModified";
        }
        for (const MapEntry& e : model.Cfg.BtrMapTbl) mapped += e.IsMapped() ? 1 : 0;
    }
    EXPECT_GT(mapped, 0) << "seed " << seed << ": the sequence never mapped a BT module";
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomEditSequence, ::testing::Values(1u, 2u, 3u, 20261216u, 4242u, 777u));

}  // namespace
}  // namespace velt
