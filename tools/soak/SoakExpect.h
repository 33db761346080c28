#pragma once

#include <string>

#include "RandomFaults.h"

namespace velt::soak {

// What one soak cycle does with the module.
enum class SoakOp { Download, Upload, Identify };

// What a cycle must end with, given the fault of its connection.
struct Expectation {
    bool Success = true;
    std::string Caption;            // of the one message shown on failure
    std::string Text;               // the link's message, which the shown text carries
    bool FaultHits = false;         // the faulted command is one the operation sends
    bool ModuleTakesImage = false;  // a download whose EndRioEdits the module carried out
};

Expectation Expect(SoakOp op, const sim::ConnectionFault& fault);

}  // namespace velt::soak
