#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "module/ZmrAppCmd.h"
#include "platform/ErrorText.h"

namespace velt {

// The header line of an inventory; the tags column may be left out.
inline constexpr const char* kInventoryHeader = "name,address,file,tags";

// One module of a plant, as a line of its inventory gives it.
struct InventoryModule {
    int Line = 0;          // the inventory line it stands on
    std::string Name;      // also its file name (checked safe on Windows and Linux)
    uint32_t Address = 0;  // IPv4, first octet most significant
    uint16_t Port = kDefaultModulePort;
    std::string File;      // the approved configuration file as written; empty when there is none
    std::string FilePath;  // the same, relative paths taken from the inventory's folder
    std::vector<std::string> Tags;

    [[nodiscard]] bool HasTag(std::string_view tag) const;
    // "w.x.y.z", with ":PORT" when the port is not the module's own 42889.
    [[nodiscard]] std::string AddressText() const;
};

// A plant: its modules in the inventory's order. Names and addresses (with port) are unique; names
// also when case is ignored, as Windows ignores it in file names for every letter (Unicode's simple
// case folding, the same rule on every system).
struct Inventory {
    std::string Name;  // how messages call the inventory file
    std::vector<InventoryModule> Modules;
    // A note for each line that reads as a module but starts with '#': left out of the plant, named
    // ("plant.csv line 7: the module "OLD" at 10.0.0.9 is commented out ('#'): not checked ...").
    std::vector<std::string> CommentedOut;
};

// Reads an inventory: the header "name,address,file,tags", then one module a line (CSV as spreadsheets
// write it, UTF-8, with or without a byte-order mark). name is how messages call it ("plant.csv
// line 7: address "10.1.2" is not an IPv4 address"), folder is where relative file paths start, and
// defaultPort the port of an address given without one. The first error is returned.
// An inventory without modules is refused unless allowEmpty (one being written in the editor).
ErrorText ParseInventory(std::string_view text, const std::string& name, const std::string& folder,
                         uint16_t defaultPort, Inventory& out, bool allowEmpty = false);

// Reads the inventory file at path; messages call it by path.
ErrorText LoadInventory(const std::string& path, uint16_t defaultPort, Inventory& out,
                        bool allowEmpty = false);

}  // namespace velt
