/*
 * Runs DownloadConfig, and for failed identifications also UploadConfig and AutoConfigure, against
 * a simulated module, checking the requests sent, the message shown and the state left behind.
 * Faults and identity are set on sim before Start(); once the simulator runs, its stored image is
 * read through thread->With. A message box that a test expects is announced with host.Expect
 * before the command, and host.asked then holds what was shown. Requests() gives the received
 * commands in order, which is how the failing cases prove that a command stopped where it should.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "export/PlantFixture.h"
#include "module/OnlineCommands.h"
#include "support/OnlineFixture.h"

namespace velt {
namespace {

using test::OnlineTest;

class DownloadTest : public OnlineTest {
  protected:
    // The plant is in the model before the test body starts, so a test can still alter it, as
    // UnmapGoneBtw does, before the command reads it.
    DownloadTest() { test::BuildPlant(*model); }
};

TEST_F(DownloadTest, WritesTheImageInTheOrderOfTheSteps) {
    Start();
    auto c = Ctx();
    EXPECT_TRUE(DownloadConfig(c));

    EXPECT_TRUE(host.asked.empty());
    // The order matters: the image pieces must lie between ClearRioConfig and EndRioEdits, inside
    // the edit that StartEdits opened.
    EXPECT_EQ(Concat({{"Identify", "StartEdits", "ClearRioConfig"}, ImageWrites(), {"EndRioEdits"}}),
              Requests());
    // The image is copied out inside With, so the comparison works on a local copy and not on
    // state shared with the running simulator.
    const RioCfg stored = thread->With([](const sim::ModuleSim& s) { return s.State.StoredImage; });
    EXPECT_EQ(0, std::memcmp(&stored, &model->Cfg, sizeof stored)) << "the module holds the configuration";
    // The check fields are looked for in the model itself, so the download has to set them there
    // and not just in a temporary copy.
    EXPECT_TRUE(HasValidCheckSum(model->Cfg)) << "the image sent carries its check pattern and sum";
    EXPECT_EQ(0u, link->ConnectedIp()) << "the command ends disconnected";
    EXPECT_EQ(0, host.waitDepth);
    // A final depth of 0 with a maximum of 1 means the wait state was entered, never nested, and
    // left again.
    EXPECT_EQ(1, host.maxWaitDepth);
    EXPECT_EQ("VELT-SIM", settings.ConnectedModuleName);
    EXPECT_EQ(1, doc.titleRefreshes);
}

TEST_F(DownloadTest, UnmappedEntryIsShownAndNothingAfterTheIdentificationIsSent) {
    test::UnmapGoneBtw(*model);
    Start();
    host.Expect("Check Scheduled Addresses", MsgAnswer::Ok);
    auto c = Ctx();
    EXPECT_FALSE(DownloadConfig(c));

    ASSERT_EQ(1u, host.asked.size());
    EXPECT_EQ("BTW Data 03 7 0 Not Mapped", host.asked[0].Text);
    EXPECT_EQ(MsgIcon::Error, host.asked[0].Icon);
    // The mapping check comes after the identification but before StartEdits, so a plant with an
    // unmapped entry leaves the module without an open edit.
    EXPECT_EQ(std::vector<std::string>{"Identify"}, Requests());
    EXPECT_EQ(0u, link->ConnectedIp());
}

// One download step that the module refuses: the simulator answers the code in command with
// status. The codes are decimal, so 291 is 0x0123, StartEdits. The refused request is itself part
// of requests, because it has been sent by the time its answer arrives.
struct StepFailure {
    // cppcheck-suppress unusedStructMember ; read by the test-name generator through param
    const char* label;
    uint16_t command;
    uint16_t status;
    const char* caption;
    MsgIcon icon;
    std::vector<std::string> requests;  // after Identify
};

class DownloadStepFailure : public DownloadTest, public ::testing::WithParamInterface<StepFailure> {};

TEST_P(DownloadStepFailure, ShowsTheStepsCaptionAndStops) {
    const StepFailure& f = GetParam();
    sim.Faults.StatusFor[f.command] = f.status;
    // Taken before Start(), while no simulator thread is running, so the state can be read
    // directly.
    const RioCfg before = sim.State.StoredImage;
    Start();
    host.Expect(f.caption, MsgAnswer::Ok);
    auto c = Ctx();
    EXPECT_FALSE(DownloadConfig(c));

    ASSERT_EQ(1u, host.asked.size());
    EXPECT_EQ(f.icon, host.asked[0].Icon);
    const std::string statusText = f.status == kStatusBusy ? "VELT Busy" : ModuleLink::StatusText(f.status);
    EXPECT_EQ("Error: '" + statusText + "'\nConfiguration Not written to VELT-AB-RIO Module",
              host.asked[0].Text);
    EXPECT_EQ(Concat({{"Identify"}, f.requests}), Requests());
    EXPECT_EQ(0u, link->ConnectedIp());
    // This must hold even when EndRioEdits is refused after all eight pieces were written: the
    // pieces alone do not replace the stored image.
    const RioCfg after = thread->With([](const sim::ModuleSim& s) { return s.State.StoredImage; });
    EXPECT_EQ(0, std::memcmp(&before, &after, sizeof before))
        << "the module's stored configuration is unchanged";
}

// Busy is the one case here with a warning icon. A refused WriteRioCfg ends the download at its
// first piece, while the EndRioEdits case first sends the whole image, 7 * 4096 + 240 = 28912
// bytes.
INSTANTIATE_TEST_SUITE_P(
    Steps, DownloadStepFailure,
    ::testing::Values(
        StepFailure{"StartEditsBusy", 291, kStatusBusy, "Start Edits", MsgIcon::Warning, {"StartEdits"}},
        StepFailure{"ClearRioConfig",
                    292,
                    kStatusFailed,
                    "Clear Rio Config",
                    MsgIcon::Error,
                    {"StartEdits", "ClearRioConfig"}},
        StepFailure{"WriteRioCfg",
                    295,
                    kStatusNotInRun,
                    "WriteRioCfg",
                    MsgIcon::Error,
                    {"StartEdits", "ClearRioConfig", "WriteRioCfg offset=0 bytes=4096"}},
        StepFailure{"EndRioEdits",
                    293,
                    kStatusFailed,
                    "EndRioEdits",
                    MsgIcon::Error,
                    {"StartEdits", "ClearRioConfig", "WriteRioCfg offset=0 bytes=4096",
                     "WriteRioCfg offset=4096 bytes=4096", "WriteRioCfg offset=8192 bytes=4096",
                     "WriteRioCfg offset=12288 bytes=4096", "WriteRioCfg offset=16384 bytes=4096",
                     "WriteRioCfg offset=20480 bytes=4096", "WriteRioCfg offset=24576 bytes=4096",
                     "WriteRioCfg offset=28672 bytes=240", "EndRioEdits"}}),
    [](const auto& p) { return std::string(p.param.label); });

TEST_F(DownloadTest, ConnectionLostPartWayThroughTheWriteSendsNoEndRioEdits) {
    sim.Faults.CloseAfter = 5;  // Identify, StartEdits, ClearRioConfig and two pieces are answered
    Start();
    host.Expect("WriteRioCfg", MsgAnswer::Ok);
    auto c = Ctx();
    EXPECT_FALSE(DownloadConfig(c));

    ASSERT_EQ(1u, host.asked.size());
    // The reason between the quotes is left open; the fixed start and end of the message are
    // checked.
    EXPECT_TRUE(host.asked[0].Text.starts_with("Error: '")) << host.asked[0].Text;
    EXPECT_TRUE(host.asked[0].Text.ends_with("'\nConfiguration Not written to VELT-AB-RIO Module"));
    const auto requests = Requests();
    // Index 4 is the fifth request, the second image piece. The size is a lower bound, so the test
    // does not depend on whether a further piece was recorded.
    ASSERT_GE(requests.size(), 5u);
    EXPECT_EQ("WriteRioCfg offset=4096 bytes=4096", requests[4]);
    for (const auto& r : requests) EXPECT_NE("EndRioEdits", r);
}

struct IdentifyFailure {
    // cppcheck-suppress unusedStructMember ; read by the test-name generator through param
    const char* label;
    uint32_t productCode;
    uint16_t identifyStatus;  // 0: answered
    const char* text;
    const char* moduleName;  // what the identification leaves in ConnectedModuleName
    // The value expected in Velt2Module afterwards; the test first sets the opposite, so a command
    // that leaves the setting alone fails.
    bool velt2;
};

class IdentifyFailureTest : public OnlineTest, public ::testing::WithParamInterface<IdentifyFailure> {};

TEST_P(IdentifyFailureTest, EveryOnlineCommandStopsAfterTheIdentification) {
    const IdentifyFailure& f = GetParam();
    sim.State.Identity.ProductCode = f.productCode;
    // 257 is 0x0101, the code of Identify.
    if (f.identifyStatus != 0) sim.Faults.StatusFor[257] = f.identifyStatus;
    Start();
    test::BuildPlant(*model);
    const RioCfg plant = model->Cfg;

    using Command = bool (*)(OnlineContext&);
    // AutoConfigure has to come last: it starts a new configuration, and the other two commands
    // are compared with the plant built above.
    for (Command command : {Command{DownloadConfig}, Command{UploadConfig}, Command{AutoConfigure}}) {
        host.asked.clear();
        host.Expect("VELT-IP Check", MsgAnswer::Ok);
        settings.ConnectedModuleName = "Old";
        settings.Velt2Module = !f.velt2;
        auto c = Ctx();
        EXPECT_FALSE(command(c));
        ASSERT_EQ(1u, host.asked.size());
        EXPECT_EQ(f.text, host.asked[0].Text);
        EXPECT_EQ(MsgIcon::Error, host.asked[0].Icon);
        EXPECT_EQ(f.moduleName, settings.ConnectedModuleName);
        EXPECT_EQ(f.velt2, settings.Velt2Module);
        EXPECT_EQ(0, host.waitDepth);
        // An empty VeltName takes the module's name; nothing else of the configuration changes.
        EXPECT_STREQ(f.moduleName, model->Cfg.VeltName.data());
        if (command != Command{AutoConfigure}) {
            // The name is the one permitted difference, so it is copied into the expected image
            // before the bytes are compared.
            RioCfg expected = plant;
            expected.VeltName = model->Cfg.VeltName;
            EXPECT_EQ(0, std::memcmp(&expected, &model->Cfg, sizeof expected))
                << "the configuration is untouched";
        }
        // Emptied again so that the next command also meets an empty name and has to fill it in.
        model->Cfg.VeltName.fill('\0');
    }
    for (const auto& r : Requests()) EXPECT_EQ("Identify", r);
    EXPECT_GE(doc.titleRefreshes, 3);
    // Autoconfigure starts a new configuration before it identifies the module.
    EXPECT_EQ(0, model->Cfg.RackTbl[12]);
}

// In the first two cases the module does answer, so its name is taken over and Velt2Module is set
// although the product is refused.
INSTANTIATE_TEST_SUITE_P(
    Identification, IdentifyFailureTest,
    ::testing::Values(
        IdentifyFailure{"ScannerModule", kProductScanner, 0,
                        "ERROR: VELT-AB-RIO-SCAN Module Found (Expected VELT-AB-RIO-ADPT)", "VELT-SIM", true},
        IdentifyFailure{"OtherProduct", 7, 0, "ERROR: VELT-AB-RIO-ADPT Module Not Found", "VELT-SIM", true},
        // A refused identification clears the identity: an empty name, Velt2Module cleared.
        IdentifyFailure{"RunMode", kProductAdapter, kStatusNotInRun, "Operation Not Allowed in RUN mode", "",
                        false}),
    [](const auto& p) { return std::string(p.param.label); });

}  // namespace
}  // namespace velt
