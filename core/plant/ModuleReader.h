#pragma once

#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "model/RioModel.h"
#include "plant/Inventory.h"
#include "plant/PlantOptions.h"
#include "platform/ErrorText.h"
#include "templates/BtModTpl.h"

namespace velt {

// Why a module's configuration could not be read.
enum class ReadFailure {
    None,
    Unreachable,  // no connection, or no identity in time (the link's message)
    NotAdapter,   // it answered as another device
    ReadFailed,   // identified, but its image did not read or was refused
    Cancelled,    // stopped by the cancel signal
};

struct ModuleRead {
    ReadFailure Failure = ReadFailure::None;
    std::string Message;  // UTF-8, without a trailing line end; empty when read
};

// What one worker needs to read modules and configuration files: a fresh link to each module, the
// template record and two models. One per thread; nothing in it is shared.
class ModuleReader {
  public:
    explicit ModuleReader(const PlantOptions& options);
    ~ModuleReader();
    ModuleReader(const ModuleReader&) = delete;
    ModuleReader& operator=(const ModuleReader&) = delete;

    // Identifies the module and reads its configuration into Module(), checked as an upload checks it
    // (image, templates). Only read commands reach the module; the connection is closed afterwards.
    ModuleRead Read(const InventoryModule& module);
    // The same without hearing the cancel signal: the read-back after a write, which must tell what the
    // module holds then, whenever the stop was asked for.
    ModuleRead ReadBack(const InventoryModule& module);
    // Writes File() to the module with the download's workflow: identification (another device is
    // refused), then StartEdits, ClearRioConfig, WriteRioCfg and EndRioEdits. The cancel signal is not
    // heard here: once begun, a write runs to its end, so the module is never left half written.
    ModuleRead WriteFile(const InventoryModule& module);
    // Reads a configuration file into File() as File > Open reads it (an empty file is the empty
    // configuration). The first message ("CAPTION: TEXT", UTF-8) on failure.
    ErrorText ReadFile(const std::string& path);
    // The same for a configuration file's text already in memory.
    ErrorText ReadText(const std::string& text);

    [[nodiscard]] const RioModel& Module() const { return *module_; }
    // The name the module gave in its identity block at the last Read, ReadBack or WriteFile, as UTF-8;
    // empty when it gave none or did not answer.
    [[nodiscard]] const std::string& ReportedName() const { return reportedName_; }
    [[nodiscard]] const RioModel& File() const { return *file_; }

  private:
    ErrorText ReadStream(std::istream& in);
    ModuleRead ReadModule(const InventoryModule& module, bool hearCancel);

    const PlantOptions& options_;
    BtModTplPtr curTpl_;
    std::unique_ptr<RioModel> module_;
    std::unique_ptr<RioModel> file_;
    std::string reportedName_;
};

// The readers of a run's worker threads, one a thread, all kept until the run ends: a template record
// freed while other threads still start would come back to them as used memory that must be cleared
// in full, instead of as fresh zero pages.
class ModuleReaders {
  public:
    explicit ModuleReaders(const PlantOptions& options) : options_(options) {}
    // A new reader for the calling thread. Thread-safe.
    ModuleReader& Add();

  private:
    const PlantOptions& options_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<ModuleReader>> readers_;
};

}  // namespace velt
