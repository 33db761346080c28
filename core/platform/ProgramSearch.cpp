/*
 * Walks the PATH list entry by entry, strips quotes, skips folders not given in full and returns
 * the first candidate that IsRunnableFile accepts. The list separator, the candidate file names
 * and the runnable test differ by system and are asked for through functions.
 */
#include "platform/ProgramSearch.h"

#include <string_view>

#include "platform/PathNames.h"

namespace velt {
namespace {

// "/usr/bin", "C:\Git\cmd", "C:/Git/cmd" or "\\server\share\bin": never the current folder, nor the
// current folder of a drive ("C:bin").
bool IsFullFolderPath(std::string_view folder) {
    const auto separator = [](char c) { return c == '/' || c == '\\'; };
    if (folder.empty()) return false;
    if (separator(folder[0])) return true;
    const bool letter = (folder[0] >= 'A' && folder[0] <= 'Z') || (folder[0] >= 'a' && folder[0] <= 'z');
    // A drive letter needs all three characters: "C:\" passes, while "C:" and "C:bin" fail.
    return folder.size() >= 3 && letter && folder[1] == ':' && separator(folder[2]);
}

}  // namespace

std::optional<std::string> FindProgramOnPath(const std::string& name) {
    const auto path = EnvironmentVariable("PATH");
    if (!path || name.empty()) return std::nullopt;
    const std::vector<std::string> files = ProgramFileNames(name);
    // rest and folder are views into the text held by path, so path must outlive the loop.
    std::string_view rest = *path;
    while (!rest.empty()) {
        const size_t cut = rest.find(PathListSeparator());
        std::string_view folder = rest.substr(0, cut);
        // Without a further separator, folder has taken the whole remainder, and emptying rest
        // ends the loop after this entry.
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
        // Windows lets an entry stand in double quotes.
        if (folder.size() >= 2 && folder.front() == '"' && folder.back() == '"')
            folder = folder.substr(1, folder.size() - 2);
        if (!IsFullFolderPath(folder)) continue;
        for (const std::string& file : files) {
            std::string candidate = PathInFolder(std::string(folder), file);
            if (IsRunnableFile(candidate)) return candidate;
        }
    }
    return std::nullopt;
}

}  // namespace velt
