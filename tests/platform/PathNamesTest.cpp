#include "platform/DeviceNames.h"
#include "platform/PathNames.h"

#include <gtest/gtest.h>

#include "support/SystemCases.h"

namespace velt {
namespace {

// One row per path: what each part is on POSIX and on Windows, where "\" and "/" both separate.
struct PathCase {
    std::string Path;
    std::string PosixFolder, PosixName;
    std::string WindowsFolder, WindowsName;
};

TEST(PathNames, FolderAndNameParts) {
    const std::vector<PathCase> cases = {
        {"/cfg/Plant.VeltAbRioAdpt", "/cfg/", "Plant.VeltAbRioAdpt", "/cfg/", "Plant.VeltAbRioAdpt"},
        {"C:\\Cfg\\Plant.VeltAbRioAdpt", "", "C:\\Cfg\\Plant.VeltAbRioAdpt", "C:\\Cfg\\",
         "Plant.VeltAbRioAdpt"},
        {"C:/Cfg/sub\\Plant.VeltAbRioAdpt", "C:/Cfg/", "sub\\Plant.VeltAbRioAdpt", "C:/Cfg/sub\\",
         "Plant.VeltAbRioAdpt"},
        {"Plant.VeltAbRioAdpt", "", "Plant.VeltAbRioAdpt", "", "Plant.VeltAbRioAdpt"},
        {"J\xC3\xBCrgen\\Linie 3.VeltAbRioAdpt", "", "J\xC3\xBCrgen\\Linie 3.VeltAbRioAdpt",
         "J\xC3\xBCrgen\\", "Linie 3.VeltAbRioAdpt"},
    };
    const bool windows = test::IsWindows();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        EXPECT_EQ(windows ? c.WindowsFolder : c.PosixFolder, FolderPartOf(c.Path));
        EXPECT_EQ(windows ? c.WindowsName : c.PosixName, FileNamePartOf(c.Path));
    }
}

TEST(PathNames, NamesBuiltInAFolderUseTheSystemsSeparator) {
    const std::string sep = test::IsWindows() ? "\\" : "/";
    EXPECT_EQ(sep[0], PathSeparator());
    EXPECT_EQ("C:\\Velt" + sep + "Templates", PathInFolder("C:\\Velt", "Templates"));
    EXPECT_EQ("/opt/velt/Templates", PathInFolder("/opt/velt/", "Templates"));
    EXPECT_EQ("Templates", PathInFolder("", "Templates"));
    EXPECT_EQ(test::IsWindows() ? "VeltDiagMonAdpt.exe" : "VeltDiagMonAdpt",
              ProgramFileName("VeltDiagMonAdpt"));
}

TEST(PathNames, Utf8PathsRoundTripThroughTheSystemsForm) {
    for (const std::string name :
         {"Linie 3.VeltAbRioAdpt", "J\xC3\xBCrgen/Anlage 3", "\xE6\x9D\xB1\xE4\xBA\xAC"}) {
        EXPECT_EQ(name, Utf8FromPath(PathFromUtf8(name)));
    }
    // The system's form holds the character itself, not its UTF-8 bytes taken one by one.
    EXPECT_TRUE(std::filesystem::path(u8"J\u00fcrgen") == PathFromUtf8("J\xC3\xBCrgen"));
}

// Windows' device names, judged alike on every system: by the last part of a path, before its first
// dot or colon and without the blanks before it.
TEST(PathNames, WindowsDeviceNamesByTheLastPartOfAPath) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"CON", true},
        {"c:\\cfg\\nul.txt", true},
        {"C:CON", true},
        {"cfg/Aux .log", true},
        {"PRN:stream", true},
        {"COM9", true},
        {"LPT\xC2\xB2", true},
        {"CONOUT$", true},
        {"\\\\.\\pipe\\x", true},
        {"CONSOLE", false},
        {"COM0", false},
        {"COM10", false},
        {"LPT\xC2\xB4", false},
        {"NUL\\x.txt", false},
        {"cfg/conin", false},
        {"", false},
    };
    for (const auto& [path, device] : cases) EXPECT_EQ(device, IsWindowsDeviceName(path)) << path;
}

}  // namespace
}  // namespace velt
