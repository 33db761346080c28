/*
 * Prepares what a fuzz run starts from: a simulator in a known state, contents for it picked and
 * patched from the input, and a port that refuses connections. The costly fixtures are function
 * statics built on first use, so later runs copy from them or refer to them. Bases() draws on
 * SmallPlant(), and ShapeModule() copies from Bases() into the state it is given.
 */
#include "support/FuzzModule.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <array>
#include <memory>
#include <random>

#include "SimConfigFiles.h"
#include "support/FuzzHost.h"
#include "support/ModelSamples.h"

namespace velt::fuzz {
namespace {

struct BaseStates {
    std::array<RioCfg, 4> Images{};
    std::array<sim::ModuleState, 2> Heard;
};

const BaseStates& Bases() {
    static const std::unique_ptr<BaseStates> bases = [] {
        auto b = std::make_unique<BaseStates>();
        b->Heard[0] = sim::DefaultModuleState();
        b->Heard[1] = sim::DefaultModuleState();
        sim::HearNetwork(SmallPlant(), b->Heard[1]);
        auto model = std::make_unique<RioModel>();
        b->Images[0] = b->Heard[0].StoredImage;
        b->Images[1] = SmallPlant().Cfg;
        // The seed is fixed, so the same build makes the same two random plants in every process
        // and a saved input meets the same bases again.
        std::mt19937 rng(11);
        test::RandomValidModel(*model, rng);
        b->Images[2] = model->Cfg;
        test::RandomValidModel(*model, rng);
        b->Images[3] = model->Cfg;
        for (RioCfg& image : b->Images) ApplyCheckSum(image);
        return b;
    }();
    return *bases;
}

}  // namespace

// The fresh copy is never handed out; assigning from it undoes whatever the last run did. Every
// call returns the same object, so a reference from an earlier call sees the reset too.
sim::ModuleSim& FreshModule() {
    static const auto fresh = std::make_unique<sim::ModuleSim>(sim::DefaultModuleState());
    static const auto module = std::make_unique<sim::ModuleSim>(*fresh);
    *module = *fresh;
    return *module;
}

LinkTimeouts FuzzTimeouts() {
    return LinkTimeouts{.ConnectBudgetMs = 4, .ConnectAttemptMs = 2, .ResponseMs = 0};
}

uint16_t ClosedPort() {
    // A socket bound but never listening holds the port, so a connection to it is refused at once.
    static const uint16_t port = [] {
        // The descriptor stays open until the process ends, because closing it would free the port
        // for another socket. Binding to port 0 lets the kernel choose a free one, which
        // getsockname then reads back.
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(kFuzzModuleIp);
        socklen_t len = sizeof local;
        if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
            getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len) != 0)
            __builtin_trap();
        return ntohs(local.sin_port);
    }();
    return port;
}

const char* TemplatesDir() {
    return VELT_FUZZ_SOURCE_DIR "/Templates";
}

const RioModel& SmallPlant() {
    static const std::unique_ptr<RioModel> model = [] {
        auto m = std::make_unique<RioModel>();
        FuzzHost host;
        if (sim::LoadConfigFile(VELT_FUZZ_SOURCE_DIR "/examples/small-plant.VeltAbRioAdpt", *m, host,
                                TemplatesDir()))
            __builtin_trap();
        return m;
    }();
    return *model;
}

// A first byte of 0x0E takes image 2 (0x0E & 3), the network heard from the small plant (bit 2)
// and a renewed check sum (bit 3).
void ShapeModule(FuzzInput& in, sim::ModuleState& state) {
    const uint8_t base = in.Byte();
    const BaseStates& bases = Bases();
    const sim::ModuleState& heard = bases.Heard[(base >> 2) & 1];
    state.HeardRackTbl = heard.HeardRackTbl;
    state.GlobalDiag = heard.GlobalDiag;
    state.BtDiagTbl = heard.BtDiagTbl;
    state.StoredImage = bases.Images[base & 3];

    const unsigned patches = in.Byte() % 16;
    const auto image = ImageBytes(state.StoredImage);
    // Each patch uses four input bytes whatever its target, and the modulo keeps every offset in
    // range. Once the input has run out, the remaining patches read as zeros and write 0 to image
    // byte 0.
    for (unsigned p = 0; p < patches; ++p) {
        const uint8_t where = in.Byte();
        const uint16_t offset = in.Le16();
        const uint8_t value = in.Byte();
        switch (where % 4) {
            case 0:
                image[offset % image.size()] = value;
                break;
            case 1:
                state.HeardRackTbl[offset % state.HeardRackTbl.size()] = value;
                break;
            case 2:
                state.GlobalDiag[offset % state.GlobalDiag.size()] = value;
                break;
            default: {
                const size_t at = offset % (state.BtDiagTbl.size() * kBtDiagBytes);
                state.BtDiagTbl[at / kBtDiagBytes][at % kBtDiagBytes] = value;
                break;
            }
        }
    }
    if ((base & 8) != 0) ApplyCheckSum(state.StoredImage);
}

}  // namespace velt::fuzz
