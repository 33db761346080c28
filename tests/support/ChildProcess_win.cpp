/*
 * Runs a program with CreateProcessW while two threads, one per output stream, move its pipes into
 * buffers. Read waits on a condition variable for those buffers and empties them, so the test
 * never touches the pipes itself. The threads end when the pipes do, and the destructor joins them
 * after the process has ended and before the shared state is freed.
 */
#include <windows.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/DetachedProcess.h"
#include "platform/PathNames.h"
#include "support/ChildProcess.h"
#include "support/RunProcess.h"

namespace velt::test {
namespace {

std::wstring Wide(const std::string& utf8) {
    return PathFromUtf8(utf8).native();
}

// Handles are inherited by every child started meanwhile: starts are made one at a time, so that no
// child holds another one's pipe open.
std::mutex g_startMutex;

}  // namespace

// Anonymous pipes cannot be waited on with a limit: a thread per stream reads it into a buffer.
struct ChildProcess::Impl {
    HANDLE process = nullptr;
    bool killed = false;
    bool waited = false;
    int exitCode = -1;

    // Guards buffered, open and keep, which the reader threads share with Read and StopReading.
    std::mutex mutex;
    std::condition_variable arrived;
    std::string buffered[2];
    bool open[2] = {false, false};
    bool keep = true;
    std::thread readers[2];

    // Body of a reader thread, which owns pipe and closes it. ReadFile fails once the last write
    // handle is closed and the pipe is empty, and that ends the loop.
    void ReadInto(HANDLE pipe, int stream) {
        char buf[4096];
        DWORD n = 0;
        while (ReadFile(pipe, buf, sizeof buf, &n, nullptr) && n > 0) {
            // Taken only after ReadFile returns, so a silent program does not block Read beyond
            // its limit.
            std::lock_guard lock(mutex);
            if (keep) buffered[stream].append(buf, n);
            arrived.notify_all();
        }
        CloseHandle(pipe);
        std::lock_guard lock(mutex);
        // Wakes a Read that waits although no more output will come.
        open[stream] = false;
        arrived.notify_all();
    }
};

ChildProcess::ChildProcess() : impl_(std::make_unique<Impl>()) {}

ChildProcess::~ChildProcess() {
    if (impl_->process != nullptr && !impl_->waited) {
        Kill();
        Wait();
    }
    // The threads hold a plain pointer to Impl, so they must be finished before it is destroyed.
    for (auto& t : impl_->readers)
        if (t.joinable()) t.join();
    if (impl_->process != nullptr) CloseHandle(impl_->process);
}

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workDir) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    const auto line = WindowsCommandLine(argv);
    if (!line) return false;
    // Not const: CreateProcessW may write into the command line it is given.
    std::wstring wideLine = Wide(*line);
    const std::wstring wideProgram = Wide(program);
    const std::wstring wideDir = Wide(workDir);

    std::lock_guard startLock(g_startMutex);
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE reads[2] = {nullptr, nullptr};
    HANDLE writes[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i) {
        if (!CreatePipe(&reads[i], &writes[i], &inherit, 0)) return false;
        // Only the write ends are for the program; the read ends stay with this process.
        SetHandleInformation(reads[i], HANDLE_FLAG_INHERIT, 0);
    }
    HANDLE nul = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                             OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nul;
    startup.hStdOutput = writes[0];
    startup.hStdError = writes[1];
    PROCESS_INFORMATION info{};
    const BOOL started =
        CreateProcessW(wideProgram.c_str(), wideLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                       nullptr, workDir.empty() ? nullptr : wideDir.c_str(), &startup, &info);
    // The program has its own copies now. If these stayed open, ReadFile would never see the end
    // of the pipe and the join in the destructor would hang.
    for (HANDLE h : writes) CloseHandle(h);
    if (nul != INVALID_HANDLE_VALUE) CloseHandle(nul);
    if (!started) {
        for (HANDLE h : reads) CloseHandle(h);
        return false;
    }
    CloseHandle(info.hThread);
    impl_->process = info.hProcess;
    for (int i = 0; i < 2; ++i) {
        // Set before the thread starts: a thread that ended at once would otherwise have its false
        // overwritten, and Read would wait for a stream already closed.
        impl_->open[i] = true;
        impl_->readers[i] =
            std::thread([impl = impl_.get(), pipe = reads[i], i] { impl->ReadInto(pipe, i); });
    }
    return true;
}

bool ChildProcess::Read(std::chrono::milliseconds limit, std::string& out, std::string& err) {
    std::unique_lock lock(impl_->mutex);
    auto& im = *impl_;
    im.arrived.wait_for(lock, limit, [&im] {
        return !im.buffered[0].empty() || !im.buffered[1].empty() || (!im.open[0] && !im.open[1]);
    });
    out += im.buffered[0];
    err += im.buffered[1];
    im.buffered[0].clear();
    im.buffered[1].clear();
    // The last output can arrive together with false, when both threads ended before this call, so
    // the caller must use out and err in that case too.
    return im.open[0] || im.open[1];
}

void ChildProcess::StopReading() {
    // The threads go on reading to the end, so that the program never waits on a full pipe.
    std::lock_guard lock(impl_->mutex);
    impl_->keep = false;
    impl_->buffered[0].clear();
    impl_->buffered[1].clear();
}

void ChildProcess::Terminate() {
    Kill();
}

void ChildProcess::Kill() {
    if (impl_->process != nullptr && !impl_->waited) {
        // Refused when the program has already ended: its own exit code is kept.
        if (TerminateProcess(impl_->process, 1)) impl_->killed = true;
    }
}

int ChildProcess::Wait() {
    if (impl_->process == nullptr) return -1;
    if (!impl_->waited) {
        WaitForSingleObject(impl_->process, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(impl_->process, &code);
        impl_->waited = true;
        // Terminating gives the process exit code 1, which would look like its own, so a
        // successful Kill is reported as -1.
        impl_->exitCode = impl_->killed ? -1 : static_cast<int>(code);
    }
    return impl_->exitCode;
}

}  // namespace velt::test
