#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace velt::fuzz {

// Reads the fuzz input front to back; past its end every byte reads as 0.
class FuzzInput {
  public:
    explicit FuzzInput(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    [[nodiscard]] bool Empty() const { return pos_ >= bytes_.size(); }
    uint8_t Byte() { return Empty() ? uint8_t{0} : bytes_[pos_++]; }
    uint16_t Le16() {
        const uint8_t lo = Byte();
        return static_cast<uint16_t>(lo | (Byte() << 8));
    }
    // What is left, taken whole.
    std::span<const uint8_t> Rest() {
        const auto rest = bytes_.subspan(pos_ < bytes_.size() ? pos_ : bytes_.size());
        pos_ = bytes_.size();
        return rest;
    }

  private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

}  // namespace velt::fuzz
