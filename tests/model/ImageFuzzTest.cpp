#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "files/ConfigReader.h"
#include "files/ConfigWriter.h"
#include "model/AutoMap.h"
#include "model/ConsistencyCheck.h"
#include "model/FindUnmapped.h"
#include "model/TreeLabels.h"
#include "support/IgnoringHost.h"
#include "support/ModelCompare.h"
#include "support/RandomEditor.h"

namespace velt {
namespace {

// An accepted image is what an upload saves: the file it writes must read back to the same model
// (image, masks, occupancy) and write the same bytes again. The check pattern and sum only seal the
// image on its way to the module; both sides are sealed alike before they are compared.
void ExpectFileRoundTrip(const RioModel& model, const std::string& where) {
    const std::string first = WriteConfig(model);
    auto read = std::make_unique<RioModel>();
    auto tpl = std::make_unique<BtModTpl>();
    test::IgnoringHost host;
    std::istringstream in(first);
    ASSERT_TRUE(ReadConfig(in, *read, host, "", *tpl)) << where << ": " << host.messages << first;
    auto sealed = std::make_unique<RioModel>(model);
    ApplyCheckSum(sealed->Cfg);
    ApplyCheckSum(read->Cfg);
    EXPECT_TRUE(test::SameConfiguration(*sealed, *read)) << where << "\n" << first;
    EXPECT_EQ(first, WriteConfig(*read)) << where;
}

// Every image either is refused with a message or yields a consistent model that the labels, the
// allocation and further edits can work on, and that a file carries unchanged. Run under
// AddressSanitizer this also shows that no byte pattern makes the model touch memory outside its tables.
class ImageFuzz : public ::testing::Test {
  protected:
    void Feed(const RioCfg& image, std::mt19937& rng, const std::string& where) {
        RioModel model;
        model.Cfg = image;
        if (auto m = model.BuildRioConfig()) {
            ASSERT_EQ(0u, m->rfind("ERROR: ", 0)) << where << ": " << *m;
            ++refused;
            return;
        }
        ++accepted;
        if (auto m = CheckConsistency(model)) FAIL() << where << ": " << *m;
        if (auto m = CheckEditedModel(model)) FAIL() << where << ": " << *m;
        ExpectFileRoundTrip(model, where);
        if (HasFailure()) return;
        const auto items = ListTree(model);
        ASSERT_FALSE(items.empty());
        (void)FindUnmapped(model);
        test::RandomEditor editor(model, rng);
        for (int step = 0; step < 12; ++step) {
            const std::string op = editor.Step();
            if (auto m = CheckConsistency(model))
                FAIL() << where << " edit " << step << " " << op << ": " << *m;
        }
        (void)AutoMap(model);
        if (auto m = CheckConsistency(model)) FAIL() << where << " after AutoMap: " << *m;
    }

    int refused = 0;
    int accepted = 0;
};

uint8_t InterestingByte(std::mt19937& rng) {
    static constexpr uint8_t kValues[] = {0,    1,    2,    3,    0x80, 0x81, 0x82, 0x83, 0xC0, 0xC1,
                                          0xC2, 0xC3, 0x43, 0x9F, 14,   15,   64,   65,   66,   182,
                                          183,  238,  239,  246,  247,  248,  0xFE, 0xFF};
    if (rng() % 3 == 0) return static_cast<uint8_t>(rng());
    return kValues[rng() % std::size(kValues)];
}

TEST_F(ImageFuzz, RandomBytes) {
    const unsigned seed = 7001;
    std::mt19937 rng(seed);
    for (int n = 0; n < 300; ++n) {
        RioCfg image;  // NOLINT(cppcoreguidelines-pro-type-member-init): every byte is set next
        for (uint8_t& b : ImageBytes(image)) b = static_cast<uint8_t>(rng());
        Feed(image, rng, "seed " + std::to_string(seed) + " image " + std::to_string(n));
    }
    EXPECT_GT(refused, 0);
}

// Images shaped like real ones: a few racks, sparse BT modules and entries, with odd values mixed in.
TEST_F(ImageFuzz, StructuredRandomImages) {
    const unsigned seed = 7002;
    std::mt19937 rng(seed);
    for (int n = 0; n < 600; ++n) {
        RioModel blank;
        RioCfg image = blank.Cfg;
        const unsigned sparsity = 2 + static_cast<unsigned>(rng() % 300);  // a few images dense, most sparse
        auto chance = [&] { return rng() % sparsity == 0; };
        auto rare = [&] { return rng() % (sparsity * 10UL) == 0; };
        std::array<uint8_t, kRackCount> groups{};  // groups of the well-formed partial racks laid out
        for (int r = 0; r < kRackCount; ++r) {
            if (rng() % 4 != 0) continue;
            const int qs = static_cast<int>(rng() % 4);
            const int qe = qs + static_cast<int>(rng() % static_cast<unsigned>(4 - qs));
            image.RackTbl[static_cast<size_t>(r) * 4 + static_cast<size_t>(qs)] =
                static_cast<uint8_t>(0x80 | (rng() % 2 == 0 ? 0x40 : 0) | qe);
            groups[static_cast<size_t>(r)] = QuarterMask(qs, qe);
        }
        for (uint8_t& b : image.RackTbl)
            if (rare()) b = InterestingByte(rng);
        auto entry = [&](MapEntry& e) {
            if (chance()) e = {static_cast<uint8_t>(rng() % 17), InterestingByte(rng)};
        };
        for (auto* table : {&image.MonInpMapTbl, &image.MonOutMapTbl, &image.ActInpMapTbl})
            for (MapEntry& e : *table) entry(e);
        for (int i = 0; i < kBtModCount; ++i) {
            const bool configured = (groups[static_cast<size_t>(BtRack(i))] & (1u << BtGroup(i))) != 0;
            if (!(configured ? rng() % 3 == 0 : rare())) continue;
            BtModRec& rec = image.BtModTbl[static_cast<size_t>(i)];
            rec.Flags = static_cast<uint32_t>(rng() % 4);
            rec.BtrLen = rare() ? InterestingByte(rng) : static_cast<uint8_t>(rng() % 65);
            rec.BtwLen = static_cast<uint8_t>(rng() % 65);
            if (rng() % 8 == 0)
                image.BtrMapTbl[static_cast<size_t>(i)] = {static_cast<uint8_t>(rng() % 15),
                                                           static_cast<uint8_t>(rng() % 183)};
            entry(image.BtwMapTbl[static_cast<size_t>(i)]);
        }
        Feed(image, rng, "seed " + std::to_string(seed) + " image " + std::to_string(n));
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(accepted, 0);
}

// Valid images from random editing, with a few bytes changed where they matter most.
TEST_F(ImageFuzz, MutatedValidImages) {
    const unsigned seed = 7003;
    std::mt19937 rng(seed);
    for (int n = 0; n < 20; ++n) {
        RioModel source;
        test::RandomEditor editor(source, rng);
        for (int step = 0; step < 100; ++step) editor.Step();
        (void)AutoMap(source);
        for (int k = 0; k < 20; ++k) {
            RioCfg image = source.Cfg;
            auto bytes = ImageBytes(image);
            const int changes = 1 + static_cast<int>(rng() % 4);
            for (int c = 0; c < changes; ++c) {
                size_t at = 0;
                switch (rng() % 4) {
                    case 0:
                        at = offsetof(RioCfg, RackTbl) + rng() % kRackQtrCount;
                        break;
                    case 1:
                        at = offsetof(RioCfg, BtrMapTbl) +
                             rng() % (offsetof(RioCfg, RackTbl) - offsetof(RioCfg, BtrMapTbl));
                        break;
                    case 2:
                        at = rng() % sizeof(image.BtModTbl);
                        break;
                    default:
                        at = rng() % kRioCfgSize;
                        break;
                }
                bytes[at] = InterestingByte(rng);
            }
            Feed(image, rng,
                 "seed " + std::to_string(seed) + " image " + std::to_string(n) + "." + std::to_string(k));
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(accepted, 0);
}

}  // namespace
}  // namespace velt
