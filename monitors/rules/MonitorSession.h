#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "module/ModuleLink.h"
#include "platform/ErrorText.h"

namespace velt::mon {

// A monitor waits less than the tool: it reads twice a second, and its thread must end soon after the
// window closes. A module on the local network answers in milliseconds.
inline constexpr LinkTimeouts kMonitorTimeouts{
    .ConnectBudgetMs = 1000, .ConnectAttemptMs = 500, .ResponseMs = 1500};

// The outcome of one poll.
struct PollResult {
    bool Connected = false;  // the module was identified and read
    ErrorText Error;         // the module's or the link's message when not
    std::string ModuleName;  // from the identity block, when identified
    std::vector<uint8_t> Data;
};

// One monitor's conversation with the module: connects and identifies when needed, then reads. Only
// read commands are ever sent. After any failure the link is closed, so the next poll starts afresh:
// that is how a monitor reconnects on its own.
class MonitorSession {
  public:
    // Fills data with one reading; a message on failure.
    using ReadFn = std::function<ErrorText(ModuleLink& link, std::vector<uint8_t>& data)>;

    MonitorSession(uint32_t address, uint16_t port, ReadFn read, LinkTimeouts timeouts = kMonitorTimeouts);

    PollResult Poll();

  private:
    uint32_t address_;
    ReadFn read_;
    ModuleLink link_;
};

// The reads of the two monitors.
ErrorText ReadDiagReading(ModuleLink& link, std::vector<uint8_t>& data);  // 312 bytes
// The record of btModIdx then its 64 BTW words (area 2), kBtReadingBytes in all.
ErrorText ReadBtReading(ModuleLink& link, uint16_t btModIdx, std::vector<uint8_t>& data);

// The status line: where the monitor looks, and whether it is reading or what went wrong.
std::string StatusLineText(const PollResult& result, uint32_t address, uint16_t port);
// Before the first poll has come back.
std::string ConnectingText(uint32_t address, uint16_t port);

}  // namespace velt::mon
