/*
 * Lists the template Types in a folder by filtering its entries on file kind, extension and
 * IsSafeTemplateType.
 */
#include "templates/TemplateFolder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/PathNames.h"
#include "templates/TemplateReader.h"

namespace velt {

std::vector<std::string> ListTemplateTypes(const std::string& templatesDir) {
    namespace fs = std::filesystem;
    const std::string ext = kTemplateExtension;
    std::vector<std::string> types;
    std::error_code ec;
    // On failure ec is set and the loop does not run.
    fs::directory_iterator it(templatesDir.empty() ? fs::path(".") : PathFromUtf8(templatesDir), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        // A separate error code: one entry that cannot be examined is skipped, while an error in
        // ec would end the listing.
        std::error_code statEc;
        if (!it->is_regular_file(statEc)) continue;
        const std::string name = Utf8FromPath(it->path().filename());
        // "<=" also drops a file named just like the extension.
        if (name.size() <= ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
            continue;
        std::string type = name.substr(0, name.size() - ext.size());
        if (IsSafeTemplateType(type)) types.push_back(std::move(type));
    }
    std::sort(types.begin(), types.end());
    return types;
}

}  // namespace velt
