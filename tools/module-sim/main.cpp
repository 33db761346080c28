/*
 * Runs the module simulator as a command line program. main reads the options and opens the log,
 * then either hands over to ServePlant, which serves a whole inventory, or sets up one simulator
 * from the options and serves that. Both ways bind their listeners first, then install the stop
 * request handler, print where they listen and stay in server.Run() until a stop is requested. The
 * exit code is 2 for a bad command line, 1 when the start fails and 0 otherwise.
 */
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "CliHost.h"
#include "ModuleSim.h"
#include "SimCommandLine.h"
#include "SimConfigFiles.h"
#include "SimLive.h"
#include "SimPlant.h"
#include "SimServer.h"
#include "module/Ipv4Address.h"
#include "plant/Inventory.h"
#include "platform/Console.h"
#include "platform/OpenFileLimit.h"
#include "platform/PathNames.h"
#include "platform/ProgramDir.h"
#include "platform/VisibleText.h"

namespace {

// The stop callback takes no argument, so it finds the server here. Null while no server is to be
// stopped.
velt::sim::SimServer* g_server = nullptr;

// When the program's folder is not known, the relative path "Templates" is looked up from the
// working directory.
std::string DefaultTemplatesDir() {
    const auto dir = velt::ProgramDir();
    return dir ? velt::PathInFolder(*dir, "Templates") : std::string("Templates");
}

// Loads a configuration file and hands the model to take; false after printing why it failed.
template <class Take>
bool FromConfigFile(const std::string& path, const std::string& templatesDir, Take take) {
    // An empty path means the option was not given: this is a success, take is not called and the
    // simulator keeps its default state.
    if (path.empty()) return true;
    velt::cli::CliHost host(std::cerr, false, false);
    auto model = std::make_unique<velt::RioModel>();
    if (auto msg = velt::sim::LoadConfigFile(path, *model, host, templatesDir)) {
        std::cerr << "velt-module-sim: " << *msg << "\n";
        return false;
    }
    // The model lives only until this function returns, so take must not keep a reference to it.
    take(*model);
    return true;
}

// Called from a signal handler or a thread of the system: Stop only raises the server's stop signal.
void StopServer() {
    if (g_server != nullptr) g_server->Stop();
}

// From here on a stop request (SIGTERM, SIGINT, Ctrl+C, the console closed) ends server.Run().
void StopOnRequest(velt::sim::SimServer& server) {
    // Set before the handler is installed, so that an early stop request already finds the server.
    g_server = &server;
    velt::CallOnStopRequest(StopServer);
}

// --plant: every module of the inventory on its own address, all served by one server.
int ServePlant(const velt::sim::SimCommandLine& cl, const std::string& templatesDir, std::ostream* log) {
    using namespace velt::sim;
    velt::Inventory inventory;
    if (auto msg = velt::LoadInventory(cl.PlantPath, cl.Port, inventory)) {
        std::cerr << "velt-module-sim: " << velt::VisibleText(*msg) << "\n";
        return 1;
    }
    velt::cli::CliHost host(std::cerr, false, false);
    // Declared before server and so destroyed after it: the server holds pointers to these
    // simulators until its connections have ended.
    std::vector<SimPlantModule> modules;
    if (auto msg = BuildSimPlant(inventory, velt::FolderPartOf(cl.PlantPath), host, templatesDir, modules)) {
        std::cerr << "velt-module-sim: " << velt::VisibleText(*msg) << "\n";
        return 1;
    }
    // A listener for each module and a connection for each client at once.
    velt::RaiseOpenFileLimit(modules.size() + 1024);
    SimServer server;
    server.SetLog(log);
    // Gathered first and printed once every listener is open, so a failure on a later module
    // leaves no half list on the standard output.
    std::string lines;
    for (const auto& m : modules) {
        const std::string address = velt::FormatIpv4(m.Address) + ":" + std::to_string(m.Port);
        if (m.Refuse) {
            lines += velt::VisibleText(m.Name) + " refuses connections on " + address + "\n";
            continue;
        }
        if (auto msg = server.AddModule(*m.Sim, m.Address, m.Port, m.Name)) {
            std::cerr << "velt-module-sim: " << velt::VisibleText(m.Name) << ": " << *msg << "\n";
            return 1;
        }
        lines += velt::VisibleText(m.Name) + " on " + address + "\n";
    }
    StopOnRequest(server);
    std::cout << lines << "listening on " << modules.size() << " modules" << std::endl;
    server.Run();
    // Cleared before the server goes out of scope, so that a later stop request does not reach a
    // destroyed object.
    g_server = nullptr;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace velt::sim;
    velt::PrepareStandardStreams();
    SimCommandLine cl;
    std::string error;
    if (!ParseSimCommandLine(velt::CommandLineArguments(argc, argv), cl, error)) {
        std::cerr << "velt-module-sim: " << error << "\n\n" << SimUsageText();
        return 2;
    }
    if (cl.Help) {
        std::cout << SimUsageText();
        return 0;
    }

    const std::string templatesDir = cl.TemplatesDir.empty() ? DefaultTemplatesDir() : cl.TemplatesDir;
    std::ofstream log;
    if (!cl.LogPath.empty()) {
        // Binary: lines end in "\n" on every system.
        log.open(velt::PathFromUtf8(cl.LogPath), std::ios::app | std::ios::binary);
        if (!log) {
            std::cerr << "velt-module-sim: cannot open log file '" << cl.LogPath << "'\n";
            return 1;
        }
    }
    // Of the options in cl, ServePlant uses only the inventory's path and the port; the identity,
    // faults, configuration files and live mode below belong to the single module.
    if (!cl.PlantPath.empty()) return ServePlant(cl, templatesDir, log.is_open() ? &log : nullptr);

    ModuleSim sim(DefaultModuleState(cl.Identity));
    sim.Faults = cl.Faults;
    // Both files are loaded before the server exists, so the state can be changed without its
    // lock. A failure of the first skips the second.
    if (!FromConfigFile(cl.HeardConfigPath, templatesDir,
                        [&](const velt::RioModel& m) { HearNetwork(m, sim.State); }) ||
        !FromConfigFile(cl.StoredConfigPath, templatesDir,
                        [&](const velt::RioModel& m) { StoreImage(m, sim.State); }))
        return 1;

    SimServer server(sim);
    if (log.is_open()) server.SetLog(&log);
    // Must be set before Run, as connection threads are started from there and the seed has no
    // lock for later changes from outside.
    if (cl.RandomFaultSeed) server.SetRandomFaults(*cl.RandomFaultSeed);
    if (auto msg = server.Listen(cl.BindAddress, cl.Port)) {
        std::cerr << "velt-module-sim: " << *msg << "\n";
        return 1;
    }

    StopOnRequest(server);

    std::unique_ptr<LiveTicker> live;
    // Made only after Listen has succeeded, because the lock the ticker shares with the server
    // belongs to the module that Listen adds.
    if (cl.Live) live = std::make_unique<LiveTicker>(server, sim);
    // Shows the server's port and not cl.Port, which may be 0 for a free one. The flush lets a
    // program reading this through a pipe see the line at once.
    std::cout << "listening on " << cl.BindAddress << ":" << server.Port() << std::endl;
    server.Run();
    // Ends the ticker's thread while the server and the simulator it uses still exist.
    live.reset();
    g_server = nullptr;
    return 0;
}
