#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ModuleSim.h"

namespace velt::sim {

// What the velt-module-sim command line asks for.
struct SimCommandLine {
    std::string BindAddress = "127.0.0.1";
    uint16_t Port = kDefaultModulePort;
    std::string LogPath;
    std::string HeardConfigPath;   // configuration file whose network the module hears
    std::string StoredConfigPath;  // configuration file whose image the module holds
    std::string TemplatesDir;      // for reading those files; empty: "Templates" beside the program
    SimIdentity Identity;
    SimFaults Faults;
    bool Live = false;                        // the heard plant moves (counters, BTW words, update times)
    std::optional<uint64_t> RandomFaultSeed;  // each connection draws its own fault
    std::string PlantPath;                    // --plant: play every module of this inventory
    bool Help = false;
};

std::string SimUsageText();

// Parses the arguments (argv[0] excluded). On a wrong one returns false with the reason in error.
bool ParseSimCommandLine(const std::vector<std::string>& args, SimCommandLine& out, std::string& error);

}  // namespace velt::sim
