// Plays the module against the real ModuleLink through a whole upload, autoconfigure or download.
// Afterwards the model must be consistent and in the state the command leaves for its outcome: an
// upload that fails after the identification leaves an empty configuration (never a part of an
// image), one that fails at the identification leaves the configuration as it was, a download never
// changes it, and whatever the module took at EndRioEdits is exactly the model's image. Whatever a
// command leaves is saved as a file that reads back to the same model and writes the same bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <sstream>

#include "commands/DocumentLink.h"
#include "files/ConfigReader.h"
#include "files/ConfigWriter.h"
#include "model/ConsistencyCheck.h"
#include "model/FindUnmapped.h"
#include "module/OnlineCommands.h"
#include "support/FakeModule.h"
#include "support/FuzzCheck.h"
#include "support/FuzzHost.h"
#include "support/FuzzModule.h"
#include "support/ModelCompare.h"

namespace {

using namespace velt;
using velt::fuzz::Require;

class FuzzDocument : public DocumentLink {
  public:
    [[nodiscard]] bool IsModified() const override { return false; }
    [[nodiscard]] std::string SaveName() const override { return "Fuzz.VeltAbRioAdpt"; }
    bool Save() override { return true; }
    void SetUntitled() override {}
    void RefreshTitle() override {}
};

bool SameImage(const RioCfg& a, const RioCfg& b) {
    const auto x = ImageBytes(a);
    const auto y = ImageBytes(b);
    return std::equal(x.begin(), x.end(), y.begin());
}

// Whether the module itself accepted the last EndRioEdits, and so keeps the image written before it.
bool ModuleTookImage(const std::vector<fuzz::ServedExchange>& served) {
    for (auto it = served.rbegin(); it != served.rend(); ++it)
        if (GetLe16(it->Request, kZmrCmdOffset) == static_cast<uint16_t>(ModuleCmd::EndRioEdits))
            return it->TrueStatus == 0;
    return false;
}

// The file of model reads back to the same configuration and writes the same bytes again. The file
// does not carry the check fields, which a write to the module fills in.
bool SavesAndReadsBack(RioModel& model, RioModel& again, BtModTpl& tpl) {
    fuzz::FuzzHost host;
    const std::string written = WriteConfig(model);
    std::istringstream in(written);
    if (!ReadConfig(in, again, host, fuzz::kNoTemplates, tpl)) return false;
    again.Cfg.CheckPattern = model.Cfg.CheckPattern;
    again.Cfg.CheckSum = model.Cfg.CheckSum;
    return test::SameConfiguration(model, again) && WriteConfig(again) == written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto model = std::make_unique<RioModel>();
    static auto before = std::make_unique<RioModel>();
    static auto empty = std::make_unique<RioModel>();
    static auto tpl = std::make_unique<BtModTpl>();
    static auto reread = std::make_unique<RioModel>();
    fuzz::FuzzInput in({data, size});

    const uint8_t command = in.Byte() % 3;
    fuzz::FuzzHost host(in.Byte());
    sim::ModuleSim* const sim = &fuzz::FreshModule();
    fuzz::ShapeModule(in, sim->State);
    *model = fuzz::SmallPlant();
    empty->ResetConfig();

    StartupSettings settings;
    settings.VeltIp = fuzz::kFuzzModuleIp;
    settings.TemplatesDir = fuzz::TemplatesDir();
    FuzzDocument doc;
    fuzz::FakeModule module(*sim, in.Rest());
    bool ok = false;
    {
        ModuleLink link(fuzz::ClosedPort(), fuzz::FuzzTimeouts());
        const int fd = module.Start();
        Require(fd >= 0);
        link.Adopt(fd, fuzz::kFuzzModuleIp);
        OnlineContext c{host, *model, settings, link, *tpl, doc};
        if (command == 0) {
            *before = *model;
            ok = UploadConfig(c);
        } else if (command == 1) {
            ok = AutoConfigure(c);
        } else {
            *before = *model;
            ok = DownloadConfig(c);
        }
    }

    Require(!CheckConsistency(*model));
    Require(SavesAndReadsBack(*model, *reread, *tpl));
    // Every failure was shown to the user (a template Abort is the user's own answer).
    if (!ok) Require(host.asked > 0);
    const bool identified = host.lastCaption != "VELT-IP Check";
    // Every request reached the simulator, so an image it took is the one the command wrote.
    if (ModuleTookImage(module.Served())) Require(SameImage(model->Cfg, sim->State.StoredImage));
    switch (command) {
        case 0:
            if (!ok && !identified) Require(test::SameConfiguration(*model, *before));
            if (!ok && identified) Require(test::SameConfiguration(*model, *empty));
            break;
        case 1:
            if (ok) Require(!FindUnmapped(*model));
            break;
        default: {
            const bool unchanged = test::SameConfiguration(*model, *before);
            ApplyCheckSum(before->Cfg);
            Require(unchanged || test::SameConfiguration(*model, *before));
            break;
        }
    }
    return 0;
}
