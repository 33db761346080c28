// Feeds arbitrary bytes to the template reader. A failed load must leave the record cleared.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "templates/TemplateReader.h"

// Loads each input into one record kept between runs, so a failed load is checked against whatever
// the previous input left there. After a successful load the lengths and counts must lie within
// their limits.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto tpl = std::make_unique<velt::BtModTpl>();
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const velt::ErrorText message = velt::LoadTemplateFrom(in, "FuzzType", *tpl);
    if (message) {
        if (tpl->Type[0] != '\0' || tpl->ParmCount != 0 || tpl->BtwLen != 0) __builtin_trap();
    } else {
        // The two lengths share one limit of 64: 40 and 24 pass, 40 and 25 trap.
        if (tpl->BtwLen + tpl->CfgLen > 64 || tpl->BtrLen > 64 || tpl->ParmCount > velt::kTplMaxParms)
            __builtin_trap();
        for (int p = 0; p < velt::kTplMaxParms; ++p)
            if (tpl->Parms[static_cast<size_t>(p)].SelCount > velt::kTplMaxSelects) __builtin_trap();
    }
    return 0;
}
