/*
 * Writes a model as configuration text, reads the text into a new model, compares the two and
 * writes the copy again, which must give the same text. The models come from random valid data,
 * from random edits, from the largest configuration and from an empty one. The original is
 * normalised before the comparison, because the text does not carry every byte of it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <sstream>

#include "files/ConfigReader.h"
#include "files/ConfigWriter.h"
#include "support/IgnoringHost.h"
#include "support/ModelCompare.h"
#include "support/ModelSamples.h"
#include "support/RandomEditor.h"

namespace velt {
namespace {

using test::IgnoringHost;

// The configuration as the file carries it: bytes that carry no meaning (the offset of an unmapped
// entry, the record of a position without BT module, what follows the name's terminator) are set
// the way a read leaves them.
RioModel Meaningful(const RioModel& model) {
    RioModel m = model;
    auto clearUnmapped = [](auto& table) {
        for (MapEntry& e : table)
            if (!e.IsMapped()) e = MapEntry{kUnmapped, kUnmapped};
    };
    clearUnmapped(m.Cfg.BtrMapTbl);
    clearUnmapped(m.Cfg.BtwMapTbl);
    clearUnmapped(m.Cfg.MonInpMapTbl);
    clearUnmapped(m.Cfg.MonOutMapTbl);
    clearUnmapped(m.Cfg.ActInpMapTbl);
    for (BtModRec& rec : m.Cfg.BtModTbl)
        if (!rec.IsDefined()) rec = BtModRec{};
    // The flag is set after the current character is handled, so the first terminator stays and
    // only what follows it is zeroed: A, B, 0, X becomes A, B, 0, 0. A name without terminator is
    // left unchanged.
    bool ended = false;
    for (char& c : m.Cfg.VeltName) {
        if (ended) c = '\0';
        ended = ended || c == '\0';
    }
    return m;
}

void RoundTrip(const RioModel& original) {
    const std::string first = WriteConfig(original);
    RioModel read;
    IgnoringHost host;
    auto tpl = std::make_unique<BtModTpl>();
    std::istringstream in(first);
    // The template directory is an empty path, and the host's unexpected count must still be 0
    // after the read.
    ASSERT_TRUE(ReadConfig(in, read, host, "", *tpl));
    EXPECT_EQ(0, host.unexpected);
    EXPECT_TRUE(test::SameConfiguration(*std::make_unique<RioModel>(Meaningful(original)), read));
    EXPECT_EQ(first, WriteConfig(read));
}

TEST(ConfigRoundTrip, RandomValidModelsReadBackIdentically) {
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        auto model = std::make_unique<RioModel>();
        test::RandomValidModel(*model, rng);
        RoundTrip(*model);
        // A failed ASSERT inside RoundTrip returns only from RoundTrip. Without this check the
        // loop would go on and report the remaining seeds too.
        if (HasFailure()) break;
    }
}

TEST(ConfigRoundTrip, ModelsMadeByRandomEditsReadBackIdentically) {
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        auto model = std::make_unique<RioModel>();
        test::RandomEditor editor(*model, rng);
        for (int step = 0; step < 400; ++step) {
            editor.Step();
            // Runs after steps 100, 200, 300 and 400, so each seed checks four stages of the same
            // growing edit sequence.
            if (step % 100 == 99) RoundTrip(*model);
        }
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
