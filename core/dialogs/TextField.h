#pragma once

#include <cstddef>
#include <string>

namespace velt {

// A dialog's text entry with a length limit: it accepts at most Limit characters, as the entry does
// when the user types.
class TextField {
  public:
    TextField(size_t limit, std::string text) : limit_(limit), text_(std::move(text)) {}

    [[nodiscard]] const std::string& Text() const { return text_; }
    [[nodiscard]] size_t Limit() const { return limit_; }
    // Takes the text when it fits the limit; a longer text is refused and the field stays as it was.
    bool Set(std::string text) {
        if (text.size() > limit_) return false;
        text_ = std::move(text);
        return true;
    }
    // Replaces the text without the limit, as a program (not the user) sets it: a chosen file name or
    // a default from the settings.
    void Assign(std::string text) { text_ = std::move(text); }

  private:
    size_t limit_;
    std::string text_;
};

}  // namespace velt
