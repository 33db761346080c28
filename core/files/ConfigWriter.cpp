/*
 * Turns the model into configuration text in one fixed order: header, name, baud, flag, racks,
 * modules, then the map tables. LineSink appends each piece to a single string, and its calls
 * chain because they return the sink. Unused racks, undefined modules and unmapped entries are
 * left out, while the blank lines between sections are written regardless. SaveConfigFile builds
 * the complete text before it touches the disk.
 */
#include "files/ConfigWriter.h"

#include <string_view>

#include "model/FieldText.h"
#include "model/ImageText.h"
#include "platform/AtomicFile.h"

namespace velt {
namespace {

// Builds the file's lines. The lines are simple, so numbers are appended by hand rather than through
// printf: the writer then keeps up with the largest configuration at a fraction of the cost.
class LineSink {
  public:
    explicit LineSink(std::string& out) : out_(out) {}

    LineSink& Text(std::string_view text) {
        out_ += text;
        return *this;
    }
    // An unsigned number right-aligned in width columns, as "%<width>u".
    LineSink& Uns(unsigned value, size_t width = 1) {
        // Ten characters hold the largest 32-bit value, 4294967295. The digits arrive lowest first
        // and are copied out backwards; the do loop gives 0 its one digit.
        char digits[10];
        size_t n = 0;
        do {
            digits[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        // Width is a minimum and cuts nothing: in two columns 7 becomes " 7", while 123 stays
        // "123". The test also keeps the unsigned subtraction from wrapping.
        if (width > n) out_.append(width - n, ' ');
        while (n > 0) out_ += digits[--n];
        return *this;
    }
    // A rack number as "0o%02o".
    LineSink& Rack(unsigned rack) {
        out_ += "0o";
        // Rack 10 gives "0o12". Two octal digits reach up to rack 63, "0o77".
        out_ += static_cast<char>('0' + (rack >> 3) % 8);
        out_ += static_cast<char>('0' + rack % 8);
        return *this;
    }
    LineSink& Blanks(size_t n) {
        out_.append(n, ' ');
        return *this;
    }
    void End() { out_ += "\r\n"; }
    void Blank() { out_ += "\r\n"; }

  private:
    std::string& out_;
};

const char* BaudText(uint32_t baud) {
    // Only 0-3 have a name in the file. Another value can only come from a module image; the module
    // detects the rate by itself with "Auto", so that is what the file keeps.
    return BaudLabel(baud < 4 ? baud : 3);
}

// The tables are flat, with perRack entries to a rack: entry 9 of a table with 4 per rack belongs
// to rack 2.
unsigned RackOf(int idx, int perRack) {
    return static_cast<unsigned>(idx / perRack);
}

}  // namespace

std::string WriteConfig(const RioModel& model) {
    const RioCfg& cfg = model.Cfg;
    std::string out;
    // Reserved up front so that the many small appends seldom have to move the text.
    out.reserve(size_t{160} * 1024);
    LineSink sink(out);

    sink.Text(kConfigHeader).End();
    sink.Blank();
    sink.Text("VeltName, \"").Text(QuotableText(FieldText(cfg.VeltName), kVeltNameChars)).Text("\"").End();
    sink.Blank();
    sink.Text("Baud, ").Text(BaudText(cfg.Baud)).End();
    sink.Blank();
    sink.Text((cfg.CfgFlags & kClrActInpOnClxPrg) ? "ClrActInpOnClxPrg" : ";ClrActInpOnClxPrg").End();
    sink.Blank();

    for (int i = 0; i < kRackQtrCount; ++i) {
        const uint8_t b = cfg.RackTbl[static_cast<size_t>(i)];
        if (b == 0) continue;
        // Entry 6 is written as rack 0o01 and start 4, from 6 / 4 and (6 % 4) * 2. The last number
        // is twice the kRackLastQtr bits plus one, so it is odd.
        sink.Text((b & kRackActive) ? "ActRack, " : "MonRack, ")
            .Rack(RackOf(i, 4))
            .Text(", ")
            .Uns(static_cast<unsigned>((i % 4) * 2))
            .Text(", ")
            .Uns((b & kRackLastQtr) * 2u + 1u)
            .End();
    }
    sink.Blank();

    // Writes the rack, group and slot that index i stands for, 16 indexes to a rack, and returns
    // the sink so that the caller's chain goes on.
    auto position = [&sink](int i) -> LineSink& {
        return sink.Rack(RackOf(i, 16))
            .Text(", ")
            .Uns(static_cast<unsigned>(BtGroup(i)))
            .Text(", ")
            .Uns(static_cast<unsigned>(BtSlot(i)));
    };
    for (int i = 0; i < kBtModCount; ++i) {
        const BtModRec& rec = model.BtMod(i);
        if (!rec.IsDefined()) continue;
        const std::string type = QuotableText(FieldText(rec.Type), kBtTypeChars);
        sink.Text("BtMod, ");
        // The padding lines up the BtrLen column. The subtraction is unsigned, so type must not be
        // longer than 16 characters.
        position(i).Text(", Type=\"").Text(type).Text("\"").Blanks(16 - type.size());
        sink.Text(", BtrLen=").Uns(rec.BtrLen, 2).Text(", BtwLen=").Uns(rec.BtwLen, 2).End();
    }
    sink.Blank();

    auto rackMaps = [&](const std::array<MapEntry, kRackCount>& table, const char* keyword) {
        for (int r = 0; r < kRackCount; ++r) {
            const MapEntry& e = table[static_cast<size_t>(r)];
            if (!e.IsMapped()) continue;
            sink.Text(keyword).Text(", ").Rack(static_cast<unsigned>(r)).Text(", ").Uns(e.Block).Text(", ");
            sink.Uns(e.Offset, 3).End();
        }
    };
    rackMaps(cfg.MonInpMapTbl, "MapRackMonInp");
    sink.Blank();
    rackMaps(cfg.MonOutMapTbl, "MapRackMonOut");
    rackMaps(cfg.ActInpMapTbl, "MapRackActInp");
    sink.Blank();
    sink.Blank();

    // The word count comes from the module record, not from the map entry, and stands behind the
    // semicolon.
    auto btMapLine = [&](int i, const char* keyword, const MapEntry& e, unsigned words) {
        sink.Text(keyword).Text(", ");
        position(i).Text(", ").Uns(e.Block).Text(", ").Uns(e.Offset, 3).Text(" ; Len=").Uns(words, 3);
        sink.Text(" words").End();
    };
    for (int i = 0; i < kBtModCount; ++i) {
        const MapEntry& e = cfg.BtwMapTbl[static_cast<size_t>(i)];
        if (e.IsMapped()) btMapLine(i, "MapMonBtw", e, BtwWords(model.BtMod(i)));
    }
    sink.Blank();
    // Active and monitored entries share BtrMapTbl; the keyword is chosen here from the group's
    // present state, so changing that state changes the line without touching the table.
    for (int i = 0; i < kBtModCount; ++i) {
        const MapEntry& e = cfg.BtrMapTbl[static_cast<size_t>(i)];
        if (e.IsMapped())
            btMapLine(i, model.IsBtGroupActive(i) ? "MapActBtr" : "MapMonBtr", e, BtrWords(model.BtMod(i)));
    }
    sink.Blank();
    return out;
}

ErrorText SaveConfigFile(const std::string& path, const RioModel& model, std::string* written) {
    std::string text = WriteConfig(model);
    ErrorText error = WriteFileAtomically(path, text);
    // Filled only after the write succeeded, so on failure the caller's text is as before. The
    // move comes last because the write still needs the text.
    if (!error && written != nullptr) *written = std::move(text);
    return error;
}

}  // namespace velt
