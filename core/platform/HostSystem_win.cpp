#include <windows.h>

#include "platform/HostSystem.h"

namespace velt {

// Wine's ntdll exports wine_get_version; Windows' never does.
bool RunningUnderWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace velt
