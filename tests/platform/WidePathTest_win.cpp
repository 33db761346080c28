#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "platform/WinApi_win.h"

namespace velt {
namespace {

// A path the system's calls take in full: past MAX_PATH in the \\?\ form, which takes the path as it
// is, so it is made absolute with backslashes first; a short path, and one already in that form, as
// given.
TEST(WidePath, LongPathsInTheirLongForm) {
    const std::string deep(300, 'd');
    wchar_t current[MAX_PATH * 4];
    const DWORD n = GetCurrentDirectoryW(MAX_PATH * 4, current);
    ASSERT_GT(n, 0u);
    std::wstring here(current, n);
    if (!here.ends_with(L'\\')) here += L'\\';
    const std::wstring wideDeep(deep.begin(), deep.end());
    const struct {
        std::string Path;
        std::wstring Expected;
    } cases[] = {
        {"C:\\Plant\\backups", L"C:\\Plant\\backups"},
        {"C:\\Plant\\" + deep, L"\\\\?\\C:\\Plant\\" + wideDeep},
        {"C:/Plant/" + deep + "/history", L"\\\\?\\C:\\Plant\\" + wideDeep + L"\\history"},
        {"C:\\Plant\\.\\x\\..\\" + deep, L"\\\\?\\C:\\Plant\\" + wideDeep},
        {"\\\\server\\share\\" + deep, L"\\\\?\\UNC\\server\\share\\" + wideDeep},
        {"\\\\?\\C:\\" + deep, L"\\\\?\\C:\\" + wideDeep},
        {deep, L"\\\\?\\" + here + wideDeep},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::optional<std::wstring>(c.Expected), win::WidePath(c.Path)) << c.Path;
}

}  // namespace
}  // namespace velt
