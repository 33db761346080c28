#include "plant/ModuleReader.h"

#include <istream>
#include <optional>
#include <sstream>

#include "commands/DocumentLink.h"
#include "files/ConfigReader.h"
#include "files/Utf8Text.h"
#include "module/ModuleCommands.h"
#include "module/OnlineCommands.h"
#include "platform/RegularFile.h"
#include "settings/StartupSettings.h"

namespace velt {
namespace {

constexpr const char* kIdentifyCaption = "VELT-IP Check";

// The user of a plant command is not asked: the first message is kept as the module's failure, and a
// template that does not load is ignored, or fails the module when templates are strict.
class PlantHost : public Host {
  public:
    explicit PlantHost(bool strictTemplates) : strictTemplates_(strictTemplates) {}

    MsgAnswer Ask(const std::string& text, const std::string& caption, MsgButtons buttons,
                  MsgIcon /*icon*/) override {
        if (buttons == MsgButtons::AbortRetryIgnore && !strictTemplates_) return MsgAnswer::Ignore;
        if (!first_) first_ = Message{caption, text};
        return DismissedAnswer(buttons);
    }
    bool RunDialog(DialogState& /*dialog*/) override { return false; }
    std::optional<std::string> ChooseOpenFile(const FileChooser& /*chooser*/) override {
        return std::nullopt;
    }
    std::optional<std::string> ChooseSaveFile(const FileChooser& /*chooser*/) override {
        return std::nullopt;
    }

    struct Message {
        // cppcheck-suppress unusedStructMember ; read through the optional First()
        std::string Caption;
        // cppcheck-suppress unusedStructMember ; read through the optional First()
        std::string Text;
    };
    [[nodiscard]] const std::optional<Message>& First() const { return first_; }

  private:
    bool strictTemplates_;
    std::optional<Message> first_;
};

// No document stands behind a plant command's read: there is nothing to save and no title.
class NoDocument : public DocumentLink {
  public:
    [[nodiscard]] bool IsModified() const override { return false; }
    [[nodiscard]] std::string SaveName() const override { return {}; }
    bool Save() override { return false; }
    void SetUntitled() override {}
    void RefreshTitle() override {}
};

// What one exchange with a module works on: the module's address, the templates, a link of its own and
// no document.
struct ModuleExchange {
    ModuleExchange(const PlantOptions& options, const InventoryModule& module)
        : Host(options.StrictTemplates), Link(module.Port, options.Timeouts) {
        Settings.VeltIp = module.Address;
        Settings.TemplatesDir = options.TemplatesDir;
        // Only an identification names the module: no name stands in for one that was not heard.
        Settings.ConnectedModuleName.clear();
    }

    PlantHost Host;
    StartupSettings Settings;
    ModuleLink Link;
    NoDocument Doc;
};

// A message of the module's 8-bit texts as one UTF-8 text without its trailing line end.
std::string MessageText(const std::string& text) {
    std::string out = Latin1ToUtf8(text);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

ModuleRead Failure(const PlantHost& host, bool cancelled) {
    const auto& m = host.First();
    if (cancelled) return {ReadFailure::Cancelled, ModuleLink::kCancelledText};
    if (!m) return {ReadFailure::ReadFailed, "the configuration was not read"};
    if (m->Caption == kIdentifyCaption) {
        const bool foreign = m->Text == kScannerFoundText || m->Text == kAdapterNotFoundText;
        return {foreign ? ReadFailure::NotAdapter : ReadFailure::Unreachable, MessageText(m->Text)};
    }
    return {ReadFailure::ReadFailed, MessageText(m->Caption + ": " + m->Text)};
}

}  // namespace

ModuleReader::ModuleReader(const PlantOptions& options)
    : options_(options),
      curTpl_(NewBtModTpl()),
      module_(std::make_unique<RioModel>()),
      file_(std::make_unique<RioModel>()) {}

ModuleReader::~ModuleReader() = default;

ModuleReader& ModuleReaders::Add() {
    auto reader = std::make_unique<ModuleReader>(options_);
    std::lock_guard lock(mutex_);
    readers_.push_back(std::move(reader));
    return *readers_.back();
}

ModuleRead ModuleReader::Read(const InventoryModule& module) {
    return ReadModule(module, true);
}

ModuleRead ModuleReader::ReadBack(const InventoryModule& module) {
    return ReadModule(module, false);
}

ModuleRead ModuleReader::ReadModule(const InventoryModule& module, bool hearCancel) {
    ModuleExchange x(options_, module);
    if (hearCancel) x.Link.SetCancel(options_.Cancel);
    OnlineContext c{x.Host, *module_, x.Settings, x.Link, *curTpl_, x.Doc};
    // The upload's read step, into the module's own model: identification, ReadRioCfg, the image and
    // template checks. It sends nothing that changes the module.
    const bool read = ReadModuleConfig(c, *module_);
    reportedName_ = Latin1ToUtf8(x.Settings.ConnectedModuleName);
    if (read) return {};
    return Failure(x.Host, hearCancel && options_.Cancelled());
}

ModuleRead ModuleReader::WriteFile(const InventoryModule& module) {
    ModuleExchange x(options_, module);
    OnlineContext c{x.Host, *file_, x.Settings, x.Link, *curTpl_, x.Doc};
    const bool written = DownloadConfig(c);
    reportedName_ = Latin1ToUtf8(x.Settings.ConnectedModuleName);
    if (written) return {};
    return Failure(x.Host, false);
}

ErrorText ModuleReader::ReadFile(const std::string& path) {
    file_->ResetConfig();
    RegularFileReader reader;
    if (!reader.Open(path)) {
        const std::string& reason = reader.FailureText();
        return "cannot open '" + path + "'" + (reason.empty() ? "" : ": " + reason);
    }
    std::istream in(&reader);
    ErrorText error = ReadStream(in);
    if (reader.Failed()) {
        file_->ResetConfig();
        return "cannot read '" + path + "'";
    }
    return error;
}

ErrorText ModuleReader::ReadText(const std::string& text) {
    file_->ResetConfig();
    std::istringstream in(text);
    return ReadStream(in);
}

ErrorText ModuleReader::ReadStream(std::istream& in) {
    PlantHost host(options_.StrictTemplates);
    if (in.peek() == std::char_traits<char>::eof()) return std::nullopt;  // the empty configuration
    if (ReadConfig(in, *file_, host, options_.TemplatesDir, *curTpl_)) return std::nullopt;
    file_->ResetConfig();
    const auto& m = host.First();
    return m ? MessageText(m->Caption + ": " + m->Text) : std::string("the configuration did not read");
}

}  // namespace velt
