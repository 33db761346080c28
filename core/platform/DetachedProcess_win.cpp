#include <filesystem>
#include <system_error>

#include "platform/DetachedProcess.h"
#include "platform/WinApi_win.h"

namespace velt {

std::optional<ProcessId> StartDetached(const std::string& path, const std::vector<std::string>& args,
                                       const std::string& workDir) {
    if (path.empty() || args.empty()) return std::nullopt;
    const auto widePath = win::WidePath(path);
    const auto commandLine = WindowsCommandLine(args);
    const auto wideDir = win::Wide(workDir);
    if (!widePath || !commandLine || !wideDir) return std::nullopt;
    auto wideLine = win::Wide(*commandLine);
    if (!wideLine) return std::nullopt;
    // The program is named by its full path, so the system searches no folder for it (and appends no
    // extension); the child starts in workDir, so a relative path is fixed here.
    std::error_code ec;
    const std::wstring fullPath = std::filesystem::absolute(*widePath, ec).wstring();
    if (ec) return std::nullopt;

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // No console window for a console program, its own process group so that a Ctrl+C meant for us
    // does not reach it, and none of our handles.
    const DWORD flags = CREATE_NO_WINDOW | CREATE_NEW_PROCESS_GROUP;
    if (!CreateProcessW(fullPath.c_str(), wideLine->data(), nullptr, nullptr, FALSE, flags, nullptr,
                        wideDir->empty() ? nullptr : wideDir->c_str(), &startup, &info))
        return std::nullopt;
    // Nothing waits for the child: its handles are let go at once, and the system keeps no zombie.
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return static_cast<ProcessId>(info.dwProcessId);
}

}  // namespace velt
