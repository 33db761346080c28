#pragma once

namespace velt {

// The program title: the caption of the program's own message boxes and the start of the window caption.
inline constexpr const char* kProgramTitle = "VeltAbRioCfgAdpt";

}  // namespace velt
