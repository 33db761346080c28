#pragma once

#include <string>
#include <string_view>

namespace velt {

// The escaping of every report page. Text of a configuration or a module (8-bit, Latin-1) as HTML:
// the markup characters as entities, 8-bit characters as numeric character references, control
// characters dropped.
std::string HtmlText(std::string_view text);

// UTF-8 text (an inventory's) by the same rules: every character beyond ASCII as its numeric
// character reference.
std::string HtmlUtf8Text(std::string_view text);

// The style rules every printable report page starts with (A4, fonts, headings, tables), and the one
// it ends with (colours printed as shown); each page puts its own rules between them.
extern const char* const kReportStyleHead;
extern const char* const kReportStyleTail;

}  // namespace velt
