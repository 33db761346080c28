#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "module/ModuleLink.h"
#include "plant/RunBy.h"
#include "plant/UtcTime.h"
#include "platform/CancelSignal.h"

namespace velt {

inline constexpr int kDefaultPlantJobs = 16;
inline constexpr int kMaxPlantJobs = 256;

// How the plant commands work through a plant's modules.
struct PlantOptions {
    std::string TemplatesDir;      // BT module templates, for the modules' images and the files
    bool StrictTemplates = false;  // a template that cannot be loaded fails the module
    int Jobs = kDefaultPlantJobs;  // modules worked on at once, each with its own link
    LinkTimeouts Timeouts;         // each link's budgets: the module's own unless a test shortens them
    // Once raised, every running link ends its wait at once and no further module is started.
    const CancelSignal* Cancel = nullptr;
    PlantClock Clock = SystemNow;  // the time of backups and reports
    // Who runs the command, for the lines it adds to the logs: the front end sets it (ThisRunBy).
    RunBy By;
    // How long a backup or a restore waits for the backup folder while another holds it, before it
    // refuses: a restore holds it only while it writes, reads back and logs.
    int LockWaitMs = 60000;
    // Called as each module is finished, on the thread that worked on it, one call at a time: the
    // modules finished so far and their number in all.
    std::function<void(size_t finished, size_t total)> Progress;

    [[nodiscard]] bool Cancelled() const { return Cancel != nullptr && Cancel->IsRaised(); }
};

}  // namespace velt
