#include "online/UiThreadCalls.h"

#include <QThread>

UiThreadCalls::UiThreadCalls(QObject* parent) : QObject(parent) {
    connect(this, &UiThreadCalls::CallsWaiting, this, &UiThreadCalls::RunWaitingCalls, Qt::QueuedConnection);
}

void UiThreadCalls::Queue(Pending pending) {
    {
        std::lock_guard lock(mutex_);
        // cppcheck-suppress danglingLifetime ; Run waits until the UI thread has set its done flag
        pending_.push_back(std::move(pending));
    }
    Q_EMIT CallsWaiting();
}

void UiThreadCalls::Run(std::function<void()> call) {
    if (QThread::currentThread() == thread()) {
        call();
        return;
    }
    bool done = false;
    Queue({std::move(call), &done});
    std::unique_lock lock(mutex_);
    doneCv_.wait(lock, [&] { return done; });
}

void UiThreadCalls::Post(std::function<void()> call) {
    Queue({std::move(call), nullptr});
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
