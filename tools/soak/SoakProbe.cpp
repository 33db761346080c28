#include "SoakProbe.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace velt::soak {
namespace {

size_t KilobytesOf(const std::string& line) {
    return static_cast<size_t>(std::stoull(line.substr(line.find_first_of("0123456789"))));
}

}  // namespace

ProcessProbe ProbeProcess() {
    ProcessProbe p;
    std::error_code ec;
    // The iterator's own descriptor is open while it counts; it is the same at every probe.
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        ++p.OpenDescriptors;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) p.RssKb = KilobytesOf(line);
        if (line.starts_with("VmHWM:")) p.HwmKb = KilobytesOf(line);
    }
    return p;
}

}  // namespace velt::soak
