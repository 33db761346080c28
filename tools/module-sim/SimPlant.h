#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ModuleSim.h"
#include "host/Host.h"
#include "plant/Inventory.h"
#include "platform/ErrorText.h"

namespace velt::sim {

// How long each answer of a module tagged sim:slow waits, unless the tag gives its own time.
inline constexpr int kDefaultSlowAnswerMs = 250;

// One module of a simulated plant: where it listens and what it plays.
struct SimPlantModule {
    std::string Name;
    uint32_t Address = 0;  // a loopback address, 127.x.y.z
    uint16_t Port = 0;
    bool Refuse = false;  // sim:refuse: nothing listens there, connections are refused
    std::unique_ptr<ModuleSim> Sim;
};

// The text of --help on the tags.
std::string SimPlantTagsHelp();

// The modules of an inventory as the simulator plays them: each with the inventory's name as its
// module name, holding its approved file's image (or that of sim:file=PATH; the empty configuration
// without either) and hearing that configuration's network, its faults chosen by its sim: tags. Other
// tags are the plant's own and left alone. Refused: an address outside 127.0.0.0/8, an unknown sim:
// tag, a file that does not read, each with its line. Configuration files go through host.
ErrorText BuildSimPlant(const Inventory& inventory, const std::string& inventoryFolder, Host& host,
                        const std::string& templatesDir, std::vector<SimPlantModule>& out);

}  // namespace velt::sim
