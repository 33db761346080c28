/*
 * Exercises a simulator that plays several modules at once, from the server up to the executable.
 * The in-process tests add modules to a SimServer, run it on its own thread and end with Stop()
 * followed by join(). The plant tests turn inventory text into modules, with the sim: tags
 * choosing each one's faults. The process tests start the executable with --plant; one of them
 * gives the same inventory to CheckPlant, so that each tag is matched with the state it should
 * produce.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "SimPlant.h"
#include "SimServer.h"
#include "module/Ipv4Address.h"
#include "module/ModuleCommands.h"
#include "module/SimFixture.h"
#include "plant/PlantCheck.h"
#include "plant/PlantFixture.h"
#include "support/IgnoringHost.h"
#include "support/LoopbackPorts.h"
#include "support/SimProcess.h"
#include "support/TempDir.h"

namespace velt {
namespace {

using test::kLoopback;

// An identification on a fresh link; the link is kept, so its connection stays open.
ErrorText IdentifyOn(ModuleLink& link, uint32_t address) {
    return Identify(link, address);
}

// Connections are served at once: with one connection open and idle, a second one to the same module
// and a third to another module are answered (one at a time, they would wait for the first to go).
TEST(SimServerThreads, ServesSeveralConnectionsAtOnceToOneAndAcrossModules) {
    sim::ModuleSim a;
    sim::ModuleSim b;
    a.State.Identity.Name = "A";
    b.State.Identity.Name = "B";
    sim::SimServer server;
    // An ErrorText is empty on success, so ASSERT_FALSE means "no error". Port 0 takes a free
    // port, and Port(0) and Port(1) below follow the order in which the modules are added.
    ASSERT_FALSE(server.AddModule(a, kLoopback, 0, "A"));
    ASSERT_FALSE(server.AddModule(b, kLoopback, 0, "B"));
    // Run() does not return until Stop(), so it needs a thread of its own.
    std::thread run([&] { server.Run(); });

    // If connections were served one after another, the second link would run into this 2 s limit
    // and fail instead of hanging.
    const LinkTimeouts shortWait{.ResponseMs = 2000};
    ModuleLink first(server.Port(0), shortWait);
    ASSERT_FALSE(IdentifyOn(first, kLoopback));
    ModuleLink second(server.Port(0), shortWait);
    EXPECT_FALSE(IdentifyOn(second, kLoopback));
    EXPECT_EQ("A", IdentityName(second.Identity()));
    // Both modules share the loopback address, so the port alone decides which one answers.
    ModuleLink third(server.Port(1), shortWait);
    EXPECT_FALSE(IdentifyOn(third, kLoopback));
    EXPECT_EQ("B", IdentityName(third.Identity()));
    // The first connection still works after the others.
    RioCfg image{};
    EXPECT_FALSE(ReadRioCfg(first, image));
    // Four exchanges but three connections: the last read reused the one that first had kept open.
    EXPECT_EQ(3, server.AcceptedConnections());

    server.Stop();
    run.join();
}

// Stop ends connections that are still open, and Run returns.
TEST(SimServerThreads, StopEndsOpenConnections) {
    sim::ModuleSim a;
    sim::SimServer server(a);
    ASSERT_FALSE(server.Listen("127.0.0.1", 0));
    std::thread run([&] { server.Run(); });
    ModuleLink link(server.Port());
    ASSERT_FALSE(IdentifyOn(link, kLoopback));
    // The link is still connected here, so Run() can return only if Stop() also ends open
    // connections.
    server.Stop();
    run.join();
    server.WaitForClosedConnections(1);
}

Inventory ParsePlant(const std::string& lines) {
    Inventory inv;
    EXPECT_FALSE(
        ParseInventory("name,address,file,tags\n" + lines, "plant.csv", "", kDefaultModulePort, inv));
    return inv;
}

// What the simulator refuses in an inventory, with the line.
TEST(SimPlant, RefusesWithTheLine) {
    const struct {
        std::string Lines;
        std::string Message;
    } cases[] = {
        {"A,127.0.0.2,,\nB,10.0.0.1,,\n",
         "plant.csv line 3: address 10.0.0.1 is not a loopback address 127.x.y.z; the simulator listens on "
         "loopback only"},
        {"A,127.0.0.2,,sim:silnet\n", "plant.csv line 2: unknown simulator tag \"sim:silnet\" (see --help)"},
        {"A,127.0.0.2,,sim:slow=fast\n",
         "plant.csv line 2: tag \"sim:slow=fast\" wants milliseconds 0-60000"},
        {"A,127.0.0.2,,sim:slow=60001\n",
         "plant.csv line 2: tag \"sim:slow=60001\" wants milliseconds 0-60000"},
        {"A,127.0.0.2,/nonexistent/a.VeltAbRioAdpt,\n",
         "plant.csv line 2: cannot open '/nonexistent/a.VeltAbRioAdpt'"},
    };
    for (const auto& c : cases) {
        test::IgnoringHost host;
        std::vector<sim::SimPlantModule> modules;
        const ErrorText error = sim::BuildSimPlant(ParsePlant(c.Lines), "", host, "", modules);
        // Must stop the test when there is no error, because the message is dereferenced next.
        ASSERT_TRUE(error) << c.Lines;
        EXPECT_EQ(c.Message, *error);
    }
}

TEST(SimPlant, TagsBecomeTheModulesFaults) {
    test::IgnoringHost host;
    std::vector<sim::SimPlantModule> m;
    // Tags without the sim: prefix, such as hall2 and other, are left alone, whereas an unknown
    // sim: tag is refused as shown above.
    ASSERT_FALSE(sim::BuildSimPlant(ParsePlant("PLAIN,127.0.0.2,,hall2\n"
                                               "SILENT,127.0.0.3,,sim:silent\n"
                                               "SLOW,127.0.0.4,,sim:slow\n"
                                               "SLOWER,127.0.0.5,,sim:slow=900 other\n"
                                               "REFUSE,127.0.0.6,,sim:refuse\n"
                                               "FOREIGN,127.0.0.7,,sim:foreign\n"
                                               "CORRUPT,127.0.0.8,,sim:corrupt\n"
                                               "A-NAME-LONGER-THAN-THIRTY-ONE-CHARACTERS,127.0.0.9,,\n"),
                                    "", host, "", m));
    ASSERT_EQ(8u, m.size());
    EXPECT_EQ("PLAIN", m[0].Sim->State.Identity.Name);
    EXPECT_EQ(0x7F000002u, m[0].Address);
    // The address column names no port, so the default given to ParseInventory applies.
    EXPECT_EQ(kDefaultModulePort, m[0].Port);
    EXPECT_TRUE(m[0].Sim->Faults.NoAnswerFor.empty());
    EXPECT_EQ(0, m[0].Sim->Faults.AnswerDelayMs);
    // A silent module ignores more than the identification; the image read stands as a second
    // sample.
    EXPECT_EQ(1u, m[1].Sim->Faults.NoAnswerFor.count(static_cast<uint16_t>(ModuleCmd::Identify)));
    EXPECT_EQ(1u, m[1].Sim->Faults.NoAnswerFor.count(static_cast<uint16_t>(ModuleCmd::ReadRioCfg)));
    // A bare sim:slow takes the default delay, while sim:slow=900 sets its own.
    EXPECT_EQ(sim::kDefaultSlowAnswerMs, m[2].Sim->Faults.AnswerDelayMs);
    EXPECT_EQ(900, m[3].Sim->Faults.AnswerDelayMs);
    // Refusal is kept on the plant's entry and not among the simulator's faults, which act on
    // requests.
    EXPECT_TRUE(m[4].Refuse);
    EXPECT_FALSE(m[3].Refuse);
    EXPECT_EQ(kProductScanner, m[5].Sim->State.Identity.ProductCode);
    EXPECT_EQ(kProductAdapter, m[4].Sim->State.Identity.ProductCode);
    EXPECT_TRUE(m[6].Sim->Faults.BadCheckSum);
    // The name is cut to its first 31 characters.
    EXPECT_EQ("A-NAME-LONGER-THAN-THIRTY-ONE-C", m[7].Sim->State.Identity.Name);
}

// The simulator as a user starts it with --plant: every state of plant check comes from a tag.
class SimPlantProcessThreads : public ::testing::Test {
  protected:
    // The example configuration is copied next to the inventory under the name its file column
    // uses. The random second octet is 20 to 219 and the third 1 to 250, with the last left at 0
    // for Address() to fill. Draws of 20 and 1 give 0x7F140100, that is 127.20.1.0. All modules
    // share the one free port and differ only by address.
    SimPlantProcessThreads() {
        test::WriteWholeFile(
            dir.File("line3.VeltAbRioAdpt"),
            test::ReadWholeFile(std::string(VELT_SOURCE_DIR) + "/examples/small-plant.VeltAbRioAdpt"));
        // Addresses of their own for this test run in 127.0.0.0/8, on a port found free.
        std::random_device random;
        base = 0x7F000000u | ((random() % 200 + 20) << 16) | ((random() % 250 + 1) << 8);
        test::ClosedPort free;
        port = free.Port();
    }
    std::string Address(unsigned host) const { return FormatIpv4(base + host) + ":" + std::to_string(port); }

    test::TempDir dir;
    uint32_t base = 0;
    uint16_t port = 0;
};

TEST_F(SimPlantProcessThreads, EveryStateOfPlantCheckFromTheTags) {
    const std::string inventory = dir.File("plant.csv");
    // One module for each state. The 20 ms of SLOW is meant to stay within the response timeout,
    // so that a slow module still compares as the same.
    test::WriteWholeFile(inventory,
                         "name,address,file,tags\n"
                         "SAME," +
                             Address(1) +
                             ",line3.VeltAbRioAdpt,hall2\n"
                             "SLOW," +
                             Address(2) +
                             ",line3.VeltAbRioAdpt,sim:slow=20\n"
                             "CHANGED," +
                             Address(3) +
                             ",line3.VeltAbRioAdpt,sim:changed\n"
                             "NOFILE," +
                             Address(4) +
                             ",,\n"
                             "SILENT," +
                             Address(5) +
                             ",line3.VeltAbRioAdpt,sim:silent\n"
                             "REFUSE," +
                             Address(6) +
                             ",line3.VeltAbRioAdpt,sim:refuse\n"
                             "FOREIGN," +
                             Address(7) +
                             ",line3.VeltAbRioAdpt,sim:foreign\n"
                             "CORRUPT," +
                             Address(8) + ",line3.VeltAbRioAdpt,sim:corrupt\n");
    test::SimProcess sim({"--plant", inventory, "--templates", std::string(VELT_SOURCE_DIR) + "/Templates"});
    ASSERT_TRUE(sim.Ready()) << sim.Err();
    // The output is compared exactly: one line per module in inventory order. The refusing module
    // has its own wording but still counts among the 8.
    EXPECT_EQ("SAME on " + Address(1) + "\nSLOW on " + Address(2) + "\nCHANGED on " + Address(3) +
                  "\nNOFILE on " + Address(4) + "\nSILENT on " + Address(5) +
                  "\nREFUSE refuses connections on " + Address(6) + "\nFOREIGN on " + Address(7) +
                  "\nCORRUPT on " + Address(8) + "\nlistening on 8 modules\n",
              sim.Out());

    Inventory plant;
    ASSERT_FALSE(LoadInventory(inventory, kDefaultModulePort, plant));
    PlantOptions options;
    options.TemplatesDir = std::string(VELT_SOURCE_DIR) + "/Templates";
    // Limits how long the silent module holds up the check; it has to stay above SLOW's 20 ms.
    options.Timeouts.ResponseMs = test::kTestResponseMs;
    options.Jobs = 8;
    std::vector<std::string> lines;
    // The callback appends without a lock and the expected list is in inventory order. With eight
    // jobs this relies on CheckPlant reporting one module at a time and in that order.
    CheckPlant(plant, options, [&](const InventoryModule& m, const ModuleCheck& c) {
        lines.push_back(m.Name + " " + CheckStateText(c));
    });
    EXPECT_EQ(
        (std::vector<std::string>{
            "SAME same",
            "SLOW same",
            "CHANGED differs: 1 difference",
            "NOFILE no approved file",
            "SILENT unreachable: VELT Command Timeout",
            "REFUSE unreachable: TCP Connect Error=Connection refused (10061)",
            "FOREIGN not an adapter module: ERROR: VELT-AB-RIO-SCAN Module Found (Expected VELT-AB-RIO-ADPT)",
            "CORRUPT not read: ReadRioCfg: RioCfg Invalid, CheckSum Invalid",
        }),
        lines);
}

TEST(SimPlantProcess, RefusesAnAddressOutsideLoopbackAndOptionsOfOneModule) {
    test::TempDir dir;
    const std::string inventory = dir.File("plant.csv");
    test::WriteWholeFile(inventory, "name,address,file,tags\nA,192.168.1.20,,\n");
    test::SimProcess outside({"--plant", inventory});
    EXPECT_FALSE(outside.Ready());
    // Exit code 1 stands for an inventory that was refused, 2 for options that do not go together.
    EXPECT_EQ(1, outside.ExitCode());
    EXPECT_EQ(
        "velt-module-sim: " + inventory +
            " line 2: address 192.168.1.20 is not a loopback address 127.x.y.z; the simulator listens on "
            "loopback only\n",
        outside.Err());

    // The inventory is the same bad one, yet the complaint is about the option: the combination is
    // rejected before the address is looked at.
    test::SimProcess mixed({"--plant", inventory, "--no-answer", "Identify"});
    EXPECT_FALSE(mixed.Ready());
    EXPECT_EQ(2, mixed.ExitCode());
    EXPECT_NE(
        std::string::npos,
        mixed.Err().find("option '--no-answer' cannot be used with --plant (the inventory's sim: tags choose "
                         "each module's faults)"))
        << mixed.Err();
}

}  // namespace
}  // namespace velt
