#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ErrorText.h"

namespace velt {

// One record of a CSV text: its fields, and the line it starts on (1 for the first line).
struct CsvRecord {
    std::vector<std::string> Fields;
    int Line = 0;
};

// Reads CSV as spreadsheets write it: fields separated by commas, a field in double quotes may hold
// commas, line breaks and doubled quotes; lines end in LF or CR LF. Blanks around a field are dropped.
// Lines that are empty or hold only blanks, and lines whose first character (blanks aside) is '#', are
// skipped, as are records whose fields are all empty (a spreadsheet's empty row).
class CsvReader {
  public:
    explicit CsvReader(std::string_view text) : text_(text) {}

    // The next record into record. False at the end, or on a malformed record with its reason in
    // error (record.Line then names the line).
    bool Next(CsvRecord& record, ErrorText& error);

  private:
    // Reads one record from pos_; false with error set when it is malformed.
    bool ReadRecord(CsvRecord& record, ErrorText& error);
    void SkipLine();

    std::string_view text_;
    size_t pos_ = 0;
    int line_ = 1;
};

// A field as CSV carries it: in double quotes, inner quotes doubled, when it holds a comma, a quote, a
// line break or surrounding blanks; else as it is.
std::string CsvField(std::string_view text);

// The fields as one CSV line, without its line end.
std::string CsvLine(const std::vector<std::string>& fields);

}  // namespace velt
