#include "support/StandInProgram.h"

namespace velt::test {

// A copy of the recorder program built beside the tests (StandInRecorder_win.cpp), which reads its
// arguments the way every Windows program does (CommandLineToArgvW).
std::string WriteStandInProgram(const std::filesystem::path& dir, const std::string& name) {
    const std::filesystem::path path = dir / PathFromUtf8(name);
    std::filesystem::copy_file(PathFromUtf8(VELT_STAND_IN_PATH), path,
                               std::filesystem::copy_options::overwrite_existing);
    return Utf8FromPath(path);
}

}  // namespace velt::test
