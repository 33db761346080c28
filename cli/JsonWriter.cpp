/*
 * Builds JSON text piece by piece, with commas placed by a stack that has one entry for each open
 * container. Each value, key and opening bracket first calls Separate(), and closing brackets pop
 * the stack. Nothing checks the nesting, so callers must pair every Begin with its End.
 */
#include "JsonWriter.h"

#include "files/Utf8Text.h"
#include "model/ItemTag.h"
#include "platform/Format.h"

namespace velt::cli {

const char* JsonItemKind(uint32_t tag) {
    switch (TagKind(tag)) {
        case ItemKind::Root:
            return "root";
        case ItemKind::Rack:
            return "rack";
        case ItemKind::PartialRack:
            return "partialRack";
        case ItemKind::ModuleSlot:
            return "moduleSlot";
    }
    return "";
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || c >= 0x7F)
                    out += Format("\\u%04x", c);
                else
                    out += ch;
        }
    }
    return out + "\"";
}

std::string JsonUtf8String(const std::string& text) {
    std::string out = "\"";
    for (const char32_t c : Utf8CodePoints(text)) {
        if (c >= 0x10000) {
            const char32_t v = c - 0x10000;
            out += Format("\\u%04x\\u%04x", static_cast<unsigned>(0xD800 + (v >> 10)),
                          static_cast<unsigned>(0xDC00 + (v & 0x3FF)));
        } else if (c >= 0x80) {
            out += Format("\\u%04x", static_cast<unsigned>(c));
        } else {
            // ASCII: the same escapes as every other string of the documents.
            const std::string one = JsonString(std::string(1, static_cast<char>(c)));
            // Drops the quotes that JsonString put around the single character.
            out += one.substr(1, one.size() - 2);
        }
    }
    return out + "\"";
}

// In {"a":1,"b":2} the first key finds its container's flag true and writes no comma. The value 1
// follows a key and only clears afterKey_. The second key finds the flag false and writes the
// comma. At top level the stack is empty and nothing is written.
void JsonWriter::Separate() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!first_.empty()) {
        if (!first_.back()) text_ += ',';
        first_.back() = false;
    }
}

JsonWriter& JsonWriter::BeginObject() {
    Separate();
    text_ += '{';
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
    text_ += '}';
    // The enclosing container needs no update, since its flag was cleared when this object began.
    // Popping without an open container is undefined behaviour.
    first_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    Separate();
    text_ += '[';
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    text_ += ']';
    first_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::Key(const std::string& name) {
    Separate();
    text_ += JsonString(name) + ':';
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::Value(const std::string& text) {
    Separate();
    text_ += JsonString(text);
    return *this;
}

JsonWriter& JsonWriter::Value(Utf8 text) {
    Separate();
    text_ += JsonUtf8String(text.Text);
    return *this;
}

JsonWriter& JsonWriter::Null() {
    Separate();
    text_ += "null";
    return *this;
}

JsonWriter& JsonWriter::Number(int64_t number) {
    Separate();
    text_ += std::to_string(number);
    return *this;
}

JsonWriter& JsonWriter::Value(bool flag) {
    Separate();
    text_ += flag ? "true" : "false";
    return *this;
}

}  // namespace velt::cli
