#pragma once

#include <QString>
#include <functional>

#include "FrameCommands.h"
#include "document/DocumentState.h"
#include "host/Host.h"
#include "model/RioModel.h"
#include "module/ModuleLink.h"
#include "module/OnlineContext.h"
#include "settings/StartupSettings.h"
#include "templates/BtModTpl.h"

class OnlineRunner;

// Routes each command id to its core operation: the same functions veltcfg and the tests call.
class CommandRouter {
  public:
    CommandRouter(FrameCommands& frame, velt::Host& host, velt::RioModel& model,
                  velt::StartupSettings& settings, velt::ModuleLink& link, velt::BtModTpl& curTpl,
                  velt::DocumentState& doc, OnlineRunner& runner);

    // Runs the command; false for an id that no route knows.
    bool Run(int id);
    // Opens recent file n (0 = the most recent).
    void OpenRecent(size_t n);

  private:
    void Monitor(int id);
    // Configure > Compare with Module: the module's configuration read beside this one, the differences
    // shown.
    void CompareWithModule();
    // Runs an online command on the worker thread with its progress window.
    void Online(const char* name, const std::function<void(velt::OnlineContext&)>& command);

    FrameCommands& frame_;
    velt::Host& host_;
    velt::RioModel& model_;
    velt::StartupSettings& settings_;
    velt::DocumentState& doc_;
    velt::OnlineContext online_;
    OnlineRunner& runner_;
};
