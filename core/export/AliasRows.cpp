/*
 * Formats the two kinds of alias file row by plain concatenation onto the caller's string, so rows
 * stand in the file in the order of the calls.
 */
#include "export/AliasRows.h"

namespace velt {

void AppendAliasRow(std::string& out, const std::string& name, const std::string& description,
                    const std::string& specifier) {
    out += "ALIAS,\"\",\"" + name + "\",\"" + description + "\",\"\",\"" + specifier + "\"\r\n";
}

void AppendCommentRow(std::string& out, const std::string& name, const std::string& description,
                      const std::string& specifier) {
    out += "COMMENT,," + name + ",\"" + description + "\",,\"" + specifier + "\"\r\n";
}

}  // namespace velt
