/*
 * Splits CSV text into records and builds CSV lines from fields. CsvReader walks the text with one
 * position and one line counter: Next passes over blank and comment lines, then ReadRecord takes
 * fields until a line end outside quotes. The writing helpers are the counterpart, quoting what
 * the reader would otherwise split or trim.
 */
#include "files/CsvText.h"

namespace velt {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Whether a spreadsheet would take the text as a formula, or it would read as a marked one.
// Apostrophes aside, it starts like a formula.
bool NeedsTextMark(std::string_view text) {
    // Looking past the apostrophes makes the mark reversible: "'=1" is itself marked, as "''=1",
    // and so is not mistaken for a marked "=1". A text of apostrophes alone needs no mark.
    const size_t first = text.find_first_not_of('\'');
    return first != std::string_view::npos &&
           std::string_view("=+-@\t\r").find(text[first]) != std::string_view::npos;
}

}  // namespace

void CsvReader::SkipLine() {
    while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
    // The counter moves only when a line feed is really passed, not at the end of the text.
    if (pos_ < text_.size()) {
        ++pos_;
        ++line_;
    }
}

bool CsvReader::Next(CsvRecord& record, ErrorText& error) {
    error.reset();
    while (pos_ < text_.size()) {
        // Comment lines and lines of blanks only.
        size_t p = pos_;
        while (p < text_.size() && IsBlank(text_[p])) ++p;
        // Tested only where a record starts, so a '#' in a later field or on a continued line
        // inside quotes is plain data.
        const bool comment = p < text_.size() && text_[p] == '#' && !hashLines_;
        if (p >= text_.size() || text_[p] == '\n' || comment ||
            (text_[p] == '\r' && p + 1 < text_.size() && text_[p + 1] == '\n')) {
            const size_t start = pos_;
            const int line = line_;
            SkipLine();
            if (comment && comments_ != nullptr) {
                // The view points into the reader's text, so a collected comment is valid only as
                // long as that text is.
                std::string_view text = text_.substr(start, pos_ - start);
                while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
                comments_->push_back({line, text});
            }
            continue;
        }
        if (!ReadRecord(record, error)) return false;
        bool allEmpty = true;
        for (const auto& f : record.Fields) allEmpty = allEmpty && f.empty();
        if (!allEmpty) return true;
    }
    // The end of the text returns false with error empty, which is how a caller tells it from a
    // malformed record.
    return false;
}

bool CsvReader::ReadRecord(CsvRecord& record, ErrorText& error) {
    record.Fields.clear();
    record.Line = line_;
    for (;;) {
        // One field, from pos_ to the comma or line end that closes it.
        size_t p = pos_;
        while (p < text_.size() && IsBlank(text_[p])) ++p;
        std::string field;
        if (p < text_.size() && text_[p] == '"') {
            // An unclosed quote swallows the rest of the text, so the line of the opening quote is
            // kept for the error.
            const int quoteLine = line_;
            ++p;
            for (;;) {
                if (p >= text_.size()) {
                    record.Line = quoteLine;
                    error = "a quoted field is not closed";
                    pos_ = p;
                    return false;
                }
                if (text_[p] == '"') {
                    // A doubled quote stands for one: "a""b" in the file yields a"b, and the field
                    // goes on.
                    if (p + 1 < text_.size() && text_[p + 1] == '"') {
                        field += '"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                if (text_[p] == '\n') ++line_;
                field += text_[p++];
            }
            while (p < text_.size() && IsBlank(text_[p])) ++p;
            // A carriage return is taken as part of the line end only before a line feed or the
            // end of the text; elsewhere it counts as stray text.
            if (p < text_.size() && text_[p] == '\r' && (p + 1 == text_.size() || text_[p + 1] == '\n')) ++p;
            if (p < text_.size() && text_[p] != ',' && text_[p] != '\n') {
                record.Line = line_;
                error = "text after the closing quote of field " + std::to_string(record.Fields.size() + 1);
                pos_ = p;
                SkipLine();  // a caller that goes on starts at the next line
                return false;
            }
        } else {
            // Without an opening quote, a quote further on is an ordinary character, so 5" pipe is
            // read as it stands.
            const size_t start = p;
            while (p < text_.size() && text_[p] != ',' && text_[p] != '\n') ++p;
            std::string_view raw = text_.substr(start, p - start);
            if (!raw.empty() && raw.back() == '\r' && (p >= text_.size() || text_[p] == '\n'))
                raw.remove_suffix(1);
            field = std::string(Trimmed(raw));
        }
        record.Fields.push_back(std::move(field));
        // Set before the closing line feed is counted, so a record on one line has EndLine equal
        // to Line.
        record.EndLine = line_;
        // Only a field that reaches the end of the text finishes here. After "a," the loop runs
        // once more and adds an empty second field.
        if (p >= text_.size()) {
            pos_ = p;
            return true;
        }
        pos_ = p + 1;
        if (text_[p] == '\n') {
            ++line_;
            return true;
        }
    }
}

std::string CsvField(std::string_view text) {
    // Outer blanks force quotes because the reader trims unquoted fields and would lose them.
    const bool quote = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                       (!text.empty() && (IsBlank(text.front()) || IsBlank(text.back())));
    if (!quote) return std::string(text);
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::string SpreadsheetTextCell(std::string_view text) {
    return NeedsTextMark(text) ? "'" + std::string(text) : std::string(text);
}

std::string TextOfSpreadsheetCell(std::string_view cell) {
    // Removes one apostrophe, and only where SpreadsheetTextCell would have added it: "'=1"
    // becomes "=1", while "'abc" keeps its own.
    if (!cell.empty() && cell.front() == '\'' && NeedsTextMark(cell.substr(1))) cell.remove_prefix(1);
    return std::string(cell);
}

std::string CsvLine(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ',';
        line += CsvField(fields[i]);
    }
    return line;
}

}  // namespace velt
