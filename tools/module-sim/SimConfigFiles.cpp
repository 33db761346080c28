/*
 * Brings a configuration file into the simulator: LoadConfigFile fills a model, from which
 * HearNetwork sets what the module hears and StoreImage what it holds. The last two are
 * independent, so each can use a different file.
 */
#include "SimConfigFiles.h"

#include <fstream>
#include <memory>

#include "files/ConfigReader.h"
#include "platform/PathNames.h"
#include "templates/BtModTpl.h"

namespace velt::sim {

ErrorText LoadConfigFile(const std::string& path, RioModel& model, Host& host,
                         const std::string& templatesDir) {
    std::ifstream in(PathFromUtf8(path), std::ios::binary);
    if (!in) return "cannot open '" + path + "'";
    // The template record is large; it lives on the heap.
    auto curTpl = std::make_unique<BtModTpl>();
    if (!ReadConfig(in, model, host, templatesDir, *curTpl)) return "cannot load '" + path + "'";
    return std::nullopt;
}

void HearNetwork(const RioModel& model, ModuleState& state) {
    for (size_t q = 0; q < state.HeardRackTbl.size(); ++q)
        state.HeardRackTbl[q] = static_cast<uint8_t>(model.Cfg.RackTbl[q] & ~kRackActive);
    // Saved before the fill wipes it, as the fallback when the configured baud is kBaudAuto or
    // above.
    const auto baud = state.GlobalDiag[0];
    state.GlobalDiag.fill(0);
    state.GlobalDiag[0] = model.Cfg.Baud < kBaudAuto ? static_cast<uint8_t>(model.Cfg.Baud) : baud;
    // Old masks and records must be gone before SetHeardBt adds the defined modules, or modules
    // heard earlier would remain.
    for (auto& rec : state.BtDiagTbl) rec.fill(0);
    for (int i = 0; i < kBtModCount; ++i) {
        const BtModRec& bt = model.BtMod(i);
        if (bt.IsDefined()) state.SetHeardBt(i, bt.BtwLen, bt.BtwLen, bt.BtrLen);
    }
}

void StoreImage(const RioModel& model, ModuleState& state) {
    state.StoredImage = model.Cfg;
    ApplyCheckSum(state.StoredImage);
}

}  // namespace velt::sim
