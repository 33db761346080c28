#include "platform/OpenFileLimit.h"

namespace velt {

// Windows sets no per-process limit on sockets and file handles that a program would raise.
size_t RaiseOpenFileLimit(size_t wanted) {
    return wanted;
}

}  // namespace velt
