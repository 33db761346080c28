/*
 * Keeps the newest samples and derives the scale from them.
 */
#include "TrendHistory.h"

#include <algorithm>

namespace velt::mon {

void TrendHistory::Add(Sample sample) {
    if (capacity_ == 0) return;
    if (samples_.size() == capacity_) samples_.pop_front();
    samples_.push_back(sample);
}

int TrendHistory::ScaleTop() const {
    int top = 0;
    for (const Sample& s : samples_) top = std::max({top, int{s.BtwMs}, int{s.BtrMs}});
    // Always goes one step up: 39 gives 40, 40 gives 60, and an empty history gives 20.
    return (top / 20 + 1) * 20;
}

}  // namespace velt::mon
