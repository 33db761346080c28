#include "PollThread.h"

#include <chrono>

namespace velt::mon {

PollThread::PollThread(PollFn poll, int intervalMs, QObject* parent)
    : QObject(parent), poll_(std::move(poll)), intervalMs_(intervalMs) {
    thread_ = std::thread([this] { Run(); });
}

PollThread::~PollThread() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    stopCv_.notify_all();
    thread_.join();
}

void PollThread::Run() {
    for (;;) {
        PollResult result = poll_();
        // Queued to this object's thread; Qt drops the call if the object is gone by then.
        QMetaObject::invokeMethod(
            this, [this, r = std::move(result)] { Q_EMIT Polled(r); }, Qt::QueuedConnection);
        std::unique_lock lock(mutex_);
        if (stopCv_.wait_for(lock, std::chrono::milliseconds(intervalMs_.load()), [this] { return stop_; }))
            return;
    }
}

}  // namespace velt::mon
