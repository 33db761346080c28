/*
 * Builds the modules of a simulated plant from an inventory: each entry becomes a ModuleSim with
 * its own state and faults, ready to be served. BuildSimPlant takes the entries in order.
 * ParseTags first turns an entry's sim: tags into switches, then ImageCache supplies the
 * configuration model, and the switches are applied to a copy of that model, to the stored image
 * or to the simulator's faults. Modules that name the same file share one loaded model. The first
 * entry that fails ends the build with a message that carries the inventory's name and the line.
 */
#include "SimPlant.h"

#include <charconv>
#include <map>
#include <string_view>

#include "SimConfigFiles.h"
#include "model/RioModel.h"
#include "platform/Format.h"
#include "platform/PathNames.h"

namespace velt::sim {
namespace {

constexpr std::string_view kTagPrefix = "sim:";
constexpr int kMaxSlowAnswerMs = 60000;

// Every command the module answers: a silent module answers none of them.
constexpr ModuleCmd kAllCommands[] = {
    ModuleCmd::Identify,       ModuleCmd::ReadHeardRioCfg, ModuleCmd::StartEdits,  ModuleCmd::ClearRioConfig,
    ModuleCmd::EndRioEdits,    ModuleCmd::ReadRioCfg,      ModuleCmd::WriteRioCfg, ModuleCmd::ReadBtData,
    ModuleCmd::ReadGlobalDiag, ModuleCmd::ReadModuleDiag};

// Configuration files read once, however many modules hold them.
class ImageCache {
  public:
    // Both arguments are kept by reference, so they must outlive the cache.
    ImageCache(Host& host, const std::string& templatesDir) : host_(host), templatesDir_(templatesDir) {}

    // The model of the file at path; nothing after a message when it does not read.
    const RioModel* Get(const std::string& path, std::string& error) {
        // The key is the path as spelled: two spellings of one file are loaded twice.
        auto it = models_.find(path);
        if (it != models_.end()) return it->second.get();
        auto model = std::make_unique<RioModel>();
        if (auto msg = LoadConfigFile(path, *model, host_, templatesDir_)) {
            error = *msg;
            return nullptr;
        }
        // The map owns each model through a unique_ptr, so a pointer handed out earlier stays
        // valid while further files are added. A failed load never gets here and leaves no entry.
        return (models_[path] = std::move(model)).get();
    }

  private:
    Host& host_;
    const std::string& templatesDir_;
    std::map<std::string, std::unique_ptr<RioModel>> models_;
};

// What the tags ask of one module.
struct SimTags {
    bool Silent = false;
    int SlowMs = 0;
    bool Refuse = false;
    bool Foreign = false;
    bool Changed = false;
    bool Corrupt = false;
    std::string File;
};

// Switches add up over the tags of a module; where two tags set the same value, as sim:slow and
// sim:slow=500 do, the later one wins.
ErrorText ParseTags(const InventoryModule& m, SimTags& tags) {
    for (const std::string& tag : m.Tags) {
        if (!tag.starts_with(kTagPrefix)) continue;
        const std::string_view what = std::string_view(tag).substr(kTagPrefix.size());
        if (what == "silent") {
            tags.Silent = true;
        } else if (what == "slow") {
            tags.SlowMs = kDefaultSlowAnswerMs;
        } else if (what.starts_with("slow=")) {
            const std::string_view ms = what.substr(5);
            int value = 0;
            const auto [end, ec] = std::from_chars(ms.data(), ms.data() + ms.size(), value);
            // The whole text must be a number: "250" is taken, "250ms" stops at the m and is
            // refused, and "-5" parses but falls below 0.
            if (ms.empty() || ec != std::errc() || end != ms.data() + ms.size() || value < 0 ||
                value > kMaxSlowAnswerMs)
                return Format("line %d: tag \"%s\" wants milliseconds 0-%d", m.Line, tag.c_str(),
                              kMaxSlowAnswerMs);
            tags.SlowMs = value;
        } else if (what == "refuse") {
            tags.Refuse = true;
        } else if (what == "foreign") {
            tags.Foreign = true;
        } else if (what == "changed") {
            tags.Changed = true;
        } else if (what == "corrupt") {
            tags.Corrupt = true;
        } else if (what.starts_with("file=") && what.size() > 5) {
            // A bare "file=" fails the size test and ends as an unknown tag, because an empty File
            // means that no file was asked for.
            tags.File = std::string(what.substr(5));
        } else {
            return Format("line %d: unknown simulator tag \"%s\" (see --help)", m.Line, tag.c_str());
        }
    }
    return std::nullopt;
}

}  // namespace

std::string SimPlantTagsHelp() {
    return Format(
        "Tags of an inventory line that choose the module's behaviour (others are ignored):\n"
        "  sim:silent            accept connections, never answer\n"
        "  sim:slow[=MS]         wait MS before every answer (default %d)\n"
        "  sim:refuse            do not listen: connections are refused\n"
        "  sim:foreign           answer as another device (a scanner module)\n"
        "  sim:changed           hold the approved image with another baud rate\n"
        "  sim:corrupt           serve the image with a bad check sum\n"
        "  sim:file=PATH         hold this configuration file's image instead of the approved one\n"
        "                        (PATH relative to the inventory's folder, without blanks)\n",
        kDefaultSlowAnswerMs);
}

ErrorText BuildSimPlant(const Inventory& inventory, const std::string& inventoryFolder, Host& host,
                        const std::string& templatesDir, std::vector<SimPlantModule>& out) {
    // Modules are appended as they are built, so after an error out holds those before the failing
    // line.
    out.clear();
    ImageCache images(host, templatesDir);
    const auto fail = [&](const std::string& what) { return inventory.Name + " " + what; };
    for (const InventoryModule& m : inventory.Modules) {
        if ((m.Address >> 24) != 127)
            return fail(
                Format("line %d: address %s is not a loopback address 127.x.y.z; the simulator "
                       "listens on loopback only",
                       m.Line, m.AddressText().c_str()));
        SimTags tags;
        if (auto error = ParseTags(m, tags)) return fail(*error);

        SimIdentity identity;
        // The identity takes at most kIdentityNameSize - 1 characters; the entry in out keeps the
        // full name.
        identity.Name = m.Name.substr(0, kIdentityNameSize - 1);
        if (tags.Foreign) identity.ProductCode = kProductScanner;
        auto sim = std::make_unique<ModuleSim>(DefaultModuleState(identity));

        // A sim:file path is resolved against the inventory's folder, while FilePath is used as it
        // stands.
        const std::string file = tags.File.empty() ? m.FilePath : PathFromFolder(inventoryFolder, tags.File);
        if (!file.empty()) {
            std::string error;
            const RioModel* model = images.Get(file, error);
            if (model == nullptr) return fail(Format("line %d: ", m.Line) + error);
            // The cached model may serve other modules too, so the change of baud rate goes into a
            // copy. The network heard still comes from the unchanged model.
            auto image = std::make_unique<RioModel>(*model);
            // The remainder keeps the new rate below kBaudAuto: the last rate before it wraps to
            // 0, so the result is never the automatic setting.
            if (tags.Changed) image->Cfg.Baud = (image->Cfg.Baud + 1) % kBaudAuto;
            HearNetwork(*model, sim->State);
            StoreImage(*image, sim->State);
        } else if (tags.Changed) {
            // Without a file the default image is changed in place, and its check sum must then be
            // computed again to match.
            sim->State.StoredImage.Baud = (sim->State.StoredImage.Baud + 1) % kBaudAuto;
            ApplyCheckSum(sim->State.StoredImage);
        }
        if (tags.Silent)
            for (const ModuleCmd cmd : kAllCommands)
                sim->Faults.NoAnswerFor.insert(static_cast<uint16_t>(cmd));
        sim->Faults.AnswerDelayMs = tags.SlowMs;
        // The bad check sum is a fault handed to the simulator with each request; the stored image
        // is not altered here.
        sim->Faults.BadCheckSum = tags.Corrupt;
        // A refusing module gets a simulator as well, so the caller must look at Refuse before it
        // opens a listener.
        out.push_back({m.Name, m.Address, m.Port, tags.Refuse, std::move(sim)});
    }
    return std::nullopt;
}

}  // namespace velt::sim
