#pragma once

#include <cstddef>
#include <functional>

#include "platform/CancelSignal.h"

namespace velt {

// The work of one thread: called with the index of each item the thread takes.
using ItemWork = std::function<void(size_t index)>;

// Works through count items on up to jobs threads and hands each back in index order, so that output
// is the same whatever the number of jobs. makeWorker is called once on each thread and returns that
// thread's work, bound to what the thread needs (a link, models): memory follows the number of jobs,
// not of items. deliver(index, started) runs on the calling thread as soon as the item and all before it
// are done; once cancel is raised no item is started any more, and the items never started are
// delivered with started false. Without threads (none could be started) the items run on the calling
// thread. finished (when given) is called on the thread that finished an item, with the number of items
// finished so far, one call at a time.
void RunInOrder(size_t count, int jobs, const CancelSignal* cancel,
                const std::function<ItemWork()>& makeWorker,
                const std::function<void(size_t index, bool started)>& deliver,
                const std::function<void(size_t finished)>& finished = {});

}  // namespace velt
