#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "export/PlantFixture.h"
#include "files/ConfigReader.h"
#include "files/ConfigWriter.h"
#include "model/ConsistencyCheck.h"
#include "module/OnlineCommands.h"
#include "support/IgnoringHost.h"
#include "support/ModelCompare.h"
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
            // Without its module the position holds nothing, as after a file read (an upload clears
            // the offsets of unmapped entries, which no file carries).
            plant.Cfg.BtwMapTbl[62] = {kUnmapped, kUnmapped};
            plant.Cfg.BtrMapTbl[62] = {kUnmapped, kUnmapped};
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
    // cppcheck-suppress unusedStructMember ; read by the test-name generator through param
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

// Images a hostile-module run uploaded and saved into files that the reader then refused: entries of
// a rack for a kind of partial rack it lacks, a Baud without a name, a name a file line cannot hold.
// Each uploads, and the file it saves reads back to the same configuration and the same bytes.
struct SavedUpload {
    // cppcheck-suppress unusedStructMember ; read by the test-name generator through param
    const char* label;
    // cppcheck-suppress unusedStructMember ; read through GetParam(), which cppcheck cannot follow
    void (*spoil)(RioCfg&);
    // cppcheck-suppress unusedStructMember ; read through GetParam(), which cppcheck cannot follow
    void (*expect)(const RioModel&);
};

class UploadSavesReadableFile : public UploadTest, public ::testing::WithParamInterface<SavedUpload> {};

TEST_P(UploadSavesReadableFile, SavedFileReadsBackToTheUploadedConfiguration) {
    RioModel empty;
    sim.State.StoredImage = empty.Cfg;
    GetParam().spoil(sim.State.StoredImage);
    ApplyCheckSum(sim.State.StoredImage);
    Start();
    auto c = Ctx();
    ASSERT_TRUE(UploadConfig(c));
    EXPECT_EQ(std::nullopt, CheckEditedModel(*model));
    GetParam().expect(*model);

    const std::string saved = WriteConfig(*model);
    auto read = std::make_unique<RioModel>();
    test::IgnoringHost readHost;
    std::istringstream in(saved);
    ASSERT_TRUE(ReadConfig(in, *read, readHost, "", *tpl)) << readHost.messages << saved;
    ApplyCheckSum(read->Cfg);
    ApplyCheckSum(model->Cfg);
    EXPECT_TRUE(test::SameConfiguration(*model, *read));
    EXPECT_EQ(saved, WriteConfig(*read));
}

INSTANTIATE_TEST_SUITE_P(
    Images, UploadSavesReadableFile,
    ::testing::Values(
        // MonOutMapTbl[0] = block 0, offset 0, and no rack 0: the entry is dropped.
        SavedUpload{"MonOutOfMissingRack",
                    [](RioCfg& cfg) {
                        cfg.MonOutMapTbl[0] = {0, 0};
                    },
                    [](const RioModel& m) {
                        EXPECT_FALSE(m.Cfg.MonOutMapTbl[0].IsMapped());
                        EXPECT_TRUE(m.ClxInpIsFree(10, 0, 0));
                    }},
        // Rack 1 is active only: its monitored-input entry is dropped, its output entry kept.
        SavedUpload{"MonInpOfActiveRack",
                    [](RioCfg& cfg) {
                        cfg.RackTbl[4] = 0xC3;
                        cfg.MonInpMapTbl[1] = {2, 20};
                        cfg.MonOutMapTbl[1] = {2, 40};
                    },
                    [](const RioModel& m) {
                        EXPECT_FALSE(m.Cfg.MonInpMapTbl[1].IsMapped());
                        EXPECT_TRUE(m.ClxInpIsFree(10, 2, 20));
                        EXPECT_FALSE(m.ClxInpIsFree(10, 2, 40));
                    }},
        // Rack 2 is monitored only: its active-input entry is dropped.
        SavedUpload{"ActInpOfMonitoredRack",
                    [](RioCfg& cfg) {
                        cfg.RackTbl[8] = 0x83;
                        cfg.ActInpMapTbl[2] = {1, 0};
                    },
                    [](const RioModel& m) {
                        EXPECT_FALSE(m.Cfg.ActInpMapTbl[2].IsMapped());
                        EXPECT_TRUE(m.ClxOutIsFree(10, 1, 0));
                    }},
        SavedUpload{"BaudWithoutName", [](RioCfg& cfg) { cfg.Baud = 192; },
                    [](const RioModel& m) { EXPECT_EQ(kBaudAuto, m.Cfg.Baud); }},
        // Quotes and line breaks are dropped as the writer drops them; the name keeps the rest.
        SavedUpload{"NameAFileLineCannotHold",
                    [](RioCfg& cfg) {
                        const char name[] = "LINE3\nVELT \"x\"\r\x1b[31m-and-more-than-31-chars";
                        std::memcpy(cfg.VeltName.data(), name, cfg.VeltName.size());
                    },
                    [](const RioModel& m) {
                        EXPECT_EQ("LINE3VELT x\x1b[31m-and-more-t", std::string(m.Cfg.VeltName.data()));
                    }}),
    [](const auto& p) { return std::string(p.param.label); });

struct TemplateAnswer {
    // cppcheck-suppress unusedStructMember ; read by the test-name generator through param
    const char* label;
    // cppcheck-suppress unusedStructMember ; read through GetParam(), which cppcheck cannot follow
    MsgAnswer answer;
    // cppcheck-suppress unusedStructMember ; read through GetParam(), which cppcheck cannot follow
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
