#pragma once

namespace velt {

// Whether this Windows program runs under Wine rather than on Windows itself (always false on POSIX).
// Wine draws some things otherwise than Windows does, and the desktop programs choose around them.
bool RunningUnderWine();

}  // namespace velt
