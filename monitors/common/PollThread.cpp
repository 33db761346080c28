/*
 * Runs a blocking poll function repeatedly on a worker thread and emits its results on the thread
 * this object lives in. Run() queues each result under the mutex and signals; DeliverResults()
 * empties the queue.
 */
#include "PollThread.h"

#include <chrono>

namespace velt::mon {

PollThread::PollThread(PollFn poll, int intervalMs, QObject* parent)
    : QObject(parent), poll_(std::move(poll)), intervalMs_(intervalMs) {
    connect(this, &PollThread::ResultsWaiting, this, &PollThread::DeliverResults, Qt::QueuedConnection);
    // Started last, when the members and the connection that Run() relies on are ready.
    thread_ = std::thread([this] { Run(); });
}

// The join waits for a poll in progress to return.
PollThread::~PollThread() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    stopCv_.notify_all();
    thread_.join();
}

void PollThread::SetInterval(int intervalMs) {
    {
        std::lock_guard lock(mutex_);
        intervalMs_ = intervalMs;
        wake_ = true;
    }
    stopCv_.notify_all();
}

void PollThread::Run() {
    for (;;) {
        PollResult result = poll_();
        std::unique_lock lock(mutex_);
        results_.push_back(std::move(result));
        lock.unlock();
        // Queued to this object's thread; Qt drops the call if the object is gone by then.
        Q_EMIT ResultsWaiting();
        lock.lock();
        stopCv_.wait_for(lock, std::chrono::milliseconds(intervalMs_.load()),
                         [this] { return stop_ || wake_; });
        if (stop_) return;
        // Cleared under the lock, so one SetInterval() call cuts short one wait.
        wake_ = false;
    }
}

void PollThread::DeliverResults() {
    for (;;) {
        PollResult result;
        {
            std::lock_guard lock(mutex_);
            if (results_.empty()) return;
            result = std::move(results_.front());
            results_.pop_front();
        }
        // Emitted without the lock, so a slot may call SetInterval() without a deadlock.
        Q_EMIT Polled(result);
    }
}

}  // namespace velt::mon
