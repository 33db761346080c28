// Feeds arbitrary bytes to the configuration file reader. Whatever it accepts must write back and
// read again into the same model, and write the same bytes again.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "files/ConfigReader.h"
#include "files/ConfigWriter.h"
#include "support/FuzzCheck.h"
#include "support/ModelCompare.h"

namespace {

class FuzzHost : public velt::Host {
  public:
    velt::MsgAnswer Ask(const std::string&, const std::string&, velt::MsgButtons, velt::MsgIcon) override {
        return velt::MsgAnswer::Ignore;
    }
    bool RunDialog(velt::DialogState&) override { return false; }
    std::optional<std::string> ChooseOpenFile(const velt::FileChooser&) override { return std::nullopt; }
    std::optional<std::string> ChooseSaveFile(const velt::FileChooser&) override { return std::nullopt; }
};

// No template folder: every template load fails and is ignored.

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto first = std::make_unique<velt::RioModel>();
    static auto second = std::make_unique<velt::RioModel>();
    static auto tpl = std::make_unique<velt::BtModTpl>();
    FuzzHost host;

    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    if (!velt::ReadConfig(in, *first, host, velt::fuzz::kNoTemplates, *tpl)) return 0;

    const std::string written = velt::WriteConfig(*first);
    std::istringstream again(written);
    if (!velt::ReadConfig(again, *second, host, velt::fuzz::kNoTemplates, *tpl)) __builtin_trap();
    if (!velt::test::SameConfiguration(*first, *second)) __builtin_trap();
    if (velt::WriteConfig(*second) != written) __builtin_trap();
    return 0;
}
