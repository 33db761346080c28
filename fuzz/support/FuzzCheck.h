#pragma once

namespace velt::fuzz {

// A property every input must keep; its failure is reported by libFuzzer as a crash with the input.
inline void Require(bool condition) {
    if (!condition) __builtin_trap();
}

// A template folder that does not exist: the readers take every BT module type as unknown.
inline constexpr const char* kNoTemplates = "/nonexistent/velt-fuzz-templates";

}  // namespace velt::fuzz
