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
#include "platform/Console.h"
#include "platform/PathNames.h"
#include "platform/ProgramDir.h"

namespace {

velt::sim::SimServer* g_server = nullptr;

std::string DefaultTemplatesDir() {
    const auto dir = velt::ProgramDir();
    return dir ? velt::PathInFolder(*dir, "Templates") : std::string("Templates");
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

// Called from a signal handler or a thread of the system: Stop only raises the server's stop signal.
void StopServer() {
    if (g_server != nullptr) g_server->Stop();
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
        // Binary: lines end in "\n" on every system.
        log.open(velt::PathFromUtf8(cl.LogPath), std::ios::app | std::ios::binary);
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
    velt::CallOnStopRequest(StopServer);

    std::unique_ptr<LiveTicker> live;
    if (cl.Live) live = std::make_unique<LiveTicker>(server, sim);
    std::cout << "listening on " << cl.BindAddress << ":" << server.Port() << std::endl;
    server.Run();
    live.reset();
    g_server = nullptr;
    return 0;
}
