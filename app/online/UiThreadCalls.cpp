#include "online/UiThreadCalls.h"

#include <QThread>

UiThreadCalls::UiThreadCalls(QObject* parent) : QObject(parent) {
    connect(this, &UiThreadCalls::CallsWaiting, this, &UiThreadCalls::RunWaitingCalls, Qt::QueuedConnection);
}

bool UiThreadCalls::Queue(Pending pending) {
    {
        std::lock_guard lock(mutex_);
        if (closed_) return false;
        // cppcheck-suppress danglingLifetime ; Run waits until the UI thread has set its done flag
        pending_.push_back(std::move(pending));
    }
    Q_EMIT CallsWaiting();
    return true;
}

void UiThreadCalls::Run(std::function<void()> call) {
    if (QThread::currentThread() == thread()) {
        call();
        return;
    }
    bool done = false;
    if (!Queue({std::move(call), &done})) return;
    std::unique_lock lock(mutex_);
    doneCv_.wait(lock, [&] { return done; });
}

void UiThreadCalls::Post(std::function<void()> call) {
    Queue({std::move(call), nullptr});
}

void UiThreadCalls::Close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        // The waiting calls never run, so nothing of their callers' stacks is touched after this.
        for (Pending& p : pending_)
            if (p.Done != nullptr) *p.Done = true;
        pending_.clear();
    }
    doneCv_.notify_all();
}

void UiThreadCalls::RunWaitingCalls() {
    // One call at a time: a call that opens a modal window runs the event loop, which may come here
    // again for the calls queued meanwhile.
    for (;;) {
        Pending next;
        {
            std::lock_guard lock(mutex_);
            if (pending_.empty()) return;
            next = std::move(pending_.front());
            pending_.pop_front();
        }
        next.Call();
        if (next.Done != nullptr) {
            {
                std::lock_guard lock(mutex_);
                *next.Done = true;
            }
            doneCv_.notify_all();
        }
    }
}
