/*
 * Turns a BT module template, a text of keywords, into a BtModTpl record. LoadTemplate opens the
 * file; LoadTemplateFrom walks its lines, cuts off comments and calls ParseTplLine until a line is
 * used up; ParseKeyword picks the branch for one keyword. The helpers share a cursor into the line
 * and return an ErrorText that is empty on success. State between keywords lives in the record:
 * ParmCount selects the parameter being filled, and BtwLen and Kind decide how later values are
 * read, so the order of keywords in a file matters.
 */
#include "templates/TemplateReader.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "files/LineReader.h"
#include "files/QuotedText.h"
#include "files/TextScan.h"
#include "platform/Format.h"
#include "platform/MessageFill.h"
#include "platform/PathNames.h"
#include "platform/RegularFile.h"

namespace velt {
namespace {

void ClearParm(TplParm& parm) {
    // Taken before the memset below, which zeroes SelCount too.
    const size_t used = std::min<size_t>(parm.SelCount, kTplMaxSelects);
    // Clears everything in front of Selects, which is the last member; a member added after
    // Selects would not be cleared.
    std::memset(&parm, 0, offsetof(TplParm, Selects));
    std::memset(parm.Selects.data(), 0, used * sizeof(TplSelect));
}

// Clears the whole record. Only the reader writes a record and it fills parameters and select entries
// strictly in order, so everything past the current parameter and past each parameter's SelCount is
// still zero: clearing the parts in use is clearing all of it, at a small fraction of the 2.7 MB.
void ClearRecord(BtModTpl& record) {
    // The extra one is the parameter being filled, whose fields are set before ParmEnd counts it.
    // A ParmCount of 2 clears Parms[0] to Parms[2]; at 256 the minimum keeps the loop inside the
    // table.
    const size_t used = std::min<size_t>(record.ParmCount + 1u, kTplMaxParms);
    for (size_t p = 0; p < used; ++p) ClearParm(record.Parms[p]);
    auto* bytes = reinterpret_cast<unsigned char*>(&record);
    std::memset(bytes, 0, offsetof(BtModTpl, Parms));
    // Together with the line above this clears around Parms without touching the large array. A
    // member placed between Parms and ParmCount would be missed.
    std::memset(bytes + offsetof(BtModTpl, ParmCount), 0, sizeof record - offsetof(BtModTpl, ParmCount));
}

// The three messages of a quoted value, each with one '%s'.
struct QuoteMessages {
    const char* Open;
    const char* Close;
    const char* TooLong;
};

// Reads a quoted text and turns a fault into the keyword's own message. A text of exactly maxChars
// is accepted. Nothing is stored here: the callers copy text into the record, once their other
// checks have passed.
ErrorText ReadQuotedValue(char*& cur, const QuoteMessages& msg, size_t maxChars, std::string_view& text) {
    switch (ReadQuotedText(cur, text)) {
        case QuoteFault::NoOpenQuote:
            return FillText(msg.Open, "");
        case QuoteFault::NoCloseQuote:
            return FillText(msg.Close, std::string(text));
        case QuoteFault::None:
            break;
    }
    if (text.size() > maxChars) return FillText(msg.TooLong, std::string(text));
    return std::nullopt;
}

template <size_t N>
ErrorText ReadQuotedField(char*& cur, const QuoteMessages& msg, std::array<char, N>& field) {
    std::string_view text;
    // N - 1 leaves room for the terminating zero: an 80-character field takes 79 characters.
    if (auto m = ReadQuotedValue(cur, msg, N - 1, text)) return m;
    CopyToField(field, text);
    return std::nullopt;
}

// Reads a number; on failure the keyword's Parse Error message carries the number reader's message.
ErrorText ReadNumber(char*& cur, const char* parseErrorFmt, uint32_t& value) {
    if (auto m = ParseNumber(cur, value)) return FillText(parseErrorFmt, *m);
    return std::nullopt;
}

// A number whose range check treats it as unsigned.
ErrorText ReadUnsigned(char*& cur, const char* parseErrorFmt, const char* invalidFmt, uint32_t max,
                       uint32_t& value) {
    if (auto m = ReadNumber(cur, parseErrorFmt, value)) return m;
    if (value > max) return FillNumber(invalidFmt, value);
    return std::nullopt;
}

// A BTW word number, checked as a signed number from BtwLen to 63 and returned relative to BtwLen.
ErrorText ReadBtwWord(char*& cur, const BtModTpl& t, const char* parseErrorFmt, const char* invalidFmt,
                      uint8_t& index) {
    uint32_t value = 0;
    if (auto m = ReadNumber(cur, parseErrorFmt, value)) return m;
    // With BtwLen 4, word 6 gives index 2 and word 3 is refused. Values from 0x80000000 up turn
    // negative here and fail the lower limit. The index is relative to the BtwLen read so far; a
    // later "BtwLen=" does not adjust it.
    const auto s = static_cast<int32_t>(value);
    if (s < t.BtwLen || s > kTplCfgWords - 1) return FillNumber(invalidFmt, value);
    index = static_cast<uint8_t>(s - t.BtwLen);
    return std::nullopt;
}

// The record holds kTplMaxParms parameters; a file that describes more is refused, never cut.
ErrorText CurrentParm(BtModTpl& t, TplParm*& parm) {
    // ParmCount is also the index of the open parameter, so 255 is the last usable value. After
    // the 256th ParmEnd, a further parameter keyword is refused with a count of 257.
    if (t.ParmCount >= kTplMaxParms)
        return Format("Parameter Count Too Large '%u' (%d Max)", t.ParmCount + 1u, kTplMaxParms);
    parm = &t.Parms[t.ParmCount];
    return std::nullopt;
}

// The comma step of a value list: skip blanks, take one character and step past it.
bool TakeChar(char*& cur, char expected) {
    // Steps past a wrong character as well, so the caller's message shows what follows it; the
    // terminator is never passed.
    SkipBlanks(cur);
    const char c = *cur;
    if (c != '\0') ++cur;
    return c == expected;
}

// "n]": the number between the keyword and the bracket; the cursor then stands behind the bracket.
ErrorText ReadBracketIndex(char*& cur, const char* bracketFmt, const char* parseFmt, uint32_t& index) {
    // Two cursors are needed: number keeps the start for parsing and for the message, while
    // bracket runs ahead to the end.
    SkipBlanks(cur);
    char* number = cur;
    char* bracket = cur;
    SkipToBracket(bracket);
    if (*bracket != ']') return FillText(bracketFmt, number);
    *bracket = '\0';  // what follows the number up to the bracket is not examined
    // Parsing moves number, not cur, so cur still stands at the index when this fails.
    if (auto m = ReadNumber(number, parseFmt, index)) return m;
    cur = bracket + 1;
    return std::nullopt;
}

// Unlike TakeChar, this leaves the cursor on an unexpected character, so the message quotes it.
ErrorText ExpectEquals(char*& cur, const char* fmt) {
    SkipBlanks(cur);
    if (*cur != '=') return FillText(fmt, cur);
    ++cur;
    return std::nullopt;
}

// Handles what follows "CfgData[": an index, "]", "=" and a value. The index is a BTW word number
// and is stored relative to BtwLen: with BtwLen 4, word 6 goes to CfgData[2]. The upper limit is
// 63, whatever CfgLen says.
ErrorText ParseCfgData(char*& cur, BtModTpl& t) {
    uint32_t index = 0;
    if (auto m =
            ReadBracketIndex(cur, "CfgData - ']' Expected '%s'", "CfgData Offset Parse Error '%s'", index))
        return m;
    const auto s = static_cast<int32_t>(index);
    if (s < t.BtwLen || s > kTplCfgWords - 1)
        return Format("CfgData Offset Invalid '%u' Range: BtwLen to 63)", index);
    if (auto m = ExpectEquals(cur, "CfgData - '=' Expected '%s'")) return m;
    uint32_t value = 0;
    if (auto m = ReadNumber(cur, "CfgData Parse Error '%s'", value)) return m;
    // The comparison is signed, so values with the top bit set pass and keep their low 16 bits:
    // 0xFFFFFFFF is stored as 0xFFFF.
    if (static_cast<int32_t>(value) > 0xFFFF) return Format("CfgData Invalid '%x' (0x0000-0xffff)", value);
    t.CfgData[static_cast<size_t>(s - t.BtwLen)] = static_cast<uint16_t>(value & 0xFFFF);
    return std::nullopt;
}

// Serves both alias tables. The index is the data word number itself, not relative to BtwLen as in
// ParseCfgData. A second alias for the same word replaces the first.
ErrorText ParseAlias(char*& cur, std::array<TplAlias, kTplAliasWords>& table) {
    uint32_t index = 0;
    if (auto m = ReadBracketIndex(cur, "Alias - ']' Expected '%s'", "Alias Offset Parse Error '%s'", index))
        return m;
    if (index > kTplAliasWords - 1) return Format("Alias Offset Invalid '%u' (0-63)", index);
    if (auto m = ExpectEquals(cur, "Alias '=' Expected '%s'")) return m;
    TplAlias& alias = table[index];
    std::string_view name;
    if (auto m =
            ReadQuotedValue(cur,
                            {"Alias Name Open Quote Expected '%s'", "Alias Name Close Quote Expected '%s'",
                             "Alias Name Text Too Long (15 chars Max) '%s'"},
                            15, name))
        return m;
    if (!TakeChar(cur, ',')) return Format("Alias Description Expected '%s'", cur);
    std::string_view desc;
    if (auto m = ReadQuotedValue(
            cur,
            {"Alias Description Open Quote Expected '%s'", "Alias Description Close Quote Expected '%s'",
             "Alias Description Text Too Long (79 chars Max) '%s'"},
            79, desc))
        return m;
    // Written only after both texts were accepted, so an entry never gets a name without its
    // description.
    CopyToField(alias.Name, name);
    CopyToField(alias.Description, desc);
    return std::nullopt;
}

// Adds one choice, a quoted text, a comma and a value from 0 to 65535, to the open parameter. The
// entry is written after the last check, so a refused one leaves SelCount and Kind unchanged.
ErrorText ParseSelect(char*& cur, BtModTpl& t) {
    TplParm* parm = nullptr;
    if (auto m = CurrentParm(t, parm)) return m;
    std::string_view text;
    if (auto m = ReadQuotedValue(cur,
                                 {"Select Open Quote Expected '%s'", "Select Close Quote Expected '%s'",
                                  "Select Text Too Long (39 chars Max) '%s'"},
                                 39, text))
        return m;
    if (!TakeChar(cur, ',')) return Format("Select Value Expected '%s'", cur);
    uint32_t value = 0;
    if (auto m = ReadUnsigned(cur, "Select Value Parse Error '%s'", "Select Value Invalid '%u' (0-65535)",
                              0xFFFF, value))
        return m;
    // The record holds kTplMaxSelects entries per parameter; more are refused, never cut.
    if (parm->SelCount >= kTplMaxSelects)
        return Format("Select Count Too Large '%u' (%d Max)", parm->SelCount + 1u, kTplMaxSelects);
    // The last kind keyword wins: a Select after BinUns makes the parameter a Select again.
    parm->Kind = static_cast<uint8_t>(ParmKind::Select);
    TplSelect& entry = parm->Selects[parm->SelCount];
    CopyToField(entry.Text, text);
    entry.Value = static_cast<uint16_t>(value);
    // ClearParm clears as many entries as SelCount says, so an entry written without counting it
    // would survive into the next template.
    ++parm->SelCount;
    return std::nullopt;
}

// MinVal and MaxVal keep the low 16 bits, widened as the parameter's kind says.
ErrorText ParseLimit(char*& cur, BtModTpl& t, const char* parseFmt, int32_t TplParm::*field) {
    // The member pointer lets MinVal and MaxVal share this code.
    TplParm* parm = nullptr;
    if (auto m = CurrentParm(t, parm)) return m;
    uint32_t value = 0;
    if (auto m = ReadNumber(cur, parseFmt, value)) return m;
    // The kind must already be set when the limit is read. 0xFFFF becomes 65535 for the unsigned
    // kinds and -1 for the signed ones.
    switch (static_cast<ParmKind>(parm->Kind)) {
        case ParmKind::BinUns:
        case ParmKind::BcdUns:
            parm->*field = static_cast<int32_t>(value & 0xFFFF);
            break;
        case ParmKind::BinSgn:
        case ParmKind::BcdSgn:
            parm->*field = static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF));
            break;
        // A zeroed parameter has kind Select, so a limit given before the kind keyword is parsed
        // but not stored.
        default:
            break;
    }
    return std::nullopt;
}

// Limits stored earlier are not converted when the kind changes.
ErrorText SetKind(BtModTpl& t, ParmKind kind) {
    TplParm* parm = nullptr;
    if (auto m = CurrentParm(t, parm)) return m;
    parm->Kind = static_cast<uint8_t>(kind);
    return std::nullopt;
}

// Consumes one keyword with its value and leaves the cursor behind it, so a line can hold several.
// A parameter has no opening keyword: its fields go to the entry at ParmCount until ParmEnd closes
// it.
ErrorText ParseKeyword(char*& cur, BtModTpl& t) {
    // Moves the cursor on a match only, so the next test starts from the same place.
    auto keyword = [&cur](const char* word) {
        if (!StartsWithNoCase(cur, word)) return false;
        cur += std::strlen(word);
        return true;
    };
    uint32_t v = 0;
    TplParm* parm = nullptr;

    if (keyword("Desc="))
        return ReadQuotedField(
            cur,
            {"Description Open Quote Expected '%s'", "Description Close Quote Expected '%s'",
             "Description Text Too Long (79 chars Max) '%s'"},
            t.Desc);
    if (keyword("Note="))
        return ReadQuotedField(cur,
                               {"'Note' Open Quote Expected '%s'", "'Note' Close Quote Expected '%s'",
                                "'Note' Text Too Long (79 chars Max) '%s'"},
                               t.Note);
    if (keyword("BtrLen=")) {
        if (auto m = ReadUnsigned(cur, "BtrLen Parse Error '%s'", "BtrLen Invalid '%u' (0-64)", 64, v))
            return m;
        t.BtrLen = static_cast<uint8_t>(v);
        return std::nullopt;
    }
    if (keyword("BtwLen=")) {
        if (auto m = ReadUnsigned(cur, "BtwLen Parse Error '%s'", "BtwLen Invalid '%u' (0-64)", 64, v))
            return m;
        // The two lengths can come in either order, as each is checked against the other one read
        // so far, which is 0 until given. With CfgLen 40, a BtwLen of 30 makes 70 and is refused.
        if (v + t.CfgLen > 64) return Format("(BtwLen + CfgLen) Invalid '%u' (0-64)", v + t.CfgLen);
        t.BtwLen = static_cast<uint8_t>(v);
        return std::nullopt;
    }
    if (keyword("CfgLen=")) {
        if (auto m = ReadUnsigned(cur, "CfgLen Parse Error '%s'", "CfgLen Invalid '%u' (0-64)", 64, v))
            return m;
        if (t.BtwLen + v > 64) return Format("(BtwLen + CfgLen) Invalid '%u' (0-64)", t.BtwLen + v);
        t.CfgLen = static_cast<uint8_t>(v);
        return std::nullopt;
    }
    if (keyword("CfgForce")) {
        t.Flags |= kTplCfgForce;
        return std::nullopt;
    }
    if (keyword("CfgData[")) return ParseCfgData(cur, t);
    if (keyword("ParmDesc=")) {
        if (auto m = CurrentParm(t, parm)) return m;
        return ReadQuotedField(cur,
                               {"ParmDesc Open Quote Expected '%s'", "ParmDesc Close Quote Expected '%s'",
                                "ParmDesc Text Too Long (39 chars Max) '%s'"},
                               parm->ParmDesc);
    }
    if (keyword("Col=")) {
        if (auto m = CurrentParm(t, parm)) return m;
        if (auto m = ReadUnsigned(cur, "Col Parse Error '%s'", "Col Invalid '%u' (0-2)", 2, v)) return m;
        parm->Col = static_cast<uint8_t>(v);
        // MaxCol, like MaxRow below, is the highest value over the parameters read so far, and it
        // counts from the moment the keyword is read, before ParmEnd.
        if (parm->Col > t.MaxCol) t.MaxCol = parm->Col;
        return std::nullopt;
    }
    if (keyword("Row=")) {
        if (auto m = CurrentParm(t, parm)) return m;
        if (auto m = ReadUnsigned(cur, "Row Parse Error '%s'", "Row Invalid '%u' (0-63)", 63, v)) return m;
        parm->Row = static_cast<uint8_t>(v);
        if (parm->Row > t.MaxRow) t.MaxRow = parm->Row;
        return std::nullopt;
    }
    if (keyword("Ofs=")) {
        if (auto m = CurrentParm(t, parm)) return m;
        return ReadBtwWord(cur, t, "Ofs Parse Error '%s'", "Ofs Invalid '%u' Range: BtwLen to 63", parm->Ofs);
    }
    if (keyword("Mask=")) {
        if (auto m = CurrentParm(t, parm)) return m;
        if (auto m = ReadUnsigned(cur, "Mask Parse Error '%s'", "Mask Invalid '0x%04x' (0x0000-0xffff)",
                                  0xFFFF, v))
            return m;
        parm->Mask = static_cast<uint16_t>(v);
        return std::nullopt;
    }
    if (keyword("Shift=")) {
        if (auto m = CurrentParm(t, parm)) return m;
        if (auto m = ReadUnsigned(cur, "Shift Parse Error '%s'", "Shift Invalid '%u' (0-15)", 15, v))
            return m;
        parm->Shift = static_cast<uint8_t>(v);
        return std::nullopt;
    }
    if (keyword("Select=")) return ParseSelect(cur, t);
    if (keyword("MinVal=")) return ParseLimit(cur, t, "MinVal Parse Error '%s'", &TplParm::MinVal);
    if (keyword("MaxVal=")) return ParseLimit(cur, t, "MaxVal Parse Error '%s'", &TplParm::MaxVal);
    if (keyword("SgnOfs=")) {
        if (auto m = CurrentParm(t, parm)) return m;
        // Checked against the kind read so far, so BcdSgn has to come before SgnOfs and SgnShift
        // within the parameter.
        if (parm->Kind != static_cast<uint8_t>(ParmKind::BcdSgn))
            return std::string("SgnOfs can only be specified for 'BcdSgn' Parameter");
        return ReadBtwWord(cur, t, "SgnOfs Parse Error '%s'", "SgnOfs Invalid '%u' Range: BtwLen to 63",
                           parm->SgnOfs);
    }
    if (keyword("SgnShift=")) {
        if (auto m = CurrentParm(t, parm)) return m;
        if (parm->Kind != static_cast<uint8_t>(ParmKind::BcdSgn))
            return std::string("SgnShift can only be specified for 'BcdSgn' Parameter");
        if (auto m = ReadUnsigned(cur, "SgnShift Parse Error '%s'", "SgnShift Invalid '%u' (0-15)", 15, v))
            return m;
        parm->SgnShift = static_cast<uint8_t>(v);
        return std::nullopt;
    }
    if (keyword("BcdUns")) return SetKind(t, ParmKind::BcdUns);
    if (keyword("BcdSgn")) return SetKind(t, ParmKind::BcdSgn);
    if (keyword("BinUns")) return SetKind(t, ParmKind::BinUns);
    if (keyword("BinSgn")) return SetKind(t, ParmKind::BinSgn);
    if (keyword("ParmEnd")) {
        if (auto m = CurrentParm(t, parm)) return m;
        // Makes the next entry current. It is not reset here, because ClearRecord has left it
        // zero. A parameter without ParmEnd stays outside ParmCount.
        ++t.ParmCount;
        return std::nullopt;
    }
    if (keyword("AliasOut[")) return ParseAlias(cur, t.AliasOut);
    if (keyword("AliasInp[")) return ParseAlias(cur, t.AliasInp);
    // No test has moved the cursor, so the message shows the unknown text up to the end of the
    // line.
    return Format("Invalid BT Module Template Main Command '%s' (Desc=, BtrLen=, BtwLen=, CfgLen=, CfgData[)",
                  cur);
}

}  // namespace

// The Type becomes part of a path. A separator would make it name a file in another folder, and a
// zero byte would end the name early when it is passed on as a C string.
bool IsSafeTemplateType(const std::string& type) {
    if (type == "." || type == "..") return false;
    return type.find_first_of("/\\") == std::string::npos && type.find('\0') == std::string::npos;
}

// Type may fill its array without a terminator, so the search is bounded by the array's size.
std::string TypeOfModule(const BtModRec& rec) {
    size_t n = 0;
    while (n < rec.Type.size() && rec.Type[n] != '\0') ++n;
    return std::string(rec.Type.data(), n);
}

std::string TemplateFileName(const std::string& type) {
    return type + kTemplateExtension;
}

// Handles one keyword, not a whole line; the caller repeats it until the line is empty.
ErrorText ParseTplLine(char*& cur, BtModTpl& record) {
    return ParseKeyword(cur, record);
}

ErrorText LoadTemplateFrom(std::istream& in, const std::string& type, BtModTpl& record) {
    // Reads ParmCount and the SelCount values to know what to clear, so the record must have been
    // created zeroed or filled by this reader.
    ClearRecord(record);
    // Fifteen characters and the terminator fill the 16 of Type.
    CopyToField(record.Type, type.substr(0, 15));
    std::streambuf* buf = in.rdbuf();
    // A stream without a buffer gives an empty template and no error.
    if (buf == nullptr) return std::nullopt;
    LineReader lines(*buf, false);
    unsigned lineNo = 0;
    while (lines.Next()) {
        ++lineNo;
        char* cur = lines.Line();
        // Cut before quotes are looked at, so a ';' inside a quoted text ends the line too.
        if (char* comment = std::strchr(cur, ';')) *comment = '\0';
        // Ends because an accepted keyword moves the cursor forward by at least its own length.
        for (;;) {
            SkipBlanks(cur);
            if (*cur == '\0') break;
            if (auto m = ParseTplLine(cur, record)) {
                // No half-read template is left behind. This empties Type as well, whereas
                // LoadTemplate keeps it when the file does not open.
                ClearRecord(record);
                return Format("Error: %s - Line %u\r\n", m->c_str(), lineNo);
            }
        }
    }
    return std::nullopt;
}

ErrorText LoadTemplate(const std::string& templatesDir, const std::string& type, BtModTpl& record) {
    const std::string name = TemplateFileName(type);
    RegularFileReader file;
    // The Type is checked first, so a refused name is never opened; it gets the same message as a
    // file that does not open.
    if (!IsSafeTemplateType(type) || !file.Open(PathInFolder(templatesDir, name))) {
        ClearRecord(record);
        CopyToField(record.Type, type.substr(0, 15));
        return Format("Unable to Open BtModule Template File %s\r\n", name.c_str());
    }
    // The reader serves as the stream's buffer, so file is declared before in and outlives it.
    std::istream in(&file);
    return LoadTemplateFrom(in, type, record);
}

}  // namespace velt
