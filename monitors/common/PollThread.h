#pragma once

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "MonitorSession.h"

namespace velt::mon {

// Runs a monitor's polls on a thread of its own, so that a module that does not answer never holds the
// window: the thread owns the session (and with it the link) and waits the interval between polls;
// each result comes back to this object's thread as Polled, in order. The results pass through this
// object's own mutex; Qt's event queue only carries the wake-up, so that the hand-over is ordered by a
// lock that checkers of the program's threads (ThreadSanitizer) see. The destructor stops the thread
// and waits for it, which takes at most one poll (the session's short timeouts bound it).
class PollThread : public QObject {
    Q_OBJECT

  public:
    using PollFn = std::function<PollResult()>;

    PollThread(PollFn poll, int intervalMs, QObject* parent = nullptr);
    ~PollThread() override;
    PollThread(const PollThread&) = delete;
    PollThread& operator=(const PollThread&) = delete;

    // Ends the current wait, so that a shorter interval applies at once.
    void SetInterval(int intervalMs);
    [[nodiscard]] int Interval() const { return intervalMs_; }

  Q_SIGNALS:
    void Polled(const velt::mon::PollResult& result);
    // Emitted by the poll thread when a result waits; received queued on this object's thread.
    void ResultsWaiting();

  private:
    void Run();
    void DeliverResults();

    PollFn poll_;
    std::atomic<int> intervalMs_;
    std::mutex mutex_;
    std::condition_variable stopCv_;
    bool stop_ = false;
    bool wake_ = false;
    std::deque<PollResult> results_;  // polled, not yet delivered
    std::thread thread_;
};

}  // namespace velt::mon
