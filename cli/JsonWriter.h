#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <vector>

namespace velt::cli {

// A JSON string literal: quotes, backslash and control characters escaped (\uXXXX where JSON has no
// short form). The configuration's texts are 8-bit; a byte from 0x80 is taken as the character of that
// number (Latin-1) and written as \u00XX, so the document is plain ASCII and always valid UTF-8.
std::string JsonString(const std::string& text);

// UTF-8 text (an inventory's names, paths and the plant commands' messages) as a JSON string literal:
// every character beyond ASCII as \uXXXX of its code point (a surrogate pair beyond U+FFFF), so the
// document stays plain ASCII.
std::string JsonUtf8String(const std::string& text);

// Marks a value as UTF-8 text for JsonWriter: Member("name", Utf8{module.Name}).
struct Utf8 {
    const std::string& Text;
};

// The kind of a tree item as the JSON documents name it: "root", "rack", "partialRack", "moduleSlot".
const char* JsonItemKind(uint32_t tag);

// Builds one compact JSON document; the separators follow from the calls.
class JsonWriter {
  public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    // The name of the next member of an object.
    JsonWriter& Key(const std::string& name);
    JsonWriter& Value(const std::string& text);
    JsonWriter& Value(const char* text) { return Value(std::string(text)); }
    JsonWriter& Value(bool flag);
    JsonWriter& Value(Utf8 text);
    JsonWriter& Null();
    template <std::integral T>
    requires(!std::same_as<T, bool>) JsonWriter& Value(T number) {
        return Number(static_cast<int64_t>(number));
    }

    // Key and value at once.
    template <typename T>
    JsonWriter& Member(const std::string& name, T value) {
        Key(name);
        return Value(value);
    }

    // The document with a final line end.
    [[nodiscard]] std::string Text() const { return text_ + "\n"; }

  private:
    JsonWriter& Number(int64_t number);
    void Separate();
    std::string text_;
    std::vector<bool> first_;  // per open container: no element written yet
    bool afterKey_ = false;
};

}  // namespace velt::cli
