#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <sstream>

#include "files/ConfigReader.h"
#include "files/ConfigWriter.h"
#include "support/ModelSamples.h"

namespace velt {
namespace {

// Answers every template question with Ignore: the round trip is about the configuration, and the
// random Types name no template.
class IgnoringHost : public Host {
  public:
    MsgAnswer Ask(const std::string&, const std::string& caption, MsgButtons, MsgIcon) override {
        if (caption != "BT Module Template") ++unexpected;
        return MsgAnswer::Ignore;
    }
    bool RunDialog(DialogState&) override { return false; }
    std::optional<std::string> ChooseOpenFile(const FileChooser&) override { return std::nullopt; }
    std::optional<std::string> ChooseSaveFile(const FileChooser&) override { return std::nullopt; }
    int unexpected = 0;
};

void ExpectSameModel(const RioModel& a, const RioModel& b) {
    EXPECT_EQ(0, std::memcmp(&a.Cfg, &b.Cfg, sizeof a.Cfg)) << "image";
    EXPECT_EQ(a.RackGrpMask, b.RackGrpMask);
    EXPECT_EQ(a.QtrGrpMask, b.QtrGrpMask);
    EXPECT_EQ(a.RackActMask, b.RackActMask);
    EXPECT_EQ(a.QtrActMask, b.QtrActMask);
    EXPECT_EQ(a.ClxInpUse, b.ClxInpUse);
    EXPECT_EQ(a.ClxOutUse, b.ClxOutUse);
}

void RoundTrip(const RioModel& original) {
    const std::string first = WriteConfig(original);
    RioModel read;
    IgnoringHost host;
    auto tpl = std::make_unique<BtModTpl>();
    std::istringstream in(first);
    ASSERT_TRUE(ReadConfig(in, read, host, "", *tpl));
    EXPECT_EQ(0, host.unexpected);
    ExpectSameModel(original, read);
    EXPECT_EQ(first, WriteConfig(read));
}

TEST(ConfigRoundTrip, RandomValidModelsReadBackIdentically) {
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        auto model = std::make_unique<RioModel>();
        test::RandomValidModel(*model, rng);
        RoundTrip(*model);
        if (HasFailure()) break;
    }
}

TEST(ConfigRoundTrip, LargestModelReadsBackIdentically) {
    auto model = std::make_unique<RioModel>();
    test::LargestModel(*model);
    RoundTrip(*model);
}

TEST(ConfigRoundTrip, EmptyModelReadsBackIdentically) {
    RoundTrip(RioModel());
}

}  // namespace
}  // namespace velt
