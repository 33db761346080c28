/*
 * Picks the FreeType font engine under Wine unless the platform variable already has a value.
 */
#include "desktop/PlatformChoice.h"

namespace velt {

std::optional<std::string> PlatformToChoose(bool underWine, const std::string& platformVariable) {
    if (!underWine || !platformVariable.empty()) return std::nullopt;
    return std::string("windows:fontengine=freetype");
}

}  // namespace velt
