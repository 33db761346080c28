#include "plant/InventoryEditor.h"

#include <filesystem>
#include <stdexcept>
#include <utility>

#include "files/CsvText.h"
#include "files/WholeFile.h"
#include "module/Ipv4Address.h"
#include "platform/AtomicFile.h"
#include "platform/PathNames.h"

namespace velt {
namespace {

// The text's lines, each with its line end.
std::vector<std::string> LinesOf(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        const size_t next = end == std::string_view::npos ? text.size() : end + 1;
        lines.emplace_back(text.substr(start, next - start));
        start = next;
    }
    return lines;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Blanks and line breaks around a text the user typed.
std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

InventoryRow RowOf(const CsvRecord& record) {
    auto field = [&record](size_t i) { return i < record.Fields.size() ? record.Fields[i] : std::string(); };
    return {field(0), field(1), field(2), field(3)};
}

}  // namespace

const std::string& InventoryRow::Field(size_t column) const {
    switch (column) {
        case 0:
            return Name;
        case 1:
            return Address;
        case 2:
            return File;
        case 3:
            return Tags;
        default:
            throw std::out_of_range("inventory column " + std::to_string(column));
    }
}

std::string& InventoryRow::Field(size_t column) {
    return const_cast<std::string&>(std::as_const(*this).Field(column));
}

ErrorText InventoryEditor::Load(const std::string& path) {
    std::string text;
    if (auto error = ReadWholeFile(path, text)) return "inventory: " + *error;
    Inventory check;
    if (auto error = ParseInventory(text, path, FolderPartOf(path), defaultPort_, check, true)) return error;

    // The parser reads past a byte-order mark; so must the rows here, or a comment line after it would
    // read as the header and the header as a module.
    std::string mark;
    if (text.starts_with(kByteOrderMark)) mark = text.substr(0, kByteOrderMark.size());
    const std::string_view body = std::string_view(text).substr(mark.size());
    const std::vector<std::string> lines = LinesOf(body);
    std::vector<Piece> pieces;
    std::vector<size_t> rows;
    // A line that is not a row: a comment, a blank line.
    auto linePiece = [](const std::string& line) { return Piece{line, false, {}, false, {}}; };
    CsvReader reader(body);
    CsvRecord record;
    ErrorText error;
    size_t next = 0;  // the first line not yet in a piece, from 0
    bool header = true;
    while (reader.Next(record, error)) {
        const auto first = static_cast<size_t>(record.Line - 1);
        const auto last = static_cast<size_t>(record.EndLine - 1);
        for (; next < first && next < lines.size(); ++next) pieces.push_back(linePiece(lines[next]));
        Piece piece;
        for (; next <= last && next < lines.size(); ++next) piece.Text += lines[next];
        if (!header) {
            piece.IsRow = true;
            piece.Row = RowOf(record);
            piece.Read = piece.Row;
            rows.push_back(pieces.size());
        }
        header = false;
        pieces.push_back(std::move(piece));
    }
    for (; next < lines.size(); ++next) pieces.push_back(linePiece(lines[next]));

    path_ = path;
    loaded_ = std::move(text);
    byteOrderMark_ = std::move(mark);
    lineEnd_ = !lines.empty() && lines[0].ends_with("\r\n") ? "\r\n" : (lines.empty() ? "\r\n" : "\n");
    pieces_ = std::move(pieces);
    rows_ = std::move(rows);
    return std::nullopt;
}

void InventoryEditor::Set(size_t i, const InventoryRow& row) {
    Piece& piece = pieces_.at(rows_.at(i));
    if (piece.Row == row) return;
    piece.Row = row;
    // A row that the file does not hold yet has no text of its own to go back to.
    piece.Changed = piece.Text.empty() || row != piece.Read;
}

bool InventoryEditor::SetField(size_t i, size_t column, const std::string& text) {
    InventoryRow row = Row(i);
    row.Field(column) = std::string(Trimmed(text));
    if (row == Row(i)) return false;
    Set(i, row);
    return true;
}

size_t InventoryEditor::Add(const InventoryRow& row) {
    rows_.push_back(pieces_.size());
    pieces_.push_back({"", true, row, true, {}});
    return rows_.size() - 1;
}

void InventoryEditor::Remove(size_t i) {
    const size_t piece = rows_.at(i);
    pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(piece));
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(i));
    for (size_t& r : rows_)
        if (r > piece) --r;
}

std::string InventoryEditor::PieceText(const Piece& piece) const {
    if (!piece.Changed) return piece.Text;
    const InventoryRow& r = piece.Row;
    // A name that starts with '#' is quoted, or the line would read as a comment.
    std::string line = CsvLine({r.Name, r.Address, r.File, r.Tags});
    // Quoted once: a name that needs quotes anyway (a comma, a quote) has them already.
    if (!r.Name.empty() && r.Name.front() == '#' && line.front() != '"')
        line = "\"" + r.Name + "\"" + line.substr(r.Name.size());
    return line + lineEnd_;
}

std::string InventoryEditor::Text() const {
    std::string text = byteOrderMark_;
    for (const Piece& piece : pieces_) {
        // A last line without its end gets one before a row added after it.
        if (text.size() > byteOrderMark_.size() && text.back() != '\n') text += lineEnd_;
        text += PieceText(piece);
    }
    return text;
}

ErrorText InventoryEditor::Check(std::optional<size_t>* row) const {
    if (row) row->reset();
    Inventory inventory;
    const std::string name = FileNamePartOf(path_);
    ErrorText error = ParseInventory(Text(), name, FolderPartOf(path_), defaultPort_, inventory, true);
    if (!error || !row) return error;
    // "NAME line N: ...": the row whose lines hold N.
    const std::string prefix = name + " line ";
    if (error->rfind(prefix, 0) != 0) return error;
    int line = 0;
    for (size_t i = prefix.size(); i < error->size() && (*error)[i] >= '0' && (*error)[i] <= '9'; ++i)
        line = line * 10 + ((*error)[i] - '0');
    int at = 1;
    for (size_t p = 0; p < pieces_.size(); ++p) {
        const std::string text = PieceText(pieces_[p]);
        int lines = 0;
        for (const char c : text) lines += c == '\n' ? 1 : 0;
        if (line >= at && line < at + std::max(lines, 1)) {
            for (size_t r = 0; r < rows_.size(); ++r)
                if (rows_[r] == p) *row = r;
            break;
        }
        at += lines;
    }
    return error;
}

bool InventoryEditor::ChangedOnDisk() const {
    std::string now;
    if (ReadWholeFile(path_, now)) return true;  // gone or unreadable: not what was loaded
    return now != loaded_;
}

ErrorText InventoryEditor::Save() {
    if (auto error = Check()) return error;
    const std::string text = Text();
    if (auto error = WriteFileAtomically(path_, text)) return path_ + ": " + *error;
    loaded_ = text;
    for (Piece& piece : pieces_) {
        piece.Text = PieceText(piece);
        piece.Changed = false;
        piece.Read = piece.Row;
    }
    return std::nullopt;
}

std::string InventoryEditor::FileEntry(const std::string& chosen) const {
    std::error_code ec;
    const std::string folderPart = FolderPartOf(path_);
    const auto folder = std::filesystem::weakly_canonical(
        std::filesystem::absolute(FsPath(folderPart.empty() ? "." : folderPart), ec), ec);
    if (ec) return chosen;
    const auto file = std::filesystem::weakly_canonical(std::filesystem::absolute(FsPath(chosen), ec), ec);
    if (ec) return chosen;
    const std::filesystem::path relative = file.lexically_relative(folder);
    if (relative.empty() || *relative.begin() == "..") return chosen;
    // With '/': the inventory reads the same on both systems.
    const std::u8string generic = relative.generic_u8string();
    return std::string(generic.begin(), generic.end());
}

InventoryRow InventoryEditor::ModuleRow(const std::string& name, uint32_t address,
                                        const std::string& configPath) const {
    return {name, address == 0 ? std::string() : FormatIpv4(address), FileEntry(configPath), ""};
}

}  // namespace velt
