/*
 * Escapes text for the report pages and holds the style rules they share. Both public functions
 * split their input into characters and hand them one by one to AppendCharacter, so Latin-1 and
 * UTF-8 text differ only in the splitting. The result is plain ASCII, which reads the same
 * whatever encoding a page declares.
 */
#include "export/HtmlText.h"

#include "files/Utf8Text.h"
#include "platform/Format.h"

namespace velt {
namespace {

void AppendCharacter(std::string& out, char32_t c) {
    switch (c) {
        case '&':
            out += "&amp;";
            return;
        case '<':
            out += "&lt;";
            return;
        case '>':
            out += "&gt;";
            return;
        case '"':
            out += "&quot;";
            return;
        case '\'':
            out += "&#39;";
            return;
        default:
            // The character 0xE9 becomes a hexadecimal reference to E9. Control characters, tabs
            // and line ends among them, match neither test and vanish.
            if (c >= 0x80)
                out += Format("&#x%X;", static_cast<unsigned>(c));
            else if (c >= 0x20 && c != 0x7F)
                out += static_cast<char>(c);
    }
}

}  // namespace

const char* const kReportStyleHead =
    "@page { size: A4; margin: 14mm 12mm; }\n"
    "body { font-family: \"DejaVu Sans\", Arial, sans-serif; font-size: 9pt; color: #000; }\n"
    "@media screen { body { max-width: 186mm; margin: 8mm auto; } }\n"
    "h1 { font-size: 15pt; margin: 0 0 3mm; }\n"
    "h2 { font-size: 12pt; margin: 6mm 0 2mm; break-after: avoid; page-break-after: avoid; }\n"
    "h3 { font-size: 10pt; margin: 4mm 0 1mm; break-after: avoid; page-break-after: avoid; }\n"
    "table { border-collapse: collapse; width: 100%; margin-bottom: 2mm; }\n"
    "th, td { border: 0.2mm solid #777; padding: 0.5mm 1.2mm; text-align: left; vertical-align: top; }\n"
    "th { background: #e8e8e8; }\n";

const char* const kReportStyleTail = "* { -webkit-print-color-adjust: exact; print-color-adjust: exact; }\n";

std::string HtmlText(std::string_view text) {
    std::string out;
    // Without the cast, a byte such as 0xE9 would be negative where char is signed and widen to a
    // huge code.
    for (const char ch : text) AppendCharacter(out, static_cast<unsigned char>(ch));
    return out;
}

std::string HtmlUtf8Text(std::string_view text) {
    std::string out;
    for (const char32_t c : Utf8CodePoints(text)) AppendCharacter(out, c);
    return out;
}

}  // namespace velt
