#pragma once

#include <string>

namespace velt {

// The rows of an alias file: each appends one CR LF line to out.

// ALIAS,"",NAME,DESCRIPTION,"",SPECIFIER with NAME, DESCRIPTION and SPECIFIER in double quotes.
void AppendAliasRow(std::string& out, const std::string& name, const std::string& description,
                    const std::string& specifier);

// COMMENT,,NAME,DESCRIPTION,,SPECIFIER with DESCRIPTION and SPECIFIER in double quotes.
void AppendCommentRow(std::string& out, const std::string& name, const std::string& description,
                      const std::string& specifier);

}  // namespace velt
