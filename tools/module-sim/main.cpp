#include <csignal>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "ModuleSim.h"
#include "SimCommandLine.h"
#include "SimServer.h"

namespace {

velt::sim::SimServer* g_server = nullptr;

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

    std::cout << "listening on " << cl.BindAddress << ":" << server.Port() << std::endl;
    server.Run();
    g_server = nullptr;
    return 0;
}
