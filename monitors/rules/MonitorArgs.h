#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "module/ZmrAppCmd.h"
#include "platform/ErrorText.h"

namespace velt::mon {

enum class MonitorKind {
    Diag,  // VeltDiagMonAdpt ADDRESS [--port N] [--interval MS]
    Bt,    // VeltBtMonAdpt ADDRESS IDX [--port N]
};

inline constexpr int kDefaultIntervalMs = 500;
inline constexpr int kMinIntervalMs = 100;
inline constexpr int kMaxIntervalMs = 60000;

// What a monitor's command line asks for.
struct MonitorArgs {
    uint32_t Address = 0;  // first octet in the most significant byte
    uint16_t Port = kDefaultModulePort;
    int IntervalMs = kDefaultIntervalMs;
    uint16_t BtModIdx = 0;  // the BT monitor's module
    bool Help = false;
};

// The program's file name and its usage text.
const char* MonitorProgram(MonitorKind kind);
std::string MonitorUsage(MonitorKind kind);

// Parses the arguments after the program name. A wrong, missing or extra argument gives the reason.
ErrorText ParseMonitorArgs(MonitorKind kind, const std::vector<std::string>& args, MonitorArgs& out);

}  // namespace velt::mon
