#include "files/ConfigWriter.h"

#include <cstdarg>
#include <cstdio>
#include <string_view>

#include "platform/AtomicFile.h"

namespace velt {
namespace {

class LineSink {
  public:
    explicit LineSink(std::string& out) : out_(out) {}

    [[gnu::format(printf, 2, 3)]] void Line(const char* fmt, ...) {
        char buf[256];
        va_list args;
        va_start(args, fmt);
        const int n = std::vsnprintf(buf, sizeof buf, fmt, args);
        va_end(args);
        if (n > 0)
            out_.append(buf, static_cast<size_t>(n) < sizeof buf ? static_cast<size_t>(n) : sizeof buf - 1);
        out_ += "\r\n";
    }
    void Blank() { out_ += "\r\n"; }

  private:
    std::string& out_;
};

// A text field as it can be written inside double quotes and read back: cut at its terminator and at
// its maximum length, without the characters that would end the quoted text or the line. Names taken
// from a module image are not limited by any editor, so a double quote or a line break must not be
// able to end the text early or start a line of its own.
template <size_t N>
std::string QuotableText(const std::array<char, N>& field, size_t maxChars) {
    std::string text;
    for (size_t i = 0; i < N && i < maxChars && field[i] != '\0'; ++i) {
        const char c = field[i];
        if (c != '"' && c != '\r' && c != '\n') text += c;
    }
    return text;
}

const char* BaudText(uint32_t baud) {
    switch (baud) {
        case 0:
            return " 57k";
        case 1:
            return "115k";
        case 2:
            return "230k";
        default:
            // Only 0-3 have a name in the file. Another value can only come from a module image; the
            // module detects the rate by itself with "Auto", so that is what the file keeps.
            return "Auto";
    }
}

unsigned Rack(int idx, int perRack) {
    return static_cast<unsigned>(idx / perRack);
}

}  // namespace

std::string WriteConfig(const RioModel& model) {
    const RioCfg& cfg = model.Cfg;
    std::string out;
    out.reserve(160 * 1024);
    LineSink sink(out);

    sink.Line("%s", kConfigHeader);
    sink.Blank();
    sink.Line("VeltName, \"%s\"", QuotableText(cfg.VeltName, 31).c_str());
    sink.Blank();
    sink.Line("Baud, %s", BaudText(cfg.Baud));
    sink.Blank();
    sink.Line("%s", (cfg.CfgFlags & kClrActInpOnClxPrg) ? "ClrActInpOnClxPrg" : ";ClrActInpOnClxPrg");
    sink.Blank();

    for (int i = 0; i < kRackQtrCount; ++i) {
        const uint8_t b = cfg.RackTbl[static_cast<size_t>(i)];
        if (b == 0) continue;
        sink.Line("%s, 0o%02o, %u, %u", (b & kRackActive) ? "ActRack" : "MonRack", Rack(i, 4),
                  static_cast<unsigned>((i % 4) * 2), (b & kRackLastQtr) * 2u + 1u);
    }
    sink.Blank();

    for (int i = 0; i < kBtModCount; ++i) {
        const BtModRec& rec = model.BtMod(i);
        if (!rec.IsDefined()) continue;
        const std::string type = QuotableText(rec.Type, 15);
        sink.Line("BtMod, 0o%02o, %u, %u, Type=\"%s\"%*s, BtrLen=%2u, BtwLen=%2u", Rack(i, 16),
                  static_cast<unsigned>(BtGroup(i)), static_cast<unsigned>(BtSlot(i)), type.c_str(),
                  static_cast<int>(16 - type.size()), "", unsigned{rec.BtrLen}, unsigned{rec.BtwLen});
    }
    sink.Blank();

    auto rackMaps = [&](const std::array<MapEntry, kRackCount>& table, const char* keyword) {
        for (int r = 0; r < kRackCount; ++r) {
            const MapEntry& e = table[static_cast<size_t>(r)];
            if (e.IsMapped())
                sink.Line("%s, 0o%02o, %u, %3u", keyword, static_cast<unsigned>(r), unsigned{e.Block},
                          unsigned{e.Offset});
        }
    };
    rackMaps(cfg.MonInpMapTbl, "MapRackMonInp");
    sink.Blank();
    rackMaps(cfg.MonOutMapTbl, "MapRackMonOut");
    rackMaps(cfg.ActInpMapTbl, "MapRackActInp");
    sink.Blank();
    sink.Blank();

    auto btMapLine = [&](int i, const char* keyword, const MapEntry& e, unsigned words) {
        sink.Line("%s, 0o%02o, %u, %u, %u, %3u ; Len=%3u words", keyword, Rack(i, 16),
                  static_cast<unsigned>(BtGroup(i)), static_cast<unsigned>(BtSlot(i)), unsigned{e.Block},
                  unsigned{e.Offset}, words);
    };
    for (int i = 0; i < kBtModCount; ++i) {
        const MapEntry& e = cfg.BtwMapTbl[static_cast<size_t>(i)];
        if (e.IsMapped()) btMapLine(i, "MapMonBtw", e, BtwWords(model.BtMod(i)));
    }
    sink.Blank();
    for (int i = 0; i < kBtModCount; ++i) {
        const MapEntry& e = cfg.BtrMapTbl[static_cast<size_t>(i)];
        if (e.IsMapped())
            btMapLine(i, model.IsBtGroupActive(i) ? "MapActBtr" : "MapMonBtr", e, BtrWords(model.BtMod(i)));
    }
    sink.Blank();
    return out;
}

ErrorText SaveConfigFile(const std::string& path, const RioModel& model) {
    return WriteFileAtomically(path, WriteConfig(model));
}

}  // namespace velt
