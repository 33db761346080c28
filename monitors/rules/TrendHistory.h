#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace velt::mon {

// The last samples of the two update times of a BT module, oldest first, for the trend.
class TrendHistory {
  public:
    struct Sample {
        uint16_t BtwMs;
        uint16_t BtrMs;
    };

    explicit TrendHistory(size_t capacity = 60) : capacity_(capacity) {}

    // Adds a sample; the oldest goes when the history is full.
    void Add(Sample sample);
    [[nodiscard]] const std::deque<Sample>& Samples() const { return samples_; }
    [[nodiscard]] size_t Capacity() const { return capacity_; }
    // The top of the vertical scale: the smallest multiple of 20 above every sample, so
    // that no line runs along the top edge and the quarter marks are whole multiples of 5.
    [[nodiscard]] int ScaleTop() const;

  private:
    size_t capacity_;
    std::deque<Sample> samples_;
};

}  // namespace velt::mon
