#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "host/Host.h"

namespace velt {

// State of the "VeltAbRioAdpt - VELT IP Address" dialog: one IPv4 address field ("VELT IP :") of four
// octets, each of which may be left blank.
class CVeltIP : public DialogState {
  public:
    static constexpr const char* kCaption = "VeltAbRioAdpt - VELT IP Address";
    static constexpr const char* kLabel = "VELT IP :";
    static constexpr const char* kBlankMessage = "IP Address Invalid";

    // Opens showing the address (first octet in the most significant byte).
    explicit CVeltIP(uint32_t veltIp);

    std::array<std::optional<uint8_t>, 4> Octets;

    void SetAddress(uint32_t ip);
    // Fills the field from text: "w.x.y.z" (each 0-255) or an empty text for a blank field. Any other
    // text is refused and leaves the field as it was.
    bool SetText(std::string_view text);
    void Clear() { Octets.fill(std::nullopt); }
    // Every octet blank.
    [[nodiscard]] bool IsBlank() const;
    // The address with blank octets read as 0.
    [[nodiscard]] uint32_t Address() const;

    // The OK button: a blank field shows "IP Address Invalid" and keeps the dialog open (false);
    // otherwise the dialog may close with Address().
    bool OnOk(Host& host) const;
};

}  // namespace velt
