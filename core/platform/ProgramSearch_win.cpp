/*
 * Answers the program search's questions through the Windows API, turning UTF-8 names into wide
 * text for the calls. ProgramFileNames reads PATHEXT through EnvironmentVariable, so the candidate
 * names follow the process's environment.
 */
#include <string>
#include <utility>
#include <vector>

#include "platform/ProgramSearch.h"
#include "platform/WinApi_win.h"

namespace velt {

std::optional<std::string> EnvironmentVariable(const std::string& name) {
    const auto wide = win::Wide(name);
    if (!wide) return std::nullopt;
    // Without a buffer the call returns the size including the terminating null; the second call
    // returns the length without it, hence the resize to n.
    const DWORD size = GetEnvironmentVariableW(wide->c_str(), nullptr, 0);
    if (size == 0) return std::nullopt;
    std::wstring value(size, L'\0');
    const DWORD n = GetEnvironmentVariableW(wide->c_str(), value.data(), size);
    // A count of size or more means the value grew between the two calls. An empty value gives 0
    // and is reported as not set.
    if (n == 0 || n >= size) return std::nullopt;
    value.resize(n);
    return win::Utf8(value);
}

char PathListSeparator() {
    return ';';
}

std::vector<std::string> ProgramFileNames(const std::string& name) {
    std::vector<std::string> extensions;
    for (const std::string& list :
         {EnvironmentVariable("PATHEXT").value_or(""), std::string(".COM;.EXE;.BAT;.CMD")}) {
        for (size_t start = 0; start < list.size();) {
            size_t cut = list.find(';', start);
            if (cut == std::string::npos) cut = list.size();
            std::string extension = list.substr(start, cut - start);
            if (extension.size() > 1 && extension[0] == '.') extensions.push_back(std::move(extension));
            // For ".COM;.EXE" the first cut is 4 and start moves to 5; the last cut is the list's
            // size, so start passes it and the loop ends.
            start = cut + 1;
        }
        // The system's own list when PATHEXT is not set or names no extension.
        if (!extensions.empty()) break;
    }
    for (const std::string& extension : extensions)
        if (win::EndsWithIgnoringCase(name, extension)) return {name};
    std::vector<std::string> names;
    names.reserve(extensions.size());
    for (const std::string& extension : extensions) names.push_back(name + extension);
    return names;
}

bool IsRunnableFile(const std::string& path) {
    const auto wide = win::WidePath(path);
    if (!wide) return false;
    const DWORD attributes = GetFileAttributesW(wide->c_str());
    // Only existence and not being a folder are tested here; the extension is settled by
    // ProgramFileNames.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace velt
