#include <windows.h>

#include <array>
#include <vector>

#include "platform/DetachedProcess.h"
#include "platform/ProgramSearch.h"
#include "platform/RunProgram.h"
#include "platform/WinApi_win.h"

namespace velt {

ErrorText RunProgram(const std::vector<std::string>& args, ProgramOutcome& outcome) {
    outcome = {};
    if (args.empty()) return "no program to start";
    const std::string failed = "cannot start '" + args[0] + "': ";
    // A bare name is looked up in PATH's full folders only: the system's own search would look in
    // the current folder first, where a program of the same name may lie in a shared plant folder.
    std::string program = args[0];
    if (program.find_first_of("/\\") == std::string::npos) {
        const auto found = FindProgramOnPath(program);
        if (!found) return failed + win::SystemMessage(ERROR_FILE_NOT_FOUND);
        program = *found;
    }
    const auto wideProgram = win::WidePath(program);
    if (!wideProgram) return failed + win::SystemMessage(GetLastError());
    // Each argument quoted as the started program's C runtime splits the line again.
    const auto line = WindowsCommandLine(args);
    if (!line) return failed + "its name or arguments cannot be passed on a command line";
    auto wideLine = win::Wide(*line);
    if (!wideLine) return failed + win::SystemMessage(GetLastError());
    std::wstring& commandLine = *wideLine;

    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return failed + win::SystemMessage(GetLastError());
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    const HANDLE nul = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                   OPEN_EXISTING, 0, nullptr);

    // Only the three standard handles are passed on, not every inheritable handle of this process.
    std::array<HANDLE, 2> handles{writeEnd, nul};
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<char> attributeBuffer(size);
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributeBuffer.data());
    const bool listed =
        InitializeProcThreadAttributeList(attributes, 1, 0, &size) &&
        UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles.data(),
                                  (nul != INVALID_HANDLE_VALUE ? 2 : 1) * sizeof(HANDLE), nullptr, nullptr);

    STARTUPINFOEXW start{};
    start.StartupInfo.cb = sizeof start;
    start.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    start.StartupInfo.hStdInput = nul != INVALID_HANDLE_VALUE ? nul : nullptr;
    start.StartupInfo.hStdOutput = writeEnd;
    start.StartupInfo.hStdError = writeEnd;
    if (listed) start.lpAttributeList = attributes;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(wideProgram->c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                        CREATE_NO_WINDOW | (listed ? EXTENDED_STARTUPINFO_PRESENT : 0),
                                        nullptr, nullptr, &start.StartupInfo, &process);
    const DWORD startError = GetLastError();
    if (listed) DeleteProcThreadAttributeList(attributes);
    CloseHandle(writeEnd);
    if (nul != INVALID_HANDLE_VALUE) CloseHandle(nul);
    if (!started) {
        CloseHandle(readEnd);
        return failed + win::SystemMessage(startError);
    }
    CloseHandle(process.hThread);

    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init): only what each read wrote is appended
    std::array<char, 4096> buffer;
    DWORD n = 0;
    while (ReadFile(readEnd, buffer.data(), static_cast<DWORD>(buffer.size()), &n, nullptr) && n > 0)
        outcome.Output.append(buffer.data(), n);
    CloseHandle(readEnd);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    outcome.ExitCode = GetExitCodeProcess(process.hProcess, &code) ? static_cast<int>(code) : -1;
    CloseHandle(process.hProcess);
    return std::nullopt;
}

}  // namespace velt
