#include "platform/UserAndComputer.h"
#include "platform/WinApi_win.h"

namespace velt {

std::string CurrentUserName() {
    wchar_t name[257] = {};  // UNLEN + 1
    DWORD size = sizeof name / sizeof name[0];
    if (!GetUserNameW(name, &size)) return "";
    return win::Utf8(name);
}

std::string ComputerName() {
    // The DNS host name first: what the network knows the computer by (up to 63 characters, beyond the
    // NetBIOS name's 15); the NetBIOS name when the system gives no DNS name.
    wchar_t name[256] = {};
    DWORD size = sizeof name / sizeof name[0];
    if (GetComputerNameExW(ComputerNameDnsHostname, name, &size) && name[0] != L'\0') return win::Utf8(name);
    wchar_t shortName[MAX_COMPUTERNAME_LENGTH + 1] = {};
    size = sizeof shortName / sizeof shortName[0];
    if (!GetComputerNameW(shortName, &size)) return "";
    return win::Utf8(shortName);
}

}  // namespace velt
