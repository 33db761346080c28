#pragma once

#include <string>
#include <string_view>

#include "platform/ErrorText.h"

namespace velt {

// What goes before the bytes in a file of lines, by what the file holds when they are appended.
struct AppendedLines {
    std::string_view Header;   // when the file is empty or new: its header line
    std::string_view LineEnd;  // when the file does not end with '\n' (a write cut short on a full disk
                               // left half a line): the line end that closes it, so the bytes start on
                               // a line of their own
};

// Adds bytes at the end of the file at path, creating it when missing, in one write: lines appended so
// never interleave with another writer's. The reason, naming the path, on failure.
ErrorText AppendToFile(const std::string& path, std::string_view bytes, const AppendedLines& lines = {});

// What AppendToFile writes in front of bytes, for a file of size bytes whose last byte is last.
std::string AppendedText(std::string_view bytes, const AppendedLines& lines, unsigned long long size,
                         char last);

}  // namespace velt
