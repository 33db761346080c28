#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/Host.h"
#include "model/RioModel.h"

namespace velt {

// The occupancy table a map entry's words are counted in.
enum class ClxSide { Input, Output };

// One column of the manual map dialog: one map entry of the rack or BT module, with the block and the
// start offset chosen for it among the places whose words are free on its side.
struct MapColumn {
    std::string Title;
    bool Enabled = false;
    uint8_t Block = 0;   // 0-14; kUnmapped after OK when the column has no selection
    uint8_t Offset = 0;  // 0-247; kUnmapped after OK when the column has no selection
    uint8_t Words = 0;
    ClxSide Side = ClxSide::Input;
    std::vector<uint8_t> FreeOffsetList;  // every free start offset of Block, ascending
    int SelectedOffset = -1;              // the selected item of the offset list, -1 for none
};

// A column that starts at block 0, offset 0.
MapColumn MakeMapColumn(std::string title, bool enabled, unsigned words, ClxSide side);

// State of the "Manual Map Assignment" dialog. It reads the occupancy of the model, in which the words
// of the item's own entries have been released for the life of the dialog.
class CMapDlg : public DialogState {
  public:
    enum Col { kLeft = 0, kCenter = 1, kRight = 2 };
    static constexpr int kColumnCount = 3;

    // Opens with each enabled column's block selected and its offset list filled, the column's offset
    // selected when it is offered; a disabled column's lists stay empty.
    CMapDlg(const RioModel& model, std::string caption, std::array<MapColumn, kColumnCount> columns);

    [[nodiscard]] const std::string& Caption() const { return caption_; }
    [[nodiscard]] const MapColumn& Column(int col) const { return columns_[static_cast<size_t>(col)]; }

    // "0" to "14": the items of every "Clx Block :" list (item n is block n).
    static const std::vector<std::string>& BlockTexts();
    // The items of a column's "Data Offset :" list: "0-9", "1-10", ...
    [[nodiscard]] std::vector<std::string> OffsetTexts(int col) const;

    // A new item in a column's "Clx Block :" list: offset 0 of that block, the offset list refilled.
    void SelectBlock(int col, int block);
    // A new item in a column's "Data Offset :" list; -1 leaves the list without a selection.
    void SelectOffset(int col, int item);

    // OK is enabled when Left and every enabled column have an offset selected.
    [[nodiscard]] bool OkEnabled() const;

    // The OK button: takes each column's place; two input entries that overlap are refused with
    // "MonXxx/ClxInput Map Overlap" and the dialog stays open (false).
    bool OnOk(Host& host);
    // True once OnOk accepted the places: the columns then hold the result.
    [[nodiscard]] bool Accepted() const { return accepted_; }

  private:
    void FillOffsetList(MapColumn& c);
    [[nodiscard]] static bool HasSelection(const MapColumn& c);

    const RioModel& model_;
    std::string caption_;
    std::array<MapColumn, kColumnCount> columns_;
    bool accepted_ = false;
};

}  // namespace velt
