#include "platform/FaultSeams.h"
#include "platform/SystemScheduler.h"
#include "platform/WinApi_win.h"
// WinApi_win.h first: the Task Scheduler and security headers need windows.h's types.
#define SECURITY_WIN32
#include <oleauto.h>
#include <secext.h>
#include <taskschd.h>

#include <string>

namespace velt {
namespace {

// The program's own folder of the Task Scheduler library: its tasks and no one else's.
constexpr const wchar_t* kFolderPath = L"\\VELT-AB-RIO";
constexpr const char* kFolderText = "\\VELT-AB-RIO";

// A COM interface released when it goes out of scope.
template <class T>
class ComRef {
  public:
    ComRef() = default;
    ~ComRef() { Reset(); }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    T* operator->() const { return p_; }
    [[nodiscard]] T* Get() const { return p_; }
    // The place a call fills; what was held before is released.
    T** Put() {
        Reset();
        return &p_;
    }
    void Reset() {
        if (p_ != nullptr) p_->Release();
        p_ = nullptr;
    }

  private:
    T* p_ = nullptr;
};

// A BSTR freed when it goes out of scope; Wipe first for a secret.
class Bstr {
  public:
    Bstr() = default;
    explicit Bstr(std::wstring_view text)
        : b_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
    ~Bstr() { SysFreeString(b_); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    [[nodiscard]] BSTR Get() const { return b_; }
    BSTR* Put() {
        SysFreeString(b_);
        b_ = nullptr;
        return &b_;
    }
    void Wipe() {
        if (b_ != nullptr) SecureZeroMemory(b_, SysStringLen(b_) * sizeof(wchar_t));
    }
    [[nodiscard]] std::string Utf8() const {
        return b_ == nullptr ? std::string() : win::Utf8(std::wstring_view(b_, SysStringLen(b_)));
    }

  private:
    BSTR b_ = nullptr;
};

// A VARIANT holding a BSTR it does not own, or nothing (VT_EMPTY: the scheduler's default).
VARIANT TextVariant(const Bstr* text) {
    VARIANT v;
    VariantInit(&v);
    if (text != nullptr) {
        v.vt = VT_BSTR;
        v.bstrVal = text->Get();
    }
    return v;
}

// A COM error for people: what failed, the system's text and the HRESULT as Windows shows it. The
// system has no text for most of the scheduler's own codes: those go by their number alone.
std::string ComError(const std::string& what, HRESULT hr) {
    std::string text = hr == SCHED_E_SERVICE_NOT_RUNNING
                           ? std::string("The Task Scheduler service is not running")
                           : win::SystemMessage(static_cast<DWORD>(hr));
    if (text.starts_with("Windows error ")) text = "error";
    std::string code = "0x";
    for (int shift = 28; shift >= 0; shift -= 4)
        code += "0123456789ABCDEF"[(static_cast<DWORD>(hr) >> shift) & 0xF];
    return what + (": " + text) + " (" + code + ")";
}

// The task's full name in the scheduler's library, as people see it.
std::string TaskPath(const std::string& name) {
    return std::string(kFolderText) + "\\" + name;
}

bool IsNotFound(HRESULT hr) {
    return hr == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) || hr == HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
}

// COM for the calling thread while in scope. A thread that already has COM in the other apartment
// kind (a desktop program's main thread) keeps it: the scheduler's objects work in either.
class ComScope {
  public:
    ComScope() : hr_(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
    ~ComScope() {
        if (SUCCEEDED(hr_)) CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    [[nodiscard]] ErrorText Error() const {
        if (SUCCEEDED(hr_) || hr_ == RPC_E_CHANGED_MODE) return std::nullopt;
        return ComError("Cannot start COM for the Task Scheduler", hr_);
    }

  private:
    HRESULT hr_;
};

// The Task Scheduler of this computer, connected as the calling user.
ErrorText ConnectScheduler(ComRef<ITaskService>& service) {
    HRESULT hr = CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskService,
                                  reinterpret_cast<void**>(service.Put()));
    if (FAILED(hr)) return ComError("Cannot reach the Task Scheduler", hr);
    VARIANT none = TextVariant(nullptr);
    hr = service->Connect(none, none, none, none);
    if (FAILED(hr)) return ComError("Cannot connect to the Task Scheduler", hr);
    return std::nullopt;
}

// The program's folder; found false (no error) when it is not there and create is false.
ErrorText OpenFolder(ITaskService* service, bool create, ComRef<ITaskFolder>& folder, bool& found) {
    found = false;
    const Bstr path(kFolderPath);
    HRESULT hr = service->GetFolder(path.Get(), folder.Put());
    if (SUCCEEDED(hr)) {
        found = true;
        return std::nullopt;
    }
    if (!IsNotFound(hr))
        return ComError(std::string("Cannot open the Task Scheduler folder ") + kFolderText, hr);
    if (!create) return std::nullopt;
    ComRef<ITaskFolder> root;
    const Bstr rootPath(L"\\");
    hr = service->GetFolder(rootPath.Get(), root.Put());
    if (FAILED(hr)) return ComError("Cannot open the Task Scheduler's root folder", hr);
    VARIANT sddl = TextVariant(nullptr);
    hr = root->CreateFolder(path.Get(), sddl, folder.Put());
    // Made by another run in the meantime: that one will do.
    if (hr == HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS)) hr = service->GetFolder(path.Get(), folder.Put());
    if (FAILED(hr))
        return ComError(std::string("Cannot create the Task Scheduler folder ") + kFolderText, hr);
    found = true;
    return std::nullopt;
}

// The name checked as the header gives it (letters, digits, '-'), so it stays a name in the program's
// folder and never becomes a path elsewhere in the library.
ErrorText TaskName(const std::string& name, std::wstring& wide) {
    bool plain = !name.empty();
    for (const char c : name)
        plain =
            plain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-');
    if (!plain) return "Not a scheduled task's name: " + name;
    wide = std::wstring(name.begin(), name.end());
    return std::nullopt;
}

// The calling user as the scheduler takes a user: DOMAIN\user, or the user's name alone where the
// system gives no domain form.
std::optional<std::wstring> CurrentUser() {
    ULONG size = 0;
    GetUserNameExW(NameSamCompatible, nullptr, &size);
    if (size > 0) {
        std::wstring user(size, L'\0');
        if (GetUserNameExW(NameSamCompatible, user.data(), &size) != 0) {
            user.resize(size);
            return user;
        }
    }
    DWORD n = 0;
    GetUserNameW(nullptr, &n);
    if (n == 0) return std::nullopt;
    std::wstring user(n, L'\0');
    if (GetUserNameW(user.data(), &n) == 0 || n == 0) return std::nullopt;
    user.resize(n - 1);
    return user;
}

// The password as UTF-16, written straight into wide's own buffer: no copy of it is left behind
// where the caller could not wipe it.
bool PasswordText(const std::string& password, std::wstring& wide) {
    if (password.empty()) return true;
    const int size = static_cast<int>(password.size());
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, password.data(), size, nullptr, 0);
    if (n <= 0) return false;
    wide.resize(static_cast<size_t>(n));
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, password.data(), size, wide.data(), n);
    return true;
}

// The scheduler's time (local, as a DATE) for people; empty when it has none.
std::string RunTimeText(DATE when) {
    SYSTEMTIME t{};
    if (when == 0 || VariantTimeToSystemTime(when, &t) == FALSE) return std::string();
    const auto two = [](unsigned n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
    return std::to_string(t.wYear) + "-" + two(t.wMonth) + "-" + two(t.wDay) + " " + two(t.wHour) + ":" +
           two(t.wMinute);
}

}  // namespace

ErrorText RegisterScheduledTask(const ScheduledTaskTexts& task, const std::string& password,
                                ScheduledTaskPlace& place) {
    place = ScheduledTaskPlace();
    std::wstring name;
    if (auto error = TaskName(task.Name, name)) return error;
    if (SystemSchedulerHidden()) {
        place.Advice =
            "Task Scheduler is not to be used here: nothing was registered, and nothing will start "
            "the run.";
        return std::nullopt;
    }
    const auto xml = win::Wide(task.TaskXml);
    if (!xml) return std::string("The task definition is not valid UTF-8");
    const auto user = CurrentUser();
    if (!user) return "Cannot tell the user the task runs as: " + win::SystemMessage(GetLastError());

    const ComScope com;
    if (auto error = com.Error()) return error;
    ComRef<ITaskService> service;
    if (auto error = ConnectScheduler(service)) return error;
    ComRef<ITaskFolder> folder;
    bool found = false;
    if (auto error = OpenFolder(service.Get(), true, folder, found)) return error;

    const Bstr nameText(name);
    const Bstr xmlText(*xml);
    const Bstr userText(*user);
    // The password only lives in these two buffers, wiped as soon as the scheduler has it.
    std::wstring widePassword;
    if (!PasswordText(password, widePassword)) return std::string("The password is not valid UTF-8");
    Bstr passwordText(widePassword);
    SecureZeroMemory(widePassword.data(), widePassword.size() * sizeof(wchar_t));
    const bool withPassword = !password.empty();
    ComRef<IRegisteredTask> registered;
    const HRESULT hr =
        folder->RegisterTask(nameText.Get(), xmlText.Get(), TASK_CREATE_OR_UPDATE, TextVariant(&userText),
                             TextVariant(withPassword ? &passwordText : nullptr),
                             withPassword ? TASK_LOGON_PASSWORD : TASK_LOGON_INTERACTIVE_TOKEN,
                             TextVariant(nullptr), registered.Put());
    passwordText.Wipe();
    if (FAILED(hr)) return ComError("Cannot register the task " + TaskPath(task.Name), hr);

    place.Registered = true;
    place.Where = "Task Scheduler task " + TaskPath(task.Name);
    if (!withPassword)
        place.Advice =
            "The task runs only while you are logged on. To have it run also while nobody is logged on, "
            "register it again with your password: a task without a stored password has no network access "
            "and could reach no module.";
    return std::nullopt;
}

ErrorText ReadScheduledTask(const std::string& name, ScheduledTaskState& state) {
    state = ScheduledTaskState();
    std::wstring wideName;
    if (auto error = TaskName(name, wideName)) return error;
    if (SystemSchedulerHidden()) return std::nullopt;
    const ComScope com;
    if (auto error = com.Error()) return error;
    ComRef<ITaskService> service;
    if (auto error = ConnectScheduler(service)) return error;
    ComRef<ITaskFolder> folder;
    bool found = false;
    if (auto error = OpenFolder(service.Get(), false, folder, found)) return error;
    if (!found) return std::nullopt;

    const Bstr nameText(wideName);
    ComRef<IRegisteredTask> task;
    HRESULT hr = folder->GetTask(nameText.Get(), task.Put());
    if (IsNotFound(hr)) return std::nullopt;
    if (FAILED(hr)) return ComError("Cannot read the task " + TaskPath(name), hr);
    Bstr xml;
    hr = task->get_Xml(xml.Put());
    if (FAILED(hr)) return ComError("Cannot read the definition of the task " + TaskPath(name), hr);
    state.Found = true;
    state.Definition = xml.Utf8();
    // Only for people: a scheduler that cannot tell leaves it empty.
    DATE next = 0;
    if (SUCCEEDED(task->get_NextRunTime(&next))) state.NextRun = RunTimeText(next);
    return std::nullopt;
}

ErrorText RemoveScheduledTask(const std::string& name, bool& removed) {
    removed = false;
    std::wstring wideName;
    if (auto error = TaskName(name, wideName)) return error;
    if (SystemSchedulerHidden()) return std::nullopt;
    const ComScope com;
    if (auto error = com.Error()) return error;
    ComRef<ITaskService> service;
    if (auto error = ConnectScheduler(service)) return error;
    ComRef<ITaskFolder> folder;
    bool found = false;
    if (auto error = OpenFolder(service.Get(), false, folder, found)) return error;
    if (!found) return std::nullopt;

    const Bstr nameText(wideName);
    const HRESULT hr = folder->DeleteTask(nameText.Get(), 0);
    if (IsNotFound(hr)) return std::nullopt;
    if (FAILED(hr)) return ComError("Cannot remove the task " + TaskPath(name), hr);
    removed = true;
    return std::nullopt;
}

}  // namespace velt
