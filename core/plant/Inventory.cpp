/*
 * Turns the CSV text of an inventory into a list of modules and stops at the first error, which it
 * reports with its line. LoadInventory reads the file and hands its text to ParseInventory, which
 * runs a parser made for that one call. The parser checks the encoding and the header, then takes
 * one record at a time. Names and endpoints already accepted are remembered along the way, so a
 * duplicate can point back to its earlier line. Commented-out modules found between the records
 * become notes rather than errors.
 */
#include "plant/Inventory.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "files/CaseFolding.h"
#include "files/CsvText.h"
#include "files/Utf8Text.h"
#include "files/WholeFile.h"
#include "module/Ipv4Address.h"
#include "plant/ModuleFileName.h"
#include "platform/Format.h"
#include "platform/PathNames.h"

namespace velt {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Positions in a record, which also index kFieldNames; both must keep the column order of
// kInventoryHeader.
constexpr size_t kNameField = 0;
constexpr size_t kAddressField = 1;
constexpr size_t kFileField = 2;
constexpr size_t kTagsField = 3;
constexpr const char* kFieldNames[] = {"name", "address", "file", "tags"};

// Folds ASCII letters only, whatever the locale, which is enough for the header words. Module
// names go through FoldedCase instead.
std::string Lower(std::string_view text) {
    std::string out;
    for (const char c : text) out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return out;
}

// "w.x.y.z" or "w.x.y.z:PORT".
bool ParseAddress(std::string_view text, uint16_t defaultPort, uint32_t& address, uint16_t& port,
                  std::string& why) {
    // Without a colon this is npos, and substr(0, npos) below hands the whole text to ParseIpv4.
    const size_t colon = text.find(':');
    const auto ip = ParseIpv4(text.substr(0, colon));
    if (!ip) {
        // A fragment only: the caller puts the quoted address before it.
        why = "is not an IPv4 address";
        return false;
    }
    address = *ip;
    port = defaultPort;
    if (colon == std::string_view::npos) return true;
    const std::string_view digits = text.substr(colon + 1);
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The end check refuses trailing characters ("80x"), and ec refuses a number too large for
    // unsigned. A sign is refused too, since from_chars takes none for an unsigned type. Leading
    // zeros pass: "0080" is port 80.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || value == 0 ||
        value > 65535) {
        why = "has no port 1-65535 after its colon";
        return false;
    }
    port = static_cast<uint16_t>(value);
    return true;
}

// Tags are separated by blanks; a spreadsheet cell may break its lines as well.
bool IsTagSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Runs of separators make no empty tags: " a  b " gives "a" and "b". Order and repeats are kept.
std::vector<std::string> SplitTags(std::string_view text) {
    std::vector<std::string> tags;
    size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && IsTagSeparator(text[pos])) ++pos;
        const size_t start = pos;
        while (pos < text.size() && !IsTagSeparator(text[pos])) ++pos;
        if (pos > start) tags.emplace_back(text.substr(start, pos - start));
    }
    return tags;
}

// The line of the first byte that is not UTF-8, counted from 1.
int LineOfFirstBadByte(std::string_view text) {
    int line = 1;
    size_t start = 0;
    for (;;) {
        // Cutting at '\n' is sound because that byte never occurs inside a multi-byte UTF-8
        // sequence, so a bad text has at least one bad line. "a\n\xFF" gives 2.
        const size_t end = text.find('\n', start);
        if (!IsUtf8(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start)))
            return line;
        if (end == std::string_view::npos) return line;
        start = end + 1;
        ++line;
    }
}

// Serves one Parse only: names_ and endpoints_ are not cleared between calls, so a second Parse
// would report the first one's modules as duplicates.
class InventoryParser {
  public:
    InventoryParser(const std::string& name, const std::string& folder, uint16_t defaultPort)
        : name_(name), folder_(folder), defaultPort_(defaultPort) {}

    ErrorText Parse(std::string_view text, Inventory& out, bool allowEmpty) {
        // The result is reset before any check. After an error it holds the modules accepted
        // before the failing line, so callers must go by the returned error.
        out.Name = name_;
        out.Modules.clear();
        out.CommentedOut.clear();
        // Left in, the mark would become part of the first header field and the header would not
        // match. It holds no line end, so line numbers stay right.
        if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
        if (!IsUtf8(text))
            return AtLine(LineOfFirstBadByte(text),
                          "the text is not UTF-8 (save the inventory as \"CSV UTF-8\")");
        CsvReader reader(text);
        std::vector<CsvComment> comments;
        reader.CollectComments(&comments);
        CsvRecord record;
        ErrorText error;
        // Next returns false both at the end of the text and on a bad record; only error tells the
        // two apart.
        if (!reader.Next(record, error)) {
            if (error) return AtLine(record.Line, *error);
            return name_ + ": no header line \"" + kInventoryHeader + "\"";
        }
        if (auto bad = CheckHeader(record)) return bad;
        // Comments above the header are dropped here, so they are never reported as modules.
        comments.clear();
        while (reader.Next(record, error)) {
            NoteComments(comments, out);
            InventoryModule module;
            if (auto bad = Module(record, module)) return bad;
            out.Modules.push_back(std::move(module));
        }
        // Comments after the last record have no record to follow them, so they are noted here,
        // even when the loop ended on an error.
        NoteComments(comments, out);
        if (error) return AtLine(record.Line, *error);
        if (out.Modules.empty() && !allowEmpty) return name_ + ": the inventory lists no modules";
        return std::nullopt;
    }

  private:
    std::string AtLine(int line, const std::string& what) const {
        return Format("%s line %d: ", name_.c_str(), line) + what;
    }

    ErrorText CheckHeader(const CsvRecord& record) const {
        const auto& f = record.Fields;
        bool ok = f.size() >= 3;
        // Three fields pass, as tags may be left out, but a fourth must read "tags" and any
        // further one must be empty.
        for (size_t i = 0; ok && i < f.size(); ++i) {
            if (i < std::size(kFieldNames))
                ok = Lower(f[i]) == kFieldNames[i];
            else
                ok = f[i].empty();  // the empty columns a spreadsheet may add
        }
        if (ok) return std::nullopt;
        return AtLine(record.Line,
                      std::string("the first line must be the header \"") + kInventoryHeader + "\"");
    }

    // A line that reads as a module but starts with '#' is how an engineer takes a module out of the
    // plant; a spreadsheet writes a name that starts with '#' the same way, without quotes ("#3
    // Conveyor"). Either way the module is left out, never without a word: each is named, and the
    // other modules go on.
    void NoteComments(std::vector<CsvComment>& comments, Inventory& out) const {
        for (const CsvComment& comment : comments) {
            CsvReader reader(comment.Text);
            reader.ReadHashLines();
            CsvRecord record;
            ErrorText error;
            if (!reader.Next(record, error)) continue;
            const auto& f = record.Fields;
            if (f.size() <= kFileField) continue;
            bool extra = false;
            for (size_t i = std::size(kFieldNames); i < f.size(); ++i) extra = extra || !f[i].empty();
            uint32_t address = 0;
            uint16_t port = 0;
            std::string why;
            if (extra || !ParseAddress(f[kAddressField], defaultPort_, address, port, why)) continue;
            out.CommentedOut.push_back(
                AtLine(comment.Line, "the module \"" + f[kNameField] + "\" at " + f[kAddressField] +
                                         " is commented out ('#'): not checked or backed up (put the name "
                                         "in double quotes if it starts with '#')"));
        }
        // Emptied so that the call after the next record does not note the same comments twice.
        comments.clear();
    }

    ErrorText Module(const CsvRecord& record, InventoryModule& m) {
        const auto& f = record.Fields;
        m.Line = record.Line;
        for (size_t i = std::size(kFieldNames); i < f.size(); ++i)
            if (!f[i].empty())
                return AtLine(record.Line, std::string("more fields than \"") + kInventoryHeader + "\"");
        // The field count is also the index of the first missing field: two fields name "file".
        if (f.size() <= kFileField)
            return AtLine(record.Line, std::string("the field \"") + kFieldNames[f.size()] + "\" is missing");

        m.Name = f[kNameField];
        if (auto why = UnsafeFileNameReason(m.Name))
            return AtLine(record.Line, "name \"" + m.Name + "\" cannot be a file name: " + *why);
        // The folded name is the key, so "Pump" and "PUMP" collide; the spelling first used is
        // kept for the message.
        std::u32string key = FoldedCase(m.Name);
        if (auto it = names_.find(key); it != names_.end()) {
            std::string what = Format("name \"%s\" is already on line %d", m.Name.c_str(), it->second.Line);
            if (it->second.Name != m.Name)
                what += " (as \"" + it->second.Name + "\"; Windows file names ignore case)";
            return AtLine(record.Line, what);
        }

        std::string why;
        if (!ParseAddress(f[kAddressField], defaultPort_, m.Address, m.Port, why))
            return AtLine(record.Line, "address \"" + f[kAddressField] + "\" " + why);
        const uint64_t endpoint = (uint64_t{m.Address} << 16) | m.Port;
        if (auto it = endpoints_.find(endpoint); it != endpoints_.end())
            return AtLine(record.Line,
                          "address \"" + f[kAddressField] + Format("\" is already on line %d", it->second));

        m.File = f[kFileField];
        // With no file given FilePath stays empty too, rather than becoming a path made from the
        // folder alone.
        if (!m.File.empty()) m.FilePath = PathFromFolder(folder_, m.File);
        if (f.size() > kTagsField) m.Tags = SplitTags(f[kTagsField]);

        // Recorded only once every check has passed. The key is moved from, so it must not be used
        // after this.
        names_[std::move(key)] = {m.Name, m.Line};
        endpoints_[endpoint] = m.Line;
        return std::nullopt;
    }

    struct Seen {
        // cppcheck-suppress unusedStructMember ; read through the map iterator for the duplicate message
        std::string Name;
        int Line = 0;
    };

    // References to the caller's strings, which must outlive the parser.
    const std::string& name_;
    const std::string& folder_;
    uint16_t defaultPort_;
    std::map<std::u32string, Seen> names_;  // by the name's folded case
    std::map<uint64_t, int> endpoints_;
};

}  // namespace

bool InventoryModule::HasTag(std::string_view tag) const {
    // An exact match: case counts.
    return std::find(Tags.begin(), Tags.end(), tag) != Tags.end();
}

std::string InventoryModule::AddressText() const {
    std::string text = FormatIpv4(Address);
    // Compared with the module's own port, not the default given to the parser, so a port taken
    // from a different default is shown.
    if (Port != kDefaultModulePort) text += ":" + std::to_string(Port);
    return text;
}

ErrorText ParseInventory(std::string_view text, const std::string& name, const std::string& folder,
                         uint16_t defaultPort, Inventory& out, bool allowEmpty) {
    return InventoryParser(name, folder, defaultPort).Parse(text, out, allowEmpty);
}

ErrorText LoadInventory(const std::string& path, uint16_t defaultPort, Inventory& out, bool allowEmpty) {
    std::string text;
    // On a read failure out is left untouched, unlike on a parse error.
    if (auto error = ReadWholeFile(path, text)) return "inventory: " + *error;
    return ParseInventory(text, path, FolderPartOf(path), defaultPort, out, allowEmpty);
}

}  // namespace velt
