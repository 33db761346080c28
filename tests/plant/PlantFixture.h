#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ModuleSim.h"
#include "SimConfigFiles.h"
#include "SimServer.h"
#include "files/ConfigReader.h"
#include "plant/Inventory.h"
#include "plant/PlantOptions.h"
#include "support/IgnoringHost.h"
#include "support/TempDir.h"

namespace velt::test {

inline constexpr const char* kApprovedFile = "line3.VeltAbRioAdpt";
inline constexpr int kTestResponseMs = 1000;

// The small example plant, read with the repository's templates.
inline std::unique_ptr<RioModel> ExamplePlant() {
    auto model = std::make_unique<RioModel>();
    auto tpl = std::make_unique<BtModTpl>();
    IgnoringHost host;
    std::istringstream in(
        ReadWholeFile(std::string(VELT_SOURCE_DIR) + "/examples/small-plant.VeltAbRioAdpt"));
    EXPECT_TRUE(ReadConfig(in, *model, host, std::string(VELT_SOURCE_DIR) + "/Templates", *tpl))
        << host.messages;
    return model;
}

// A plant of simulated modules, each on a thread of the test on its own free loopback port, and its
// inventory in a temporary folder beside the approved file (the small example plant).
class PlantFixture : public ::testing::Test {
  protected:
    PlantFixture() { WriteWholeFile(dir.File(kApprovedFile), ReadWholeFile(ExamplePath())); }

    static std::string ExamplePath() {
        return std::string(VELT_SOURCE_DIR) + "/examples/small-plant.VeltAbRioAdpt";
    }

    // A module answering as name and holding image (its check sum made valid). Its faults may be set
    // until Start(); every request it handles is recorded.
    sim::ModuleSim& AddModule(const std::string& name, const RioModel& image) {
        auto s = std::make_unique<sim::ModuleSim>();
        s->State.Identity.Name = name;
        sim::StoreImage(image, s->State);
        s->RecordRequests = true;
        sims.push_back(std::move(s));
        names.push_back(name);
        return *sims.back();
    }
    // The same module answering nothing: every request is read and left unanswered.
    sim::ModuleSim& AddSilentModule(const std::string& name, const RioModel& image) {
        sim::ModuleSim& s = AddModule(name, image);
        for (const auto cmd : {ModuleCmd::Identify, ModuleCmd::ReadRioCfg})
            s.Faults.NoAnswerFor.insert(static_cast<uint16_t>(cmd));
        return s;
    }

    // Starts every module and writes the inventory: "NAME,127.0.0.1:PORT,FILE," in the order added,
    // FILE the approved file unless files gives one per module.
    std::string Start(const std::vector<std::string>& files = {}, const std::string& moreLines = "") {
        std::string text = "name,address,file,tags\r\n";
        for (size_t i = 0; i < sims.size(); ++i) {
            auto thread = std::make_unique<sim::SimThread>(*sims[i]);
            // The module's own port is left out of the addresses the program writes, and other programs
            // may call it: a test module never takes it. The first server holds it until the second
            // has another.
            if (thread->Port() == kDefaultModulePort) thread = std::make_unique<sim::SimThread>(*sims[i]);
            threads.push_back(std::move(thread));
            text += names[i] + ",127.0.0.1:" + std::to_string(threads.back()->Port()) + "," +
                    (i < files.size() ? files[i] : std::string(kApprovedFile)) + ",\r\n";
        }
        inventoryPath = dir.File("plant.csv");
        WriteWholeFile(inventoryPath, text + moreLines);
        return inventoryPath;
    }

    Inventory Load() {
        Inventory inv;
        auto error = LoadInventory(inventoryPath, kDefaultModulePort, inv);
        EXPECT_FALSE(error) << *error;
        return inv;
    }

    // A short response budget: a silent module costs a second, not three, and a module that answers
    // still makes it on a loaded machine or in a sanitizer build.
    static PlantOptions Options(int jobs) {
        PlantOptions o;
        o.TemplatesDir = std::string(VELT_SOURCE_DIR) + "/Templates";
        o.Jobs = jobs;
        o.Timeouts.ResponseMs = kTestResponseMs;
        o.By = {"anna", "ENG-PC-3"};
        return o;
    }

    // The commands that reached module i, by name, in order.
    std::vector<std::string> Commands(size_t i) {
        auto recorded = threads[i]->With([](const sim::ModuleSim& s) { return s.Recorded; });
        std::vector<std::string> commands;
        commands.reserve(recorded.size());
        for (const auto& r : recorded)
            commands.push_back(sim::CommandName(GetLe16(r, kZmrCmdOffset).value_or(0)));
        return commands;
    }
    // Whether every request that reached any module only read from it.
    bool OnlyReadsReachedTheModules() {
        for (size_t i = 0; i < threads.size(); ++i)
            for (const auto& c : Commands(i))
                if (c != "Identify" && c != "ReadRioCfg") return false;
        return true;
    }

    TempDir dir;
    std::string inventoryPath;
    std::vector<std::unique_ptr<sim::ModuleSim>> sims;
    std::vector<std::string> names;
    std::vector<std::unique_ptr<sim::SimThread>> threads;  // after sims: stopped before they go
};

}  // namespace velt::test
