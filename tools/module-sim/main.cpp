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
#include "SimServer.h"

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

    ModuleSim sim(DefaultModuleState(cl.Identity));
    sim.Faults = cl.Faults;
    const std::string templatesDir = cl.TemplatesDir.empty() ? DefaultTemplatesDir() : cl.TemplatesDir;
    if (!FromConfigFile(cl.HeardConfigPath, templatesDir,
                        [&](const velt::RioModel& m) { HearNetwork(m, sim.State); }) ||
        !FromConfigFile(cl.StoredConfigPath, templatesDir,
                        [&](const velt::RioModel& m) { StoreImage(m, sim.State); }))
        return 1;

    std::ofstream log;
    SimServer server(sim);
    if (!cl.LogPath.empty()) {
        log.open(cl.LogPath, std::ios::app);
        if (!log) {
            std::cerr << "velt-module-sim: cannot open log file '" << cl.LogPath << "'\n";
            return 1;
        }
        server.SetLog(&log);
    }
    if (cl.RandomFaultSeed) server.SetRandomFaults(*cl.RandomFaultSeed);
    if (auto msg = server.Listen(cl.BindAddress, cl.Port)) {
        std::cerr << "velt-module-sim: " << *msg << "\n";
        return 1;
    }

    g_server = &server;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<LiveTicker> live;
    if (cl.Live) live = std::make_unique<LiveTicker>(server, sim);
    std::cout << "listening on " << cl.BindAddress << ":" << server.Port() << std::endl;
    server.Run();
    live.reset();
    g_server = nullptr;
    return 0;
}
