#pragma once

#include <cstddef>

namespace velt {

// Raises the number of files and sockets this process may hold open to at least wanted, as far as the
// system allows without privileges. Returns the limit that now holds.
size_t RaiseOpenFileLimit(size_t wanted);

}  // namespace velt
