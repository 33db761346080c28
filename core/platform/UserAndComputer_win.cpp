#include <lmcons.h>

#include <string>

#include "platform/UserAndComputer.h"
#include "platform/WinApi_win.h"

namespace velt {

std::string CurrentUserName() {
    wchar_t name[UNLEN + 1] = {};
    DWORD size = UNLEN + 1;
    if (!GetUserNameW(name, &size) || size == 0) return {};
    return win::Utf8(std::wstring_view(name, size - 1));  // size counts the closing null
}

std::string ComputerName() {
    for (const COMPUTER_NAME_FORMAT format : {ComputerNameDnsHostname, ComputerNameNetBIOS}) {
        DWORD size = 0;
        GetComputerNameExW(format, nullptr, &size);
        if (size == 0) continue;
        std::wstring name(size, L'\0');
        if (!GetComputerNameExW(format, name.data(), &size) || size == 0) continue;
        name.resize(size);
        return win::Utf8(name);
    }
    return {};
}

}  // namespace velt
