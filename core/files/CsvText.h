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
    int EndLine = 0;  // the line it ends on (a quoted field may hold line breaks)
};

// A line passed over as a comment: its number and its text, line end aside.
struct CsvComment {
    int Line = 0;
    std::string_view Text;
};

// Reads CSV as spreadsheets write it: fields separated by commas, a field in double quotes may hold
// commas, line breaks and doubled quotes; lines end in LF or CR LF. Blanks around a field are dropped.
// Lines that are empty or hold only blanks, and lines whose first character (blanks aside) is '#', are
// skipped, as are records whose fields are all empty (a spreadsheet's empty row).
class CsvReader {
  public:
    explicit CsvReader(std::string_view text) : text_(text) {}

    // From now on, each comment line passed over is added to comments, so that a reader can tell what
    // a '#' line would have been.
    void CollectComments(std::vector<CsvComment>* comments) { comments_ = comments; }

    // Reads a '#' line as a record like any other.
    void ReadHashLines() { hashLines_ = true; }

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
    std::vector<CsvComment>* comments_ = nullptr;
    bool hashLines_ = false;
};

// A field as CSV carries it: in double quotes, inner quotes doubled, when it holds a comma, a quote, a
// line break or surrounding blanks; else as it is.
std::string CsvField(std::string_view text);

// The fields as one CSV line, without its line end.
std::string CsvLine(const std::vector<std::string>& fields);

// A text for a cell of a CSV file that people open in a spreadsheet, which would take a cell that
// starts with '=', '+', '-', '@', a tab or a carriage return as a formula: such a text gets a leading
// apostrophe, which spreadsheets take as "text follows". A text that starts with an apostrophe before
// one of those (or before another apostrophe) gets one too, so that TextOfSpreadsheetCell gives every
// text back as it was, and a file written before such cells were marked reads as it did.
std::string SpreadsheetTextCell(std::string_view text);
std::string TextOfSpreadsheetCell(std::string_view cell);

}  // namespace velt
