#pragma once

#include <cstddef>

namespace velt::soak {

// What the process holds right now, read from /proc/self.
struct ProcessProbe {
    size_t OpenDescriptors = 0;
    size_t RssKb = 0;  // VmRSS
    size_t HwmKb = 0;  // VmHWM, the peak resident size
};

ProcessProbe ProbeProcess();

}  // namespace velt::soak
