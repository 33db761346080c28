#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "commands/DocumentLink.h"
#include "module/OnlineContext.h"
#include "module/SimFixture.h"
#include "support/CountingListener.h"
#include "support/ScriptedHost.h"
#include "support/TempDir.h"

namespace velt::test {

// A document for the online commands: its flags are what the test set, and it counts what it is asked.
class TestDocument : public DocumentLink {
  public:
    [[nodiscard]] bool IsModified() const override { return modified; }
    [[nodiscard]] std::string SaveName() const override { return "Plant.VeltAbRioAdpt"; }
    bool Save() override {
        ++saves;
        if (saveSucceeds) modified = false;
        return saveSucceeds;
    }
    void SetUntitled() override {
        ++untitled;
        modified = false;
    }
    void RefreshTitle() override { ++titleRefreshes; }

    bool modified = false;
    bool saveSucceeds = true;
    int saves = 0;
    int untitled = 0;
    int titleRefreshes = 0;
};

// The module simulator on a loopback port of this process, with everything an online command works
// on: the model, settings, link, template record, document and a scripted user. The simulator's
// record of requests shows what reached the module, in order.
class OnlineTest : public SimFixture {
  protected:
    OnlineTest() {
        model->SetListener(&listener);
        settings.VeltIp = kLoopback;
        settings.ProgramDir = dir.Path().string();
        settings.TemplatesDir = (dir.Path() / "Templates").string();
    }

    OnlineContext Ctx() { return OnlineContext{host, *model, settings, *link, *tpl, doc}; }

    // The requests that reached the module: the command name and what its payload asks for.
    std::vector<std::string> Requests() {
        std::vector<std::string> requests;
        for (const auto& bytes : Recorded()) {
            std::istringstream words(sim::DescribeRequest(bytes));
            std::string request;
            for (std::string w; words >> w;) {
                if (w.starts_with("cmd=") || w.starts_with("len=") || w.starts_with("seq=")) continue;
                request += (request.empty() ? "" : " ") + w;
            }
            requests.push_back(request);
        }
        return requests;
    }

    // The eight pieces of an image write, as the log shows them.
    static std::vector<std::string> ImageWrites() {
        std::vector<std::string> pieces;
        for (unsigned offset = 0; offset < kRioCfgSize; offset += 4096)
            pieces.push_back("WriteRioCfg offset=" + std::to_string(offset) +
                             " bytes=" + std::to_string(std::min<size_t>(4096, kRioCfgSize - offset)));
        return pieces;
    }

    static std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    }

    TempDir dir;
    std::unique_ptr<RioModel> model = std::make_unique<RioModel>();
    std::unique_ptr<BtModTpl> tpl = std::make_unique<BtModTpl>();
    StartupSettings settings;
    ScriptedHost host;
    TestDocument doc;
    CountingListener listener;
};

}  // namespace velt::test
