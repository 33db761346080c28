#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <vector>

#include "platform/ProgramSearch.h"
#include "platform/UserAndComputer.h"

namespace velt {

std::string CurrentUserName() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    if (size <= 0) size = 16384;
    std::vector<char> buffer(static_cast<size_t>(size));
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_name != nullptr && found->pw_name[0] != '\0')
        return found->pw_name;
    // A user without an entry (a container started with a bare uid) still has the name it was given.
    return EnvironmentVariable("USER").value_or(std::string());
}

std::string ComputerName() {
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

}  // namespace velt
