/*
 * Holds an IPv4 address as four optional octets and converts it from and to a 32-bit number, so a
 * blank octet stays distinct from 0.
 */
#include "dialogs/CVeltIP.h"

#include <algorithm>

#include "module/Ipv4Address.h"
#include "settings/ProgramTitle.h"

namespace velt {

CVeltIP::CVeltIP(uint32_t veltIp) {
    SetAddress(veltIp);
}

void CVeltIP::SetAddress(uint32_t ip) {
    // Shifts run 24, 16, 8, 0: 0x0A141E28 gives 10, 20, 30, 40.
    for (size_t i = 0; i < 4; ++i) Octets[i] = static_cast<uint8_t>((ip >> (24 - 8 * i)) & 0xFF);
}

bool CVeltIP::SetText(std::string_view text) {
    if (text.empty()) {
        Clear();
        return true;
    }
    const auto ip = ParseIpv4(text);
    if (!ip) return false;
    SetAddress(*ip);
    return true;
}

bool CVeltIP::IsBlank() const {
    // An octet holding 0 counts as filled; OnOk refuses only four blanks.
    return std::none_of(Octets.begin(), Octets.end(), [](const auto& o) { return o.has_value(); });
}

uint32_t CVeltIP::Address() const {
    uint32_t ip = 0;
    for (const auto& o : Octets) ip = (ip << 8) | o.value_or(0);
    return ip;
}

bool CVeltIP::OnOk(Host& host) const {
    if (IsBlank()) {
        host.Ask(kBlankMessage, kProgramTitle, MsgButtons::Ok, MsgIcon::None);
        return false;
    }
    return true;
}

}  // namespace velt
