#pragma once

#include <QObject>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

// Carries calls from a worker thread to the user-interface thread, where this object lives. The calls
// and their results pass through this object's own mutex, not through Qt's event queue: Qt only
// wakes the user-interface thread. So the hand-over is ordered by a lock that every checker of the
// program's threads (ThreadSanitizer among them) sees, not only by Qt's internal one. Calls run in
// the order they were made. It must outlive every thread that calls it.
class UiThreadCalls : public QObject {
    Q_OBJECT

  public:
    explicit UiThreadCalls(QObject* parent = nullptr);

    // Runs call on the user-interface thread and returns when it has run (at once on that thread).
    void Run(std::function<void()> call);
    // Runs call on the user-interface thread later, without waiting for it.
    void Post(std::function<void()> call);
    // No call runs from now on: a Run waiting for its call returns without it, as does every later
    // Run, and posted calls are dropped. For an owner that ends while a worker may still ask it
    // something: the worker is let go instead of waiting for a thread that waits for it. A call
    // running now (a question on the screen) is not ended by this.
    void Close();

  Q_SIGNALS:
    // Emitted by the caller's thread after a call was queued; received queued on this object's thread.
    void CallsWaiting();

  private:
    struct Pending {
        std::function<void()> Call;
        bool* Done = nullptr;  // set under mutex_ when the call has run; null for a posted call
    };
    // False when closed: the call is dropped.
    bool Queue(Pending pending);
    void RunWaitingCalls();

    std::mutex mutex_;
    std::condition_variable doneCv_;
    std::deque<Pending> pending_;
    bool closed_ = false;
};
