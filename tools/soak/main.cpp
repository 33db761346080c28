// velt-soak: many download, upload and identification cycles against the real velt-module-sim, whose
// connections each draw a random fault (--random-faults). After every cycle it checks the outcome
// against what the fault must give, the model the command leaves, the open descriptors and the
// resident memory. Prints the figures; exit 0 when every check held, 1 otherwise, 2 on wrong usage.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SimConfigFiles.h"
#include "SoakExpect.h"
#include "SoakProbe.h"
#include "commands/DocumentLink.h"
#include "model/ConsistencyCheck.h"
#include "module/OnlineCommands.h"
#include "support/ModelCompare.h"
#include "support/SimProcess.h"

namespace {

using namespace velt;
using soak::SoakOp;

constexpr uint32_t kLoopback = 0x7F000001;
constexpr int kWarmUpCycles = 100;    // resident memory is measured from here on
constexpr size_t kRssSlackKb = 8192;  // growth allowed after the warm-up
// Failures beyond this many are still counted and still decide the exit status; only their details
// go unprinted.
constexpr int kMaxReported = 10;

struct Options {
    // At least 1: ParseOptions refuses 0, and the time per cycle is divided by it.
    unsigned Cycles = 10000;
    uint64_t Seed = 1;
    int ResponseMs = 400;  // a missing answer costs this much; an answer must come within it
    std::string TemplatesDir = VELT_SOURCE_DIR "/Templates";
    std::vector<std::string> Files = {VELT_SOURCE_DIR "/examples/small-plant.VeltAbRioAdpt",
                                      VELT_SOURCE_DIR "/examples/large-plant.VeltAbRioAdpt"};
};

// The user: every message is kept; Abort/Retry/Ignore is answered Ignore.
class SoakHost : public Host {
  public:
    struct Shown {
        std::string Text;
        std::string Caption;
    };
    MsgAnswer Ask(const std::string& text, const std::string& caption, MsgButtons buttons, MsgIcon) override {
        shown.push_back({text, caption});
        return buttons == MsgButtons::AbortRetryIgnore ? MsgAnswer::Ignore : MsgAnswer::Ok;
    }
    bool RunDialog(DialogState&) override { return false; }
    std::optional<std::string> ChooseOpenFile(const FileChooser&) override { return std::nullopt; }
    std::optional<std::string> ChooseSaveFile(const FileChooser&) override { return std::nullopt; }
    // In the order shown; main compares this list with the expected message.
    std::vector<Shown> shown;
};

// A document that reports itself unmodified and whose Save reports success without writing
// anything.
class SoakDocument : public DocumentLink {
  public:
    [[nodiscard]] bool IsModified() const override { return false; }
    [[nodiscard]] std::string SaveName() const override { return "Soak.VeltAbRioAdpt"; }
    bool Save() override { return true; }
    void SetUntitled() override {}
    void RefreshTitle() override {}
};

// Compares every byte of the two images, so a difference in any field, the checksum included,
// counts.
bool SameImage(const RioCfg& a, const RioCfg& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Options come as name and value pairs, so a name at the end without a value is refused. A value
// that is no number makes the std::sto* calls throw, which main catches and treats as wrong usage.
bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string opt = argv[i];
        if (i + 1 >= argc) return false;
        const std::string value = argv[++i];
        if (opt == "--cycles") {
            o.Cycles = static_cast<unsigned>(std::stoul(value));
        } else if (opt == "--seed") {
            o.Seed = std::stoull(value);
        } else if (opt == "--response-ms") {
            o.ResponseMs = std::stoi(value);
        } else if (opt == "--templates") {
            o.TemplatesDir = value;
        } else {
            return false;
        }
    }
    return o.Cycles > 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    try {
        if (!ParseOptions(argc, argv, o)) throw std::invalid_argument("usage");
    } catch (const std::exception&) {
        std::cerr << "usage: velt-soak [--cycles N] [--seed N] [--response-ms MS] [--templates DIR]\n";
        return 2;
    }

    SoakHost loadHost;
    std::vector<std::unique_ptr<RioModel>> files;
    for (const std::string& path : o.Files) {
        auto m = std::make_unique<RioModel>();
        if (auto msg = sim::LoadConfigFile(path, *m, loadHost, o.TemplatesDir)) {
            std::cerr << "velt-soak: " << *msg << "\n";
            return 1;
        }
        // Done once, before any cycle, because file.Cfg later serves as the image the module is
        // expected to hold and is compared byte for byte with what an upload returns.
        ApplyCheckSum(m->Cfg);
        files.push_back(std::move(m));
    }

    // Port 0 lets the system pick a free port, which the link reads back through Port(). The seed
    // is the one the loop passes to RandomFault, so both sides arrive at the same faults.
    test::SimProcess simulator({"--port", "0", "--random-faults", std::to_string(o.Seed)});
    if (!simulator.Ready()) {
        std::cerr << "velt-soak: the simulator did not start: " << simulator.Err() << "\n";
        return 1;
    }

    auto model = std::make_unique<RioModel>();
    auto empty = std::make_unique<RioModel>();
    // The image the module should hold at this moment. It starts as the simulator's default state,
    // so an upload can be checked even when no download has succeeded yet.
    auto moduleImage = std::make_unique<RioCfg>(sim::DefaultModuleState().StoredImage);
    auto tpl = std::make_unique<BtModTpl>();
    // The reference for what an upload that fails after identification must leave in the model.
    empty->ResetConfig();
    StartupSettings settings;
    settings.VeltIp = kLoopback;
    settings.TemplatesDir = o.TemplatesDir;
    SoakDocument doc;
    ModuleLink link(simulator.Port(), LinkTimeouts{.ResponseMs = o.ResponseMs});

    std::map<std::string, unsigned> faultsHit;
    unsigned failures = 0;
    unsigned successes = 0;
    unsigned verifiedDownloads = 0;
    // True between a successful download and the next upload, which then proves the image arrived.
    bool downloadToVerify = false;
    // 0 means not measured yet, which also keeps the growth check off during the warm-up.
    size_t rssBaseKb = 0;
    size_t rssMaxKb = 0;
    // Short runs measure from a third of the way in.
    const unsigned warmUp = std::min<unsigned>(kWarmUpCycles, o.Cycles / 3);
    // Taken once the simulator runs, so descriptors held for it belong to the baseline.
    const soak::ProcessProbe start = soak::ProbeProcess();
    const auto t0 = std::chrono::steady_clock::now();

    for (unsigned cycle = 0; cycle < o.Cycles; ++cycle) {
        // Follows the order of SoakOp: download, upload, identify. Cycle 7 gives 7 % 3 = 1, an
        // upload.
        const auto op = static_cast<SoakOp>(cycle % 3);
        // The cycle number stands for the connection number, which holds only while each cycle
        // opens exactly one connection.
        const sim::ConnectionFault fault = sim::RandomFault(o.Seed, cycle);
        const soak::Expectation want = soak::Expect(op, fault);
        if (want.FaultHits) ++faultsHit[sim::FaultKindName(fault.Kind)];

        // A new host each cycle, so shown holds the messages of this cycle alone.
        SoakHost host;
        OnlineContext c{host, *model, settings, link, *tpl, doc};
        // The three cycles of a round share a file: with two files, cycles 0 to 2 use the first, 3
        // to 5 the second, 6 to 8 the first again. The model is reset from it, so a failed cycle
        // leaves nothing behind for the next.
        const RioModel& file = *files[(cycle / 3) % files.size()];
        *model = file;
        bool ok = false;
        if (op == SoakOp::Download)
            ok = DownloadConfig(c);
        else if (op == SoakOp::Upload)
            ok = UploadConfig(c);
        else
            ok = CheckModule(c);
        // Every cycle is one connection: the simulator numbers its faults by connection.
        link.Disconnect();

        std::vector<std::string> wrong;
        if (ok != want.Success) wrong.push_back(ok ? "succeeded" : "failed");
        // A failure must show exactly one message, with the exact caption; the link's text need
        // only occur within it.
        if (!want.Success) {
            if (host.shown.size() != 1 || host.shown[0].Caption != want.Caption ||
                host.shown[0].Text.find(want.Text) == std::string::npos)
                wrong.push_back("expected one message \"" + want.Caption + ": " + want.Text + "\"");
        } else if (!host.shown.empty()) {
            wrong.push_back("unexpected message");
        }
        // Adds what was shown as context, but only if the outcome or message check has already
        // failed.
        for (const auto& s : host.shown)
            if (!wrong.empty()) wrong.push_back("shown: \"" + s.Caption + ": " + s.Text + "\"");
        if (CheckConsistency(*model)) wrong.push_back("model inconsistent");

        if (op == SoakOp::Download) {
            // Holds whether the download succeeded or not: sending must leave the model as it was.
            if (!test::SameConfiguration(*model, file)) wrong.push_back("download changed the model");
            // Follows the expectation and not ok, since a download can fail after the module took
            // the image, for example when the connection closes on EndRioEdits.
            if (want.ModuleTakesImage) *moduleImage = file.Cfg;
            downloadToVerify = ok;
        } else if (op == SoakOp::Upload) {
            if (ok) {
                if (!SameImage(model->Cfg, *moduleImage))
                    wrong.push_back("uploaded image differs from the module's");
                // Counted only when the download just before succeeded; the identify cycle between
                // rounds leaves the flag alone.
                if (downloadToVerify) ++verifiedDownloads;
            } else if (want.Caption == "VELT-IP Check") {
                // A failure at identification comes before the read, so the model must still equal
                // the file.
                if (!test::SameConfiguration(*model, file))
                    wrong.push_back("failed identification changed the model");
            } else if (!test::SameConfiguration(*model, *empty)) {
                wrong.push_back("failed upload did not leave an empty configuration");
            }
            // Cleared even after a failed upload, so one download is never counted twice.
            downloadToVerify = false;
        }

        const soak::ProcessProbe now = soak::ProbeProcess();
        // Any difference counts, fewer descriptors as well as more.
        if (now.OpenDescriptors != start.OpenDescriptors)
            wrong.push_back("open descriptors " + std::to_string(now.OpenDescriptors) + ", were " +
                            std::to_string(start.OpenDescriptors));
        // Taken once: 10000 cycles give min(100, 3333), so cycle 100; 30 cycles give cycle 10.
        if (cycle == warmUp) rssBaseKb = now.RssKb;
        rssMaxKb = std::max(rssMaxKb, now.RssKb);
        // With a base of 20000 kB, the check fails above 28192 kB.
        if (rssBaseKb != 0 && now.RssKb > rssBaseKb + kRssSlackKb)
            wrong.push_back("resident memory " + std::to_string(now.RssKb) + " kB, " +
                            std::to_string(rssBaseKb) + " kB after the warm-up");

        if (wrong.empty()) {
            ++successes;
            continue;
        }
        if (++failures <= kMaxReported) {
            // Must stay in the order of SoakOp, as it is indexed by the same cycle % 3.
            static const char* const kOps[] = {"download", "upload", "identify"};
            std::cerr << "cycle " << cycle << " (" << kOps[cycle % 3] << ", fault "
                      << sim::FaultKindName(fault.Kind) << " on " << sim::CommandName(fault.Cmd) << "):";
            for (const auto& w : wrong) std::cerr << " " << w << ";";
            std::cerr << "\n";
        }
    }

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const soak::ProcessProbe end = soak::ProbeProcess();
    std::printf("cycles %u (seed %llu): %u passed every check, %u failed\n", o.Cycles,
                static_cast<unsigned long long>(o.Seed), successes, failures);
    // Counts faults on a command the operation sends, including those it survives; kinds that
    // never hit are not listed.
    std::printf("faults that hit a command:");
    for (const auto& [kind, n] : faultsHit) std::printf(" %s %u;", kind.c_str(), n);
    std::printf("\ndownloads verified by the next upload: %u\n", verifiedDownloads);
    std::printf("time %.1f s (%.2f ms per cycle)\n", seconds, 1000.0 * seconds / o.Cycles);
    std::printf("open descriptors %zu at the start, %zu at the end\n", start.OpenDescriptors,
                end.OpenDescriptors);
    std::printf(
        "resident memory: %zu kB after %u cycles, %zu kB at most, %zu kB at the end; peak (VmHWM) %zu kB\n",
        rssBaseKb, warmUp, rssMaxKb, end.RssKb, end.HwmKb);
    return failures == 0 ? 0 : 1;
}
