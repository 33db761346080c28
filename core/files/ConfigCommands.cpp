// The command interpreter of the configuration file reader: one function per command, each running
// its checks in a fixed order and returning the message of the first that fails.
#include <cstring>
#include <string_view>

#include "files/ConfigReader.h"
#include "files/QuotedText.h"
#include "files/TextScan.h"
#include "model/RackEditing.h"
#include "platform/Format.h"
#include "platform/MessageFill.h"

namespace velt {
namespace {

// The three messages of a field: comma missing, number unreadable, value out of range.
// Prefix, when set, stands in front of each of the three (the keyword of a BT map command).
struct FieldMessages {
    // Takes the text that follows the unexpected character, through a %s.
    const char* Expected = "";
    // Takes the message that ParseNumber returned, not the text of the line.
    const char* ParseError = "";
    // Takes the number that was read, so its placeholder is a numeric one such as %u or %02o.
    const char* Invalid = "";
    const char* Prefix = "";
};

using RangeCheck = bool (*)(uint32_t);

// The commands index the rack masks and map tables with this number and test it nowhere else, so
// this check has to come before any such access.
bool IsRack(uint32_t v) {
    return v < static_cast<uint32_t>(kRackCount);
}
bool IsStartGroup(uint32_t v) {
    // Racks are divided into quarters of two groups, and a range starts on the first group of a
    // quarter. Halving the number gives the quarter: group 4 is quarter 2.
    return v <= 6 && v % 2 == 0;
}
bool IsEndGroup(uint32_t v) {
    // The end is the second group of its quarter, so integer halving gives the last quarter
    // included: group 5 is quarter 2.
    return v <= 7 && v % 2 == 1;
}
bool IsGroup(uint32_t v) {
    return v <= 7;
}
bool IsSlot(uint32_t v) {
    return v <= 1;
}
bool IsBlock(uint32_t v) {
    return v < static_cast<uint32_t>(kBlockCount);
}
bool IsRackOffset(uint32_t v) {
    // The highest offset leaves exactly kRackMapWords words up to the end of the block, so a rack
    // map needs no overrun check of its own.
    return v <= static_cast<uint32_t>(kBlockWords - kRackMapWords);
}
bool IsBtOffset(uint32_t v) {
    // Bounds only the first word. The length depends on the module, so ParseBtMap checks the end
    // of the range once it knows the record.
    return v < static_cast<uint32_t>(kBlockWords);
}

// A character other than the comma in front of a field: step past it (not past the terminator); the
// message shows what follows it.
[[gnu::noinline]] ErrorText CommaMissing(char*& cur, const char* expectedFmt, const char* prefix) {
    // For "MonRack 1,0,7" the cursor stands on the 1 when the comma is missed, so the message
    // shows ",0,7". At the end of the line the cursor stays on the terminator, and the message
    // shows an empty text.
    if (*cur != '\0') ++cur;
    return FillText((std::string(prefix) + expectedFmt).c_str(), cur);
}

// The comma in front of a field: skip blanks, take one character and step past it.
inline ErrorText ExpectComma(char*& cur, const char* expectedFmt, const char* prefix = "") {
    if (*cur == ',') {  // the common case, without blanks in front
        ++cur;
        return std::nullopt;
    }
    SkipBlanks(cur);
    if (*cur == ',') {
        ++cur;
        return std::nullopt;
    }
    return CommaMissing(cur, expectedFmt, prefix);
}

[[gnu::noinline]] std::string FieldParseError(const FieldMessages& msg, const std::string& numberMessage) {
    return FillText((std::string(msg.Prefix) + msg.ParseError).c_str(), numberMessage);
}

[[gnu::noinline]] std::string FieldInvalid(const FieldMessages& msg, uint32_t value) {
    return FillNumber((std::string(msg.Prefix) + msg.Invalid).c_str(), value);
}

// Inline, with the messages built out of line: every line of a file runs through here several times.
[[gnu::always_inline]] inline ErrorText ReadField(char*& cur, const FieldMessages& msg, RangeCheck valid,
                                                  uint32_t& value) {
    // The order is comma, number, range, and the first failure ends the line. A value out of range
    // has already been stored in value by then, so callers may use it only when no message comes
    // back.
    if (auto m = ExpectComma(cur, msg.Expected, msg.Prefix)) return m;
    if (auto m = ParseNumber(cur, value)) return FieldParseError(msg, *m);
    if (!valid(value)) return FieldInvalid(msg, value);
    return std::nullopt;
}

ErrorText ParseVeltName(char* cur, RioModel& model) {
    if (auto m = ExpectComma(cur, "VeltName Text Expected '%s'")) return m;
    std::string_view text;
    switch (ReadQuotedText(cur, text)) {
        case QuoteFault::NoOpenQuote:
            return std::string("VeltName Open Quote Expected ''");
        case QuoteFault::NoCloseQuote:
            return Format("VeltName Close Quote Expected '%s'", std::string(text).c_str());
        case QuoteFault::None:
            break;
    }
    // The length is checked before the copy, so a name of 32 characters or more is refused rather
    // than cut, and the name in the model stays as it was.
    if (text.size() > 31)
        return Format("VELT Name Too Long (%u chars Max) '%s'", 31u, std::string(text).c_str());
    CopyToField(model.Cfg.VeltName, text);
    return std::nullopt;
}

ErrorText ParseBaud(char* cur, RioModel& model) {
    if (auto m = ExpectComma(cur, "Baud Expected '%s'")) return m;
    SkipBlanks(cur);
    // The position in this list is the value stored in Cfg.Baud, so the order is part of the
    // model's format: "115k" stores 1 and "Auto" stores 3. The scanner export uses the same
    // indexes for its baud text.
    static constexpr const char* kRates[] = {"57k", "115k", "230k", "Auto"};
    for (uint32_t i = 0; i < 4; ++i) {
        if (StartsWithNoCase(cur, kRates[i])) {
            model.Cfg.Baud = i;
            return std::nullopt;
        }
    }
    return Format("Invalid Baud Rate '%s' (57k, 115k, 230k or Auto)", cur);
}

// Serves both ActRack and MonRack, which differ only in the active flag handed to AddRack.
// "MonRack, 1, 2, 5" becomes rack 1, quarters 1 to 2, monitored. A message from AddRack is
// returned unchanged as the line's error.
ErrorText ParseRack(char* cur, RioModel& model, bool active) {
    uint32_t rack = 0;
    uint32_t start = 0;
    uint32_t end = 0;
    if (auto m = ReadField(cur,
                           {"Rack Number Expected '%s'", "Rack Number Parse Error '%s'",
                            "Rack Number Invalid '%02o' (0-0o76)"},
                           IsRack, rack))
        return m;
    if (auto m = ReadField(cur,
                           {"Start I/O Group Expected '%s'", "Start I/O Group Parse Error '%s'",
                            "Start I/O Group Invalid '%u' (0, 2, 4, 6)"},
                           IsStartGroup, start))
        return m;
    if (auto m = ReadField(cur,
                           {"End I/O Group Expected '%s'", "End I/O Group Parse Error '%s'",
                            "End I/O Group Invalid '%u' (1, 3, 5, 7)"},
                           IsEndGroup, end))
        return m;
    // Start is even and end is odd, so the two are never equal. The shortest range is one quarter,
    // such as 2 to 3, while 4 to 3 is refused here.
    if (end < start) return std::string("Start I/O group must be less than end I/O Group");
    return AddRack(model, static_cast<int>(rack), static_cast<int>(start / 2), static_cast<int>(end / 2),
                   active);
}

// The three rack map commands: which table they fill and which side's words they take.
enum class RackMapKind { MonInp, MonOut, ActInp };

struct RackMapCommand {
    // Stands in front of the messages about the rack's state and overlaps; the field messages
    // below already contain the keyword and leave Prefix empty.
    const char* Keyword = "";
    FieldMessages Rack;
    FieldMessages Block;
    FieldMessages Offset;
};

// Indexed by the value of RackMapKind, so the rows must stay in the order of that enum.
constexpr RackMapCommand kRackMapCommands[] = {
    {"MapRackMonInp",
     {"MapRackMonInp: Rack Expected '%s'", "MapRackMonInp:Rack Parse Error '%s'",
      "MapRackMonInp:Invalid Rack '%02o' (0-0o76)"},
     {"MapRackMonInp: Input Scheduled Block Expected '%s'",
      "MapRackMonInp: Inp Scheduled Block Parse Error '%s'",
      "MapRackMonInp: Invalid Input Scheduled Block '%u' (0-14)"},
     {"MapRackMonInp: Inp Scheduled Block Ofs Expected '%s'",
      "MapRackMonInp: Input Scheduled Block Ofs Parse Error '%s'",
      "MapRackMonInp: Invalid Input Scheduled Block Ofs '%u' (0-238)"}},
    {"MapRackMonOut",
     {"MapRackMonOut: Rack Expected '%s'", "MapRackMonOut:Rack Parse Error '%s'",
      "MapRackMonOut:Invalid Rack '%02o' (0-0o76)"},
     {"MapRackMonOut: Input Scheduled Block Expected '%s'",
      "MapRackMonOut: Input Scheduled Block Parse Error '%s'",
      "MapRackMonOut: Invalid Input Scheduled Block '%u' (0-14)"},
     {"MapRackMonOut: Input Scheduled Block Ofs Expected '%s'",
      "MapRackMonOut: Input Scheduled Block Ofs Parse Error '%s'",
      "MapRackMonOut: Invalid Input Scheduled Block Ofs '%u' (0-238)"}},
    {"MapRackActInp",
     {"MapRackActInp: Rack Expected '%s'", "MapRackActInp:Rack Parse Error '%s'",
      "MapRackActInp:Invalid Rack '%02o' (0-0o76)"},
     {"MapRackActInp: Out Scheduled Block Expected '%s'",
      "MapRackActInp: Out Scheduled Block Parse Error '%s'",
      "MapRackActInp: Invalid Out Scheduled Block '%u' (0-14)"},
     {"MapRackActInp: Out Scheduled Block Ofs Expected '%s'",
      "MapRackActInp: Out Scheduled Block Ofs Parse Error '%s'",
      "MapRackActInp: Invalid Out Scheduled Block Ofs '%u' (0-238)"}},
};

// Reads the three fields, checks the rack's state, then claims the words. Nothing in the model
// changes until every check has passed, so a refused line leaves both the occupancy and the map
// entry as they were.
ErrorText ParseRackMap(char* cur, RioModel& model, RackMapKind kind) {
    const RackMapCommand& cmd = kRackMapCommands[static_cast<int>(kind)];
    uint32_t rack = 0;
    uint32_t block = 0;
    uint32_t offset = 0;
    if (auto m = ReadField(cur, cmd.Rack, IsRack, rack)) return m;
    if (auto m = ReadField(cur, cmd.Block, IsBlock, block)) return m;
    if (auto m = ReadField(cur, cmd.Offset, IsRackOffset, offset)) return m;

    const std::string keyword = cmd.Keyword;
    // One bit for each I/O group: the first mask holds the configured groups, the second the
    // active ones. They must already describe the rack when its map line is read, so the rack's
    // own line has to come first.
    const uint8_t grp = model.RackGrpMask[rack];
    const uint8_t act = model.RackActMask[rack];
    if (grp == 0) return keyword + ": Rack is not configured";
    // Equal masks mean that every configured group is active, leaving none to monitor. With groups
    // 0x0f and active 0x0f the line is refused; with groups 0xff and active 0x0f, groups 4 to 7
    // are monitored and it passes. MonOut needs only a configured rack.
    if (kind == RackMapKind::MonInp && grp == act) return keyword + ": Monitored Rack is not configured";
    if (kind == RackMapKind::ActInp && act == 0) return keyword + ": Active Rack is not configured";

    MapEntry& entry = kind == RackMapKind::MonInp   ? model.Cfg.MonInpMapTbl[rack]
                      : kind == RackMapKind::MonOut ? model.Cfg.MonOutMapTbl[rack]
                                                    : model.Cfg.ActInpMapTbl[rack];
    // A second map line would leave the first range's words marked for an entry that no longer
    // points at them.
    if (entry.IsMapped()) return keyword + ": Rack is already mapped";

    const auto b = static_cast<uint8_t>(block);
    const auto o = static_cast<uint8_t>(offset);
    // Both monitor maps, inputs and outputs alike, occupy words on the input side; only ActInp
    // occupies the output side. The test and the marking must use the same side, or a later
    // overlap would go unnoticed.
    const bool outputSide = kind == RackMapKind::ActInp;
    if (outputSide ? !model.ClxOutIsFree(kRackMapWords, b, o) : !model.ClxInpIsFree(kRackMapWords, b, o))
        return keyword + ": Overlap";
    if (outputSide)
        model.ClxOutMark(kRackMapWords, b, o);
    else
        model.ClxInpMark(kRackMapWords, b, o);
    entry = MapEntry{b, o};
    return std::nullopt;
}

// Reads name=value pairs in any order up to the end of the line, each with a comma in front. A
// line that ends after the slot is accepted and leaves the record's type and lengths untouched.
// Values are stored as they are read, so an error in a later parameter leaves the earlier ones in
// the record.
ErrorText ParseBtParameters(char* cur, BtModRec& rec) {
    SkipBlanks(cur);
    while (*cur != '\0') {
        if (auto m = ExpectComma(cur, "BT Module Parameter Expected '%s'")) return m;
        SkipBlanks(cur);
        uint32_t value = 0;
        if (StartsWithNoCase(cur, "Type=")) {
            // Steps over the five characters of the name just matched; the length parameters below
            // have names of seven. The step must change along with the text.
            cur += 5;
            std::string_view text;
            switch (ReadQuotedText(cur, text)) {
                case QuoteFault::NoOpenQuote:
                    return std::string("BT Module Type Open Quote Expected ''");
                case QuoteFault::NoCloseQuote:
                    return Format("BT Module Type Close Quote Expected '%s'", std::string(text).c_str());
                case QuoteFault::None:
                    break;
            }
            // Checked before the copy, so a type of 16 characters or more is refused rather than
            // cut. The scanner export pads the type to 16 characters and depends on it not being
            // longer.
            if (text.size() >= 16)
                return Format("BT Module Type Text Too Long (15 chars Max) '%s'", std::string(text).c_str());
            CopyToField(rec.Type, text);
        } else if (StartsWithNoCase(cur, "BtrLen=")) {
            cur += 7;
            if (auto m = ParseNumber(cur, value))
                return Format("BT Module BtrLen Parse Error '%s'", m->c_str());
            // The range is checked on the full 32-bit value, since the cast below would turn 300
            // into 44 and let it pass.
            if (value > kMaxBtLen) return Format("BT Module BtrLen Invalid '%u' (0-64)", value);
            rec.BtrLen = static_cast<uint8_t>(value);
        } else if (StartsWithNoCase(cur, "BtwLen=")) {
            cur += 7;
            if (auto m = ParseNumber(cur, value))
                return Format("BT Module BtwLen Parse Error '%s'", m->c_str());
            if (value > kMaxBtLen) return Format("BT Module BtwLen Invalid '%u' (0-64)", value);
            rec.BtwLen = static_cast<uint8_t>(value);
        } else {
            return Format(
                "BT Module Parameter Name Invalid '%s' (Mode=, Type=, BtrLen=, BtwLen=, BtrTme=, BtwTme=, "
                "CfgLen=)",
                cur);
        }
        // Blanks at the end of the line are dropped here, so the loop ends instead of asking for
        // another comma.
        SkipBlanks(cur);
    }
    return std::nullopt;
}

// Defines the module at one rack, group and slot, then hands the rest of the line to
// ParseBtParameters. The group must already be configured, so the rack's line has to come before
// the module's.
ErrorText ParseBtMod(char* cur, RioModel& model) {
    uint32_t rack = 0;
    uint32_t group = 0;
    uint32_t slot = 0;
    if (auto m = ReadField(cur,
                           {"BT Module Rack Number Expected '%s'", "BT Module Rack Number Parse Error '%s'",
                            "BT Module Rack Number Invalid '%02o' (0-0o76)"},
                           IsRack, rack))
        return m;
    if (auto m = ReadField(cur,
                           {"BT Module I/O Group Expected '%s'", "BT Module I/O Group Parse Error '%s'",
                            "BT Module I/O Group Invalid '%u' (0-7)"},
                           IsGroup, group))
        return m;
    if (auto m = ReadField(cur,
                           {"BT Module Slot Expected '%s'", "BT Module Slot Parse Error '%s'",
                            "BT Module Slot Invalid '%u' (0-1)"},
                           IsSlot, slot))
        return m;

    // The group's bit in the rack masks: group 5 gives 0x20. IsGroup limits the shift to 7, so the
    // bit fits in the byte.
    const uint8_t bit = static_cast<uint8_t>(1u << group);
    if ((model.RackGrpMask[rack] & bit) == 0)
        return std::string("BT Module is in Unconfigured Rack I/O Group");
    bool found = false;
    // A partial rack is recorded at its first quarter only, so the search goes back from the
    // group's own quarter to quarter 0. For rack 1, group 5 it tries entries 6, 5 and 4 of the
    // table, never leaving the rack's four entries.
    for (int q = static_cast<int>(group / 2); q >= 0 && !found; --q)
        found = model.Cfg.RackTbl[rack * 4 + static_cast<uint32_t>(q)] != 0;
    if (!found) return std::string("BT Module Rack I/O Group Not Found");

    const int idx = BtModIndex(static_cast<int>(rack), static_cast<int>(group), static_cast<int>(slot));
    BtModRec& rec = model.BtMod(idx);
    // Two lines for one location are refused, so the second cannot overwrite the lengths that a
    // map line may already have used to claim words.
    if (rec.IsDefined()) return std::string("BT Module Already Defined at Location");
    // Set before the parameters are read, so a parameter error returns with the module already
    // defined in the model.
    rec.Flags |= kBtDefined;
    if (model.RackActMask[rack] & bit) rec.Flags |= kBtActive;
    return ParseBtParameters(cur, rec);
}

// The three BT map commands share their checks; they differ in the length they use and in the map
// and occupancy tables they fill.
enum class BtMapKind { MonBtw, MonBtr, ActBtr };

// A field of a BT map line, its messages behind the line's keyword. Inline as ReadField is: five calls a
// line, on every BT map line of a file (as a call of its own it took a tenth of a large file's read).
[[gnu::always_inline]] inline ErrorText ReadMapField(char*& cur, const char* keyword, FieldMessages msg,
                                                     RangeCheck valid, uint32_t& value) {
    // The messages are passed by value, so the keyword goes into this call's copy only.
    msg.Prefix = keyword;
    return ReadField(cur, msg, valid, value);
}

// Finds the module, checks that the keyword suits it, then reads the block and offset and claims
// the words. The module's state is tested before the last two fields are read, so an undefined
// module is reported even when the rest of the line is unreadable.
ErrorText ParseBtMap(char* cur, RioModel& model, BtMapKind kind) {
    const char* keyword = kind == BtMapKind::MonBtw   ? "MapMonBtw"
                          : kind == BtMapKind::MonBtr ? "MapMonBtr"
                                                      : "MapActBtr";
    const char* lenName = kind == BtMapKind::MonBtw ? "BtwLen" : "BtrLen";
    // For messages that do not come from a field; those of the fields get the keyword through
    // ReadMapField.
    auto msg = [keyword](const char* rest) { return std::string(keyword) + rest; };

    uint32_t rack = 0;
    uint32_t group = 0;
    uint32_t slot = 0;
    uint32_t block = 0;
    uint32_t offset = 0;
    if (auto m = ReadMapField(cur, keyword,
                              {": Rack Number Expected '%s'", ": Rack Number Parse Error '%s'",
                               ": Rack Number Invalid '%02o' (0-0o76)"},
                              IsRack, rack))
        return m;
    if (auto m = ReadMapField(
            cur, keyword,
            {": I/O Group Expected '%s'", ": I/O Group Parse Error '%s'", ": I/O Group Invalid '%u' (0-7)"},
            IsGroup, group))
        return m;
    if (auto m = ReadMapField(
            cur, keyword, {": Slot Expected '%s'", ": Slot Parse Error '%s'", ": Slot Invalid '%u' (0-1)"},
            IsSlot, slot))
        return m;
    const int idx = BtModIndex(static_cast<int>(rack), static_cast<int>(group), static_cast<int>(slot));
    const BtModRec& rec = model.BtMod(idx);
    // ParseBtMod sets a flag on every module it defines, so a record without flags has had no
    // BtMod line yet. That line must come before the map lines, which also take their length from
    // the record.
    if (rec.Flags == 0) return msg(": BT Module not defined at Location");
    // The keyword decides the side of the read data; one that does not match the module's group would
    // mark words in the other side's table.
    if (kind == BtMapKind::ActBtr && !model.IsBtGroupActive(idx))
        return msg(": BT Module is not in an Active Rack I/O Group");
    if (kind == BtMapKind::MonBtr && model.IsBtGroupActive(idx))
        return msg(": BT Module is not in a Monitored Rack I/O Group");
    // Write data has one table for all modules. Read data shares one table between monitored and
    // active modules, so a module can have only one read map, whichever keyword set it.
    MapEntry& entry = kind == BtMapKind::MonBtw ? model.Cfg.BtwMapTbl[static_cast<size_t>(idx)]
                                                : model.Cfg.BtrMapTbl[static_cast<size_t>(idx)];
    if (entry.IsMapped()) return msg(": BT Module is already mapped");

    if (auto m = ReadMapField(cur, keyword,
                              {": Scheduled Block Expected '%s'", ": Scheduled Block Parse Error '%s'",
                               ": Scheduled Block Invalid '%u' (0-14)"},
                              IsBlock, block))
        return m;
    if (auto m = ReadMapField(cur, keyword,
                              {": Scheduled Offset Expected '%s'", ": Scheduled Offset Parse Error '%s'",
                               ": Scheduled Offset Invalid '%u' (0-247)"},
                              IsBtOffset, offset))
        return m;
    const unsigned words = kind == BtMapKind::MonBtw ? BtwWords(rec) : BtrWords(rec);
    // The end is one past the last word, so it may equal the block size. In a block of 248 words,
    // offset 240 with 8 words ends at 248 and fits, while 9 words give 249 and are refused.
    const unsigned end = offset + words;
    if (end > static_cast<unsigned>(kBlockWords))
        return msg(Format(": Scheduled Offset + %s Overrun '%u' (1-248)", lenName, end).c_str());

    // The end check has bounded the length by the block size, so it can be narrowed only from here
    // on.
    const auto n = static_cast<uint8_t>(words);
    const auto b = static_cast<uint8_t>(block);
    const auto o = static_cast<uint8_t>(offset);
    const bool outputSide = kind == BtMapKind::ActBtr;
    // Rack maps mark the same occupancy tables, so a BT map is refused over a rack's words as well
    // as over another module's.
    if (outputSide ? !model.ClxOutIsFree(n, b, o) : !model.ClxInpIsFree(n, b, o)) return msg(": Overlap");
    if (outputSide)
        model.ClxOutMark(n, b, o);
    else
        model.ClxInpMark(n, b, o);
    entry = MapEntry{b, o};
    return std::nullopt;
}

}  // namespace

// Runs one line against the model and returns the command's message, or nothing on success. The
// keyword must begin at the first character, as leading blanks are not skipped here.
ErrorText ParseConfigLine(char* line, RioModel& model) {
    char* cur = line;
    // Moves the cursor only on a match, so a failed try leaves it in place for the next keyword.
    // Nothing tests for the end of the word; in a command with fields, extra letters are caught
    // where the comma is expected.
    auto keyword = [&cur](const char* word) {
        if (!StartsWithNoCase(cur, word)) return false;
        cur += std::strlen(word);
        return true;
    };
    // The keywords are tried in their fixed order; only those with the line's first letter can match,
    // so the others are passed over at once.
    switch (*cur | 0x20) {
        case 'v':
            if (keyword("VeltName")) return ParseVeltName(cur, model);
            break;
        case 'b':
            if (keyword("Baud")) return ParseBaud(cur, model);
            if (keyword("BtMod")) return ParseBtMod(cur, model);
            break;
        case 'c':
            // A switch without fields: its presence sets the flag, and no keyword here clears it
            // again.
            if (keyword("ClrActInpOnClxPrg")) {
                model.Cfg.CfgFlags |= kClrActInpOnClxPrg;
                return std::nullopt;
            }
            break;
        case 'a':
            if (keyword("ActRack")) return ParseRack(cur, model, true);
            break;
        case 'm':
            if (keyword("MonRack")) return ParseRack(cur, model, false);
            if (!keyword("Map")) break;
            // "Map" matched: the rest names the map; the line's keyword is still the whole word.
            if (keyword("RackMonInp")) return ParseRackMap(cur, model, RackMapKind::MonInp);
            if (keyword("RackMonOut")) return ParseRackMap(cur, model, RackMapKind::MonOut);
            if (keyword("RackActInp")) return ParseRackMap(cur, model, RackMapKind::ActInp);
            if (keyword("MonBtw")) return ParseBtMap(cur, model, BtMapKind::MonBtw);
            if (keyword("MonBtr")) return ParseBtMap(cur, model, BtMapKind::MonBtr);
            if (keyword("ActBtr")) return ParseBtMap(cur, model, BtMapKind::ActBtr);
            break;
        default:
            break;
    }
    // Shows line rather than cur, because an unknown map command has already moved cur past "Map".
    return Format(
        "Invalid RIO Config Command '%s' (VeltName, ActRack, MonRack, BtMod, MapRackMonInp, MapRackActInp, "
        "MapMonBtw, MapMonBtr, MapActBtr)",
        line);
}

}  // namespace velt
