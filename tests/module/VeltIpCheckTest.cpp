/*
 * Runs the VELT-IP check against a simulated module and pins what it leaves behind in the
 * settings, the model's configuration, the listener and the message boxes asked for. Each test
 * gives the simulated module its identity or fault before Start, queues an answer for any expected
 * box, and only then calls Check.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "module/SimFixture.h"
#include "module/VeltIpCheck.h"
#include "support/ScriptedHost.h"

namespace velt {
namespace {

using test::kLoopback;
using test::SimFixture;

class CountingListener : public ModelListener {
  public:
    void UpdateRootLabel() override { ++rootLabels; }
    int rootLabels = 0;
};

// GoogleTest builds a new fixture for each test, so both counters start at zero and no name
// carries over.
class VeltIpCheckTest : public SimFixture {
  protected:
    void SetUp() override { model.SetListener(&listener); }

    bool Check() {
        settings.VeltIp = kLoopback;
        return VeltIpCheck(*link, host, settings, model, [this] { ++titles; });
    }

    test::ScriptedHost host;
    StartupSettings settings;
    RioModel model;
    CountingListener listener;
    int titles = 0;
};

TEST_F(VeltIpCheckTest, IdentifiedModuleNamesTheConfigurationWhenItHasNoName) {
    sim.State.Identity = {4, kProductAdapter, "PRESS-LINE"};
    Start();
    settings.ConnectedModuleName = "OLD";
    EXPECT_TRUE(Check());
    EXPECT_EQ("PRESS-LINE", settings.ConnectedModuleName);
    EXPECT_TRUE(settings.Velt2Module);
    // The std::string makes this compare characters up to the terminating null; two bare pointers
    // would be compared by address.
    EXPECT_EQ(std::string("PRESS-LINE"), model.Cfg.VeltName.data());
    EXPECT_EQ(1, listener.rootLabels);
    EXPECT_EQ(1, titles);
    EXPECT_TRUE(host.asked.empty());
}

// The name goes into the image as the file writer would write it, so the image sent to the module and
// the saved file carry the same name; the connected name stays as the module reported it.
TEST_F(VeltIpCheckTest, NameIsTakenAsTheFileCarriesIt) {
    sim.State.Identity = {4, kProductAdapter, "LINE \"3\"\r\nx\x1b[31m"};
    Start();
    EXPECT_TRUE(Check());
    EXPECT_EQ("LINE \"3\"\r\nx\x1b[31m", settings.ConnectedModuleName);
    EXPECT_EQ(std::string("LINE 3x\x1b[31m"), model.Cfg.VeltName.data());
}

TEST_F(VeltIpCheckTest, ExistingNameIsKept) {
    sim.State.Identity = {3, kProductAdapter, "PRESS-LINE"};
    Start();
    std::strcpy(model.Cfg.VeltName.data(), "MINE");
    // Starts true so that the false expected below can only come from the check.
    settings.Velt2Module = true;
    EXPECT_TRUE(Check());
    EXPECT_EQ(std::string("MINE"), model.Cfg.VeltName.data());
    EXPECT_EQ(0, listener.rootLabels);
    EXPECT_FALSE(settings.Velt2Module);  // platform 3 is first generation
    EXPECT_EQ("PRESS-LINE", settings.ConnectedModuleName);
}

TEST_F(VeltIpCheckTest, WrongProductIsShownButTheNameIsTaken) {
    sim.State.Identity = {4, kProductScanner, "SCANNER-1"};
    Start();
    host.Expect("VELT-IP Check", MsgAnswer::Ok);
    EXPECT_FALSE(Check());
    // Stops the test here if no box was asked for, since asked[0] is indexed next.
    ASSERT_EQ(1u, host.asked.size());
    EXPECT_EQ("ERROR: VELT-AB-RIO-SCAN Module Found (Expected VELT-AB-RIO-ADPT)", host.asked[0].Text);
    EXPECT_EQ(MsgIcon::Error, host.asked[0].Icon);
    EXPECT_EQ(MsgButtons::Ok, host.asked[0].Buttons);
    EXPECT_EQ("SCANNER-1", settings.ConnectedModuleName);
    EXPECT_TRUE(settings.Velt2Module);
}

TEST_F(VeltIpCheckTest, FailedIdentificationEmptiesTheModuleName) {
    sim.Faults.StatusFor[static_cast<uint16_t>(ModuleCmd::Identify)] = kStatusBusy;
    Start();
    // Stale values from an earlier connection, which a failed identification must clear and not
    // leave standing.
    settings.ConnectedModuleName = "OLD";
    settings.Velt2Module = true;
    host.Expect("VELT-IP Check", MsgAnswer::Ok);
    EXPECT_FALSE(Check());
    EXPECT_EQ("VELT Busy", host.asked.at(0).Text);
    EXPECT_EQ("", settings.ConnectedModuleName);
    EXPECT_FALSE(settings.Velt2Module);
    // The title callback runs on failure too, as the connected name has changed.
    EXPECT_EQ(1, titles);
    EXPECT_EQ(std::string(""), model.Cfg.VeltName.data());
}

}  // namespace
}  // namespace velt
