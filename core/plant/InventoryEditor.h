#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "module/ZmrAppCmd.h"
#include "plant/Inventory.h"
#include "platform/ErrorText.h"

namespace velt {

// One module's line of an inventory as the user edits it: the fields as written in the file.
struct InventoryRow {
    std::string Name;
    std::string Address;
    std::string File;
    std::string Tags;

    // The fields by column, in the file's order: name, address, file, tags.
    static constexpr size_t kColumns = 4;
    [[nodiscard]] const std::string& Field(size_t column) const;
    [[nodiscard]] std::string& Field(size_t column);

    bool operator==(const InventoryRow&) const = default;
};

// An inventory file being edited: rows are changed, added and removed, and the file written back with
// its comment lines, its header and every row that did not change exactly as they were, in their
// order; a changed row is written in its place, a new one at the end. The inventory's own rules check
// the whole (the same texts as loading it gives).
class InventoryEditor {
  public:
    explicit InventoryEditor(uint16_t defaultPort = kDefaultModulePort) : defaultPort_(defaultPort) {}

    // Reads the file at path; an inventory without modules is fine here. Nothing changes on an error.
    ErrorText Load(const std::string& path);

    [[nodiscard]] const std::string& Path() const { return path_; }
    [[nodiscard]] size_t Size() const { return rows_.size(); }
    [[nodiscard]] const InventoryRow& Row(size_t i) const { return pieces_.at(rows_.at(i)).Row; }
    // A row set back to what the file holds is written as it was again.
    void Set(size_t i, const InventoryRow& row);
    // The user's text for one cell, blanks and line breaks around it dropped; the row's other cells
    // keep their text. Whether the row changed.
    bool SetField(size_t i, size_t column, const std::string& text);
    // Whether the row is written anew (edited or added) rather than as the file has it.
    [[nodiscard]] bool RowChanged(size_t i) const { return pieces_.at(rows_.at(i)).Changed; }
    // Adds a row at the end; its index.
    size_t Add(const InventoryRow& row);
    void Remove(size_t i);
    [[nodiscard]] bool Modified() const { return Text() != loaded_; }

    // The file's text as it would be written now.
    [[nodiscard]] std::string Text() const;
    // The first error of the inventory as it stands (nothing when it would load), and the row it is on
    // when it is on a row.
    [[nodiscard]] ErrorText Check(std::optional<size_t>* row = nullptr) const;

    // Whether another program changed the file since it was loaded or saved here.
    [[nodiscard]] bool ChangedOnDisk() const;
    // Writes the file (atomically: a failure leaves it as it was); refused while Check finds an error.
    ErrorText Save();

    // The approved file as the inventory keeps it: relative to the inventory's folder (with '/') when
    // the file lies in it or below, else the path as chosen.
    [[nodiscard]] std::string FileEntry(const std::string& chosen) const;
    // The row of a configuration's module: its name, its address (none when 0) and its file as an entry.
    [[nodiscard]] InventoryRow ModuleRow(const std::string& name, uint32_t address,
                                         const std::string& configPath) const;

  private:
    struct Piece {
        std::string Text;  // as read, line end included; a changed or new row's is made anew
        bool IsRow = false;
        InventoryRow Row;
        bool Changed = false;
        InventoryRow Read;  // the row as Text has it
    };

    [[nodiscard]] std::string PieceText(const Piece& piece) const;

    uint16_t defaultPort_;
    std::string path_;
    std::string loaded_;         // the file's text when loaded or saved here
    std::string byteOrderMark_;  // kept before the first line, outside the lines the CSV reader sees
    std::string lineEnd_ = "\r\n";
    std::vector<Piece> pieces_;
    std::vector<size_t> rows_;  // the pieces that are rows, in order
};

}  // namespace velt
