/*
 * Answers the program search's system questions with getenv, stat and access.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/ProgramSearch.h"

namespace velt {

std::optional<std::string> EnvironmentVariable(const std::string& name) {
    const char* value =
        std::getenv(name.c_str());  // NOLINT(concurrency-mt-unsafe): nothing here sets the environment
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

char PathListSeparator() {
    return ':';
}

std::vector<std::string> ProgramFileNames(const std::string& name) {
    return {name};
}

bool IsRunnableFile(const std::string& path) {
    struct stat st {};
    // stat follows links, so a link to a program counts. The regular-file test is needed because
    // folders usually carry execute permission too.
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace velt
