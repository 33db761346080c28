#include <windows.h>

#include <algorithm>
#include <array>
#include <cwchar>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/DetachedProcess.h"
#include "platform/ProgramSearch.h"
#include "platform/RunProgram.h"
#include "platform/WinApi_win.h"

namespace velt {
namespace {

// This process's environment with the given variables set, as the block CreateProcessW takes: each
// "NAME=VALUE" ended by a zero, sorted by name ignoring case as the system keeps it, then one more zero.
std::optional<std::wstring> EnvironmentBlockWith(
    const std::vector<std::pair<std::string, std::string>>& set) {
    std::vector<std::wstring> added;
    std::vector<std::wstring> names;
    for (const auto& [name, value] : set) {
        auto wideName = win::Wide(name);
        auto wideValue = win::Wide(value);
        if (!wideName || !wideValue) return std::nullopt;
        names.push_back(*wideName);
        added.push_back(*wideName + L"=" + *wideValue);
    }
    std::vector<std::wstring> all;
    if (wchar_t* strings = GetEnvironmentStringsW()) {
        for (const wchar_t* e = strings; *e != L'\0'; e += wcslen(e) + 1) {
            const std::wstring entry = e;
            // Entries such as "=C:=C:\\" (a drive's current folder) start with '='.
            const std::wstring name = entry.substr(0, entry.find(L'=', 1));
            if (std::none_of(names.begin(), names.end(),
                             [&](const std::wstring& n) { return _wcsicmp(n.c_str(), name.c_str()) == 0; }))
                all.push_back(entry);
        }
        FreeEnvironmentStringsW(strings);
    }
    all.insert(all.end(), added.begin(), added.end());
    std::sort(all.begin(), all.end(), [](const std::wstring& a, const std::wstring& b) {
        return _wcsicmp(a.c_str(), b.c_str()) < 0;
    });
    std::wstring block;
    for (const auto& e : all) block += e + L'\0';
    block += L'\0';
    return block;
}

// A file that CreateProcessW would hand to cmd.exe, which splits its command line by rules of its own
// (the names the system opens it by: trailing dots and blanks dropped).
bool IsBatchFile(std::string_view path) {
    while (!path.empty() && (path.back() == '.' || path.back() == ' ')) path.remove_suffix(1);
    return win::EndsWithIgnoringCase(path, ".cmd") || win::EndsWithIgnoringCase(path, ".bat");
}

}  // namespace

ErrorText RunProgram(const std::vector<std::string>& args, ProgramOutcome& outcome,
                     const ProgramOptions& options) {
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
    // Not started: no quoting passes every argument through cmd.exe unchanged ('%' and '!' cannot be
    // escaped on its command line), and the program's data come in its environment anyway.
    if (IsBatchFile(program))
        return failed + "'" + program +
               "' is a batch file, which runs only as cmd.exe's command: cmd.exe /d /c " + program;
    const auto wideProgram = win::WidePath(program);
    if (!wideProgram) return failed + win::SystemMessage(GetLastError());
    // Each argument quoted as the started program's C runtime splits the line again.
    const auto line = WindowsCommandLine(args);
    if (!line) return failed + "its name or arguments cannot be passed on a command line";
    auto wideLine = win::Wide(*line);
    if (!wideLine) return failed + win::SystemMessage(GetLastError());
    std::wstring& commandLine = *wideLine;
    std::optional<std::wstring> environment;
    if (!options.Environment.empty()) {
        environment = EnvironmentBlockWith(options.Environment);
        if (!environment) return failed + "its environment cannot be passed on";
    }
    // A program with a time limit runs in a job of its own, so that the limit ends what it started too;
    // what it leaves running ends when the job's handle is closed, as it is here when the program has
    // ended (or when this process ends).
    const bool limited = options.TimeLimitMs > 0;
    win::Handle job(limited ? CreateJobObjectW(nullptr, nullptr) : nullptr);
    if (limited) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (!job.Valid() ||
            !SetInformationJobObject(job.Get(), JobObjectExtendedLimitInformation, &limits, sizeof limits))
            return failed + win::SystemMessage(GetLastError());
    }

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
    const DWORD flags = CREATE_NO_WINDOW | (listed ? EXTENDED_STARTUPINFO_PRESENT : 0) |
                        (environment ? CREATE_UNICODE_ENVIRONMENT : 0) | (limited ? CREATE_SUSPENDED : 0);
    BOOL started =
        CreateProcessW(wideProgram->c_str(), commandLine.data(), nullptr, nullptr, TRUE, flags,
                       environment ? environment->data() : nullptr, nullptr, &start.StartupInfo, &process);
    DWORD startError = GetLastError();
    if (started && limited && !AssignProcessToJobObject(job.Get(), process.hProcess)) {
        // Not to be left running without its limit.
        startError = GetLastError();
        TerminateProcess(process.hProcess, 1);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
        started = FALSE;
    }
    if (listed) DeleteProcThreadAttributeList(attributes);
    CloseHandle(writeEnd);
    if (nul != INVALID_HANDLE_VALUE) CloseHandle(nul);
    if (!started) {
        CloseHandle(readEnd);
        return failed + win::SystemMessage(startError);
    }
    if (limited) ResumeThread(process.hThread);
    CloseHandle(process.hThread);
    // The output is read to its end below, which comes when every program that holds it has ended. The
    // limit is watched beside it, and beside the program's own end: a program that closes its output
    // (or sends it elsewhere) and runs on is ended at the limit too, with all of its job.
    const HANDLE readDone = limited ? CreateEventW(nullptr, TRUE, FALSE, nullptr) : nullptr;
    std::thread watcher;
    if (limited)
        watcher = std::thread([&outcome, job = job.Get(), readDone, started = process.hProcess,
                               limit = options.TimeLimitMs] {
            const std::array<HANDLE, 2> ends{readDone, started};
            const DWORD waited =
                readDone == nullptr ? WAIT_FAILED
                                    : WaitForMultipleObjects(2, ends.data(), TRUE, static_cast<DWORD>(limit));
            if (waited != WAIT_OBJECT_0) {
                outcome.TimedOut = waited == WAIT_TIMEOUT;
                TerminateJobObject(job, 1);
            }
        });
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init): only what each read wrote is appended
    std::array<char, 4096> buffer;
    DWORD n = 0;
    while (ReadFile(readEnd, buffer.data(), static_cast<DWORD>(buffer.size()), &n, nullptr) && n > 0)
        outcome.Output.append(buffer.data(), n);
    CloseHandle(readEnd);
    if (readDone != nullptr) SetEvent(readDone);
    if (watcher.joinable()) watcher.join();
    if (readDone != nullptr) CloseHandle(readDone);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    outcome.ExitCode =
        !outcome.TimedOut && GetExitCodeProcess(process.hProcess, &code) ? static_cast<int>(code) : -1;
    CloseHandle(process.hProcess);
    return std::nullopt;
}

}  // namespace velt
