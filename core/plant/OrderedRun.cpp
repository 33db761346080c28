#include "plant/OrderedRun.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace velt {
namespace {

// What the threads and the delivering caller share.
class Progress {
  public:
    explicit Progress(size_t count) : started_(count, false), done_(count, false) {}

    // The next item to work on, or false when there is none (all taken, or cancelled).
    bool Take(const CancelSignal* cancel, size_t& index) {
        std::lock_guard lock(mutex_);
        if ((cancel != nullptr && cancel->IsRaised()) || next_ >= started_.size()) return false;
        index = next_++;
        started_[index] = true;
        return true;
    }
    void Done(size_t index, const std::function<void(size_t)>& finished) {
        size_t count = 0;
        {
            std::lock_guard lock(mutex_);
            done_[index] = true;
            count = ++finished_;
        }
        changed_.notify_all();
        if (finished) {
            std::lock_guard lock(reportMutex_);
            finished(count);
        }
    }
    void WorkerStarted() {
        std::lock_guard lock(mutex_);
        ++running_;
    }
    void WorkerEnded() {
        {
            std::lock_guard lock(mutex_);
            --running_;
        }
        changed_.notify_all();
    }
    // Waits until the item is done, or until no thread is left to start it. True when it was started.
    bool Await(size_t index) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return done_[index] || (running_ == 0 && !started_[index]); });
        return started_[index];
    }

  private:
    std::mutex mutex_;
    std::mutex reportMutex_;  // one finished call at a time
    std::condition_variable changed_;
    std::vector<bool> started_;
    std::vector<bool> done_;
    size_t next_ = 0;
    size_t finished_ = 0;
    int running_ = 0;
};

void Work(Progress& progress, const CancelSignal* cancel, const ItemWork& work,
          const std::function<void(size_t)>& finished) {
    size_t index = 0;
    while (progress.Take(cancel, index)) {
        work(index);
        progress.Done(index, finished);
    }
}

}  // namespace

void RunInOrder(size_t count, int jobs, const CancelSignal* cancel,
                const std::function<ItemWork()>& makeWorker,
                const std::function<void(size_t index, bool started)>& deliver,
                const std::function<void(size_t finished)>& finished) {
    Progress progress(count);
    const size_t threads = std::min(count, static_cast<size_t>(std::max(1, jobs)));
    std::vector<std::thread> pool;
    pool.reserve(threads);
    for (size_t t = 0; t < threads; ++t) {
        progress.WorkerStarted();
        try {
            pool.emplace_back([&] {
                const ItemWork work = makeWorker();
                Work(progress, cancel, work, finished);
                progress.WorkerEnded();
            });
        } catch (const std::system_error&) {
            progress.WorkerEnded();  // the system gives no more threads: those started share the work
            break;
        }
    }
    if (pool.empty()) {
        const ItemWork work = makeWorker();
        Work(progress, cancel, work, finished);
    }
    for (size_t i = 0; i < count; ++i) deliver(i, progress.Await(i));
    for (auto& t : pool) t.join();
}

}  // namespace velt
