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
        // Queued to this object's thread; Qt drops the call if the object is gone by then.
        QMetaObject::invokeMethod(
            this, [this, r = std::move(result)] { Q_EMIT Polled(r); }, Qt::QueuedConnection);
        std::unique_lock lock(mutex_);
        stopCv_.wait_for(lock, std::chrono::milliseconds(intervalMs_.load()),
                         [this] { return stop_ || wake_; });
        if (stop_) return;
        wake_ = false;
    }
}

}  // namespace velt::mon
