#pragma once

#include <string>

namespace velt {

// The name of the user this program runs as (UTF-8): the login name on POSIX (from the password
// database, else $USER), the account name on Windows; empty when the system cannot tell it.
std::string CurrentUserName();

// The name of this computer (UTF-8): the host name on POSIX, the DNS host name on Windows (the NetBIOS
// name where it has none); empty when the system cannot tell it.
std::string ComputerName();

}  // namespace velt
