#include <sys/stat.h>

#include "support/StandInProgram.h"

namespace velt::test {

// A shell script: "$0" is the path it was started by.
std::string WriteStandInProgram(const std::filesystem::path& dir, const std::string& name) {
    std::string path = (dir / name).string();
    WriteWholeFile(
        path,
        "#!/bin/sh\n"
        "out=\"$(basename \"$0\").args\"\n"
        "{ printf '%s\\n' \"$0\"; pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$out.part\"\n"
        "mv \"$out.part\" \"$out\"\n");
    chmod(path.c_str(), 0755);
    return path;
}

}  // namespace velt::test
