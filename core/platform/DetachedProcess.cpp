#include "platform/DetachedProcess.h"

namespace velt {
namespace {

// One argument after the first, by the rules that CommandLineToArgvW (and the C runtime) reverse:
// quoted when it is empty or holds a blank, a tab, a line break or a quote; inside quotes a quote is
// escaped with a backslash, and backslashes are doubled where they come before a quote or the end.
void AppendQuoted(std::string& line, const std::string& arg) {
    if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos) {
        line += arg;
        return;
    }
    line += '"';
    size_t backslashes = 0;
    for (const char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') {
            line.append(backslashes * 2 + 1, '\\');
        } else {
            line.append(backslashes, '\\');
        }
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, '\\');
    line += '"';
}

}  // namespace

std::optional<std::string> WindowsCommandLine(const std::vector<std::string>& args) {
    if (args.empty()) return std::nullopt;
    // The program's own name is read up to the next quote, or up to a blank when it is not quoted:
    // backslashes are taken as they are, and a quote inside it cannot be given.
    const std::string& program = args[0];
    if (program.find('"') != std::string::npos) return std::nullopt;
    std::string line =
        program.empty() || program.find_first_of(" \t") != std::string::npos ? '"' + program + '"' : program;
    if (args.size() > 1) line += ' ' + WindowsArguments(args);
    return line;
}

std::string WindowsArguments(const std::vector<std::string>& args) {
    std::string line;
    for (size_t i = 1; i < args.size(); ++i) {
        if (i > 1) line += ' ';
        AppendQuoted(line, args[i]);
    }
    return line;
}

}  // namespace velt
