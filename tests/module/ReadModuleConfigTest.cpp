#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "compare/ConfigDiff.h"
#include "export/PlantFixture.h"
#include "module/OnlineCommands.h"
#include "support/ModelCompare.h"
#include "support/ModelSamples.h"
#include "support/OnlineFixture.h"

namespace velt {
namespace {

// Compare with Module: the module's configuration is read into a second model with the upload's
// checks, and the document's model (with its empty name) and tree are left as they were.
class ReadModuleConfigTest : public test::OnlineTest {
  protected:
    void StorePlant() {
        test::WritePlantTemplates(dir);
        RioModel plant;
        test::BuildPlant(plant);
        test::SetText(plant.Cfg.VeltName, "PLANT");
        ApplyCheckSum(plant.Cfg);
        sim.State.StoredImage = plant.Cfg;
    }
    std::unique_ptr<RioModel> inModule = std::make_unique<RioModel>();
};

TEST_F(ReadModuleConfigTest, ReadsIntoTheSecondModelOnly) {
    StorePlant();
    Start();
    const RioModel before = *model;                        // empty, no name
    host.Expect("BT Module Template", MsgAnswer::Ignore);  // the plant's GONE has no template
    auto c = Ctx();
    ASSERT_TRUE(ReadModuleConfig(c, *inModule));

    EXPECT_TRUE(test::SameConfiguration(before, *model)) << "the document's configuration changed";
    EXPECT_EQ(0, listener.modified);
    EXPECT_EQ(0, listener.rebuilds);
    EXPECT_EQ(0, listener.rootLabels);
    EXPECT_EQ(0u, link->ConnectedIp());

    RioModel plant;
    test::BuildPlant(plant);
    test::SetText(plant.Cfg.VeltName, "PLANT");
    EXPECT_TRUE(DiffConfigs(plant, *inModule).empty());
    EXPECT_EQ(0xF0, inModule->RackActMask[5]);
    EXPECT_FALSE(inModule->ClxOutIsFree(4, 1, 0));
}

TEST_F(ReadModuleConfigTest, RefusedImageLeavesTheSecondModelEmpty) {
    StorePlant();
    sim.State.StoredImage.MonInpMapTbl[3].Block = 15;  // outside the blocks
    ApplyCheckSum(sim.State.StoredImage);
    Start();
    test::BuildPlant(*inModule);
    host.Expect("BuildRioConfig", MsgAnswer::Ok);
    auto c = Ctx();
    EXPECT_FALSE(ReadModuleConfig(c, *inModule));
    ASSERT_EQ(1u, host.asked.size());
    EXPECT_EQ("BuildRioConfig", host.asked[0].Caption);
    EXPECT_TRUE(test::SameConfiguration(RioModel(), *inModule));
    EXPECT_TRUE(test::SameConfiguration(RioModel(), *model));
    EXPECT_EQ(0u, link->ConnectedIp());
}

}  // namespace
}  // namespace velt
