/*
 * Chooses what precedes appended bytes; an empty file gets the header, and its last byte is not
 * looked at.
 */
#include "platform/AppendFile.h"

namespace velt {

std::string AppendedText(std::string_view bytes, const AppendedLines& lines, unsigned long long size,
                         char last) {
    std::string text;
    if (size == 0)
        text = lines.Header;
    else if (last != '\n')
        text = lines.LineEnd;
    text += bytes;
    return text;
}

}  // namespace velt
