/*
 * Turns the choice of a block and a start offset per column into map places, offering only offsets
 * whose words the model reports free. The constructor and SelectBlock rebuild a column's list
 * through FillOffsetList, SelectOffset picks from it, and OnOk writes the result back into the
 * columns. The model is held by reference and only read, so it must outlive the dialog.
 */
#include "dialogs/CMapDlg.h"

#include "platform/Format.h"

namespace velt {

MapColumn MakeMapColumn(std::string title, bool enabled, unsigned words, ClxSide side) {
    MapColumn c;
    c.Title = std::move(title);
    c.Enabled = enabled;
    c.Words = static_cast<uint8_t>(words);
    c.Side = side;
    return c;
}

CMapDlg::CMapDlg(const RioModel& model, std::string caption, std::array<MapColumn, kColumnCount> columns)
    : model_(model), caption_(std::move(caption)), columns_(std::move(columns)) {
    // Lists and selections that came in with the columns are dropped, so a disabled column can't
    // carry an old selection.
    for (MapColumn& c : columns_) {
        c.FreeOffsetList.clear();
        c.SelectedOffset = -1;
        if (c.Enabled) FillOffsetList(c);
    }
}

const std::vector<std::string>& CMapDlg::BlockTexts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> v;
        v.reserve(kBlockCount);
        for (int b = 0; b < kBlockCount; ++b) v.push_back(std::to_string(b));
        return v;
    }();
    return texts;
}

std::vector<std::string> CMapDlg::OffsetTexts(int col) const {
    const MapColumn& c = Column(col);
    std::vector<std::string> texts;
    texts.reserve(c.FreeOffsetList.size());
    for (const uint8_t o : c.FreeOffsetList) {
        const unsigned first = o;
        // The last word is inclusive: offset 5 with 8 words reads "5-12".
        texts.push_back(Format("%u-%u", first, first + c.Words - 1u));
    }
    return texts;
}

void CMapDlg::SelectBlock(int col, int block) {
    MapColumn& c = columns_[static_cast<size_t>(col)];
    if (!c.Enabled || block < 0 || block >= kBlockCount) return;
    c.Block = static_cast<uint8_t>(block);
    // Must precede the refill, which preselects c.Offset; if offset 0 is taken in the new block,
    // nothing is selected and OK stays disabled for this column.
    c.Offset = 0;
    FillOffsetList(c);
}

void CMapDlg::SelectOffset(int col, int item) {
    MapColumn& c = columns_[static_cast<size_t>(col)];
    if (!c.Enabled || item < -1 || item >= static_cast<int>(c.FreeOffsetList.size())) return;
    c.SelectedOffset = item;
}

bool CMapDlg::HasSelection(const MapColumn& c) {
    return c.Enabled && c.SelectedOffset >= 0;
}

bool CMapDlg::OkEnabled() const {
    const MapColumn& center = columns_[kCenter];
    const MapColumn& right = columns_[kRight];
    return HasSelection(columns_[kLeft]) && (!center.Enabled || HasSelection(center)) &&
           (!right.Enabled || HasSelection(right));
}

bool CMapDlg::OnOk(Host& host) {
    if (!OkEnabled()) return false;
    // Places are gathered aside first, so a refused overlap leaves the columns as the user set
    // them.
    std::array<MapEntry, kColumnCount> places{};
    for (size_t k = 0; k < columns_.size(); ++k) {
        const MapColumn& c = columns_[k];
        places[k] = HasSelection(c)
                        ? MapEntry{c.Block, c.FreeOffsetList[static_cast<size_t>(c.SelectedOffset)]}
                        : MapEntry{kUnmapped, kUnmapped};
    }
    // Left and Center both count on the input side.
    const MapEntry& left = places[kLeft];
    const MapEntry& center = places[kCenter];
    // The free lists come from the model alone, which doesn't know the other column's pending
    // choice, so the two must be compared here.
    if (center.IsMapped() && left.Block == center.Block) {
        const bool leftFirst = left.Offset <= center.Offset;
        const unsigned lowEnd = leftFirst ? left.Offset + columns_[kLeft].Words + 0u
                                          : center.Offset + columns_[kCenter].Words + 0u;
        const unsigned highStart = leftFirst ? center.Offset : left.Offset;
        // Touching runs are allowed: with 10 words at offset 0, lowEnd is 10, so a second start at
        // 8 is refused and one at 10 accepted.
        if (lowEnd > highStart) {
            host.Ask("MonXxx/ClxInput Map Overlap", "Manual Map Error", MsgButtons::Ok, MsgIcon::Warning);
            return false;
        }
    }
    for (size_t k = 0; k < columns_.size(); ++k) {
        columns_[k].Block = places[k].Block;
        columns_[k].Offset = places[k].Offset;
    }
    accepted_ = true;
    return true;
}

// Offers every start offset whose run of Words words is free in the block, and selects the column's
// offset when it is among them.
void CMapDlg::FillOffsetList(MapColumn& c) {
    c.FreeOffsetList.clear();
    c.SelectedOffset = -1;
    // The bound keeps the whole run inside the block: for 8 words the last offset tried is
    // kBlockWords - 8.
    for (unsigned o = 0; o + c.Words <= static_cast<unsigned>(kBlockWords); ++o) {
        const auto offset = static_cast<uint8_t>(o);
        const bool free = c.Side == ClxSide::Output ? model_.ClxOutIsFree(c.Words, c.Block, offset)
                                                    : model_.ClxInpIsFree(c.Words, c.Block, offset);
        if (!free) continue;
        // Taken before the push, the list's size is the index this offset is about to get.
        if (offset == c.Offset) c.SelectedOffset = static_cast<int>(c.FreeOffsetList.size());
        c.FreeOffsetList.push_back(offset);
    }
}

}  // namespace velt
