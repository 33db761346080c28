#include <csignal>
#include <filesystem>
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
#include "platform/OpenFileLimit.h"
#include "platform/PathNames.h"
#include "platform/VisibleText.h"

namespace {

velt::sim::SimServer* g_server = nullptr;

std::string DefaultTemplatesDir() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("Templates") : (self.parent_path() / "Templates").string();
}

// Loads a configuration file and hands the model to take; false after printing why it failed.
template <class Take>
bool FromConfigFile(const std::string& path, const std::string& templatesDir, Take take) {
    if (path.empty()) return true;
    velt::cli::CliHost host(std::cerr, false, false);
    auto model = std::make_unique<velt::RioModel>();
    if (auto msg = velt::sim::LoadConfigFile(path, *model, host, templatesDir)) {
        std::cerr << "velt-module-sim: " << *msg << "\n";
        return false;
    }
    take(*model);
    return true;
}

extern "C" void OnStopSignal(int /*signal*/) {
    if (g_server != nullptr) g_server->Stop();
}

// Runs the server until SIGTERM or SIGINT stops it.
void Serve(velt::sim::SimServer& server) {
    g_server = &server;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    server.Run();
    g_server = nullptr;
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
    std::vector<SimPlantModule> modules;
    if (auto msg = BuildSimPlant(inventory, velt::FolderPartOf(cl.PlantPath), host, templatesDir, modules)) {
        std::cerr << "velt-module-sim: " << velt::VisibleText(*msg) << "\n";
        return 1;
    }
    // A listener for each module and a connection for each client at once.
    velt::RaiseOpenFileLimit(modules.size() + 1024);
    SimServer server;
    server.SetLog(log);
    std::string lines;
    for (auto& m : modules) {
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
    std::cout << lines << "listening on " << modules.size() << " modules" << std::endl;
    Serve(server);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace velt::sim;
    SimCommandLine cl;
    std::string error;
    if (!ParseSimCommandLine(std::vector<std::string>(argv + 1, argv + argc), cl, error)) {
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
        log.open(cl.LogPath, std::ios::app);
        if (!log) {
            std::cerr << "velt-module-sim: cannot open log file '" << cl.LogPath << "'\n";
            return 1;
        }
    }
    if (!cl.PlantPath.empty()) return ServePlant(cl, templatesDir, log.is_open() ? &log : nullptr);

    ModuleSim sim(DefaultModuleState(cl.Identity));
    sim.Faults = cl.Faults;
    if (!FromConfigFile(cl.HeardConfigPath, templatesDir,
                        [&](const velt::RioModel& m) { HearNetwork(m, sim.State); }) ||
        !FromConfigFile(cl.StoredConfigPath, templatesDir,
                        [&](const velt::RioModel& m) { StoreImage(m, sim.State); }))
        return 1;

    SimServer server(sim);
    if (log.is_open()) server.SetLog(&log);
    if (cl.RandomFaultSeed) server.SetRandomFaults(*cl.RandomFaultSeed);
    if (auto msg = server.Listen(cl.BindAddress, cl.Port)) {
        std::cerr << "velt-module-sim: " << *msg << "\n";
        return 1;
    }

    std::unique_ptr<LiveTicker> live;
    if (cl.Live) live = std::make_unique<LiveTicker>(server, sim);
    std::cout << "listening on " << cl.BindAddress << ":" << server.Port() << std::endl;
    Serve(server);
    live.reset();
    return 0;
}
