#include <gtest/gtest.h>

#include <cstring>

#include "export/PlantFixture.h"
#include "module/OnlineCommands.h"
#include "support/OnlineFixture.h"

namespace velt {
namespace {

using test::OnlineTest;

std::vector<std::string> ImageReads() {
    std::vector<std::string> pieces;
    for (unsigned offset = 0; offset < kRioCfgSize; offset += 4096)
        pieces.push_back("ReadRioCfg offset=" + std::to_string(offset) +
                         " length=" + std::to_string(std::min<size_t>(4096, kRioCfgSize - offset)));
    return pieces;
}

bool IsEmptyConfiguration(const RioModel& model) {
    const RioModel empty;
    return std::memcmp(&empty.Cfg, &model.Cfg, sizeof empty.Cfg) == 0 &&
           model.RackGrpMask == empty.RackGrpMask && model.ClxInpUse == empty.ClxInpUse &&
           model.ClxOutUse == empty.ClxOutUse;
}

class UploadTest : public OnlineTest {
  protected:
    // The module stores the plant's image, prepared as a download leaves it.
    void StorePlant(bool withMissingTemplate) {
        test::WritePlantTemplates(dir);
        RioModel plant;
        test::BuildPlant(plant);
        if (!withMissingTemplate) {
            UnmapBtModule(plant, 62);
            std::memset(&plant.BtMod(62), 0, sizeof(BtModRec));
        }
        ApplyCheckSum(plant.Cfg);
        sim.State.StoredImage = plant.Cfg;
        expected_ = plant.Cfg;
    }
    RioCfg expected_{};
};

TEST_F(UploadTest, TakesTheModulesConfigurationAndRebuildsEverything) {
    StorePlant(false);
    Start();
    auto c = Ctx();
    EXPECT_TRUE(UploadConfig(c));

    EXPECT_TRUE(host.asked.empty());
    EXPECT_EQ(Concat({{"Identify"}, ImageReads()}), Requests());
    EXPECT_EQ(0, std::memcmp(&expected_, &model->Cfg, sizeof expected_));
    // The derived state follows the new image: rack 05's active groups and the words of its maps.
    EXPECT_EQ(0xF0, model->RackActMask[5]);
    EXPECT_FALSE(model->ClxInpIsFree(10, 0, 10));
    EXPECT_FALSE(model->ClxOutIsFree(4, 1, 0));
    EXPECT_GE(listener.modified, 1) << "BuildRioConfig marks the document modified";
    EXPECT_EQ(1, listener.rebuilds);
    EXPECT_EQ(0u, link->ConnectedIp());
    EXPECT_EQ(0, doc.untitled) << "the upload keeps the document's file name";
}

struct UploadFailure {
    const char* label;
    void (*spoil)(RioCfg&);
    const char* caption;
    const char* text;  // nullptr: any text
};

class UploadFailureTest : public UploadTest, public ::testing::WithParamInterface<UploadFailure> {};

TEST_P(UploadFailureTest, ShowsTheMessageAndLeavesAnEmptyConfiguration) {
    const UploadFailure& f = GetParam();
    StorePlant(false);
    f.spoil(sim.State.StoredImage);
    Start();
    test::BuildPlant(*model);  // the configuration before the upload is replaced either way
    host.Expect(f.caption, MsgAnswer::Ok);
    auto c = Ctx();
    EXPECT_FALSE(UploadConfig(c));

    ASSERT_EQ(1u, host.asked.size());
    if (f.text != nullptr) {
        EXPECT_EQ(f.text, host.asked[0].Text);
    }
    EXPECT_EQ(MsgIcon::Error, host.asked[0].Icon);
    EXPECT_TRUE(IsEmptyConfiguration(*model));
    EXPECT_EQ(1, listener.rebuilds);
    EXPECT_EQ(0u, link->ConnectedIp());
}

INSTANTIATE_TEST_SUITE_P(
    Images, UploadFailureTest,
    ::testing::Values(UploadFailure{"BadCheckSum", [](RioCfg& cfg) { cfg.RackTbl[200] ^= 0x01; },
                                    "ReadRioCfg", "RioCfg Invalid, CheckSum Invalid"},
                      UploadFailure{"NoCheckPattern",
                                    [](RioCfg& cfg) {
                                        cfg.CheckPattern = 0;
                                        ApplyCheckSum(cfg);
                                        cfg.CheckPattern = 0;
                                        cfg.CheckSum = 0;
                                    },
                                    "ReadRioCfg", "RioCfg Invalid, Check Pattern Not Found"},
                      // A well-formed image whose rack layout overlaps itself.
                      UploadFailure{"OverlappingRacks",
                                    [](RioCfg& cfg) {
                                        cfg.RackTbl[20] = 0x82;
                                        cfg.RackTbl[21] = 0x81;
                                        ApplyCheckSum(cfg);
                                    },
                                    "BuildRioConfig", "ERROR: Rack 5 I/O Group overlap @ 2"},
                      // Outside input: a map entry naming block 20 must never reach the occupancy tables.
                      UploadFailure{"BlockOutOfRange",
                                    [](RioCfg& cfg) {
                                        cfg.MonInpMapTbl[3] = {20, 0};
                                        ApplyCheckSum(cfg);
                                    },
                                    "BuildRioConfig", nullptr}),
    [](const auto& p) { return std::string(p.param.label); });

struct TemplateAnswer {
    const char* label;
    MsgAnswer answer;
    bool kept;
};

class UploadTemplateTest : public UploadTest, public ::testing::WithParamInterface<TemplateAnswer> {};

TEST_P(UploadTemplateTest, MissingTemplateIsAskedAbortRetryIgnore) {
    StorePlant(true);
    Start();
    host.Expect("BT Module Template", GetParam().answer);
    auto c = Ctx();
    EXPECT_EQ(GetParam().kept, UploadConfig(c));

    ASSERT_EQ(1u, host.asked.size());
    EXPECT_EQ("Unable to Open BtModule Template File GONE.BtModTpl\r\n", host.asked[0].Text);
    EXPECT_EQ(MsgButtons::AbortRetryIgnore, host.asked[0].Buttons);
    EXPECT_EQ(MsgIcon::Warning, host.asked[0].Icon);
    if (GetParam().kept) {
        EXPECT_EQ(0, std::memcmp(&expected_, &model->Cfg, sizeof expected_));
    } else {
        EXPECT_TRUE(IsEmptyConfiguration(*model));
    }
    EXPECT_EQ(0u, link->ConnectedIp());
}

INSTANTIATE_TEST_SUITE_P(Answers, UploadTemplateTest,
                         ::testing::Values(TemplateAnswer{"IgnoreKeeps", MsgAnswer::Ignore, true},
                                           TemplateAnswer{"AbortEmpties", MsgAnswer::Abort, false}),
                         [](const auto& p) { return std::string(p.param.label); });

}  // namespace
}  // namespace velt
