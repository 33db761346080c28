/*
 * Edits a private copy of one slot's module record, driven by the selected type. Open comes first:
 * it builds the type list, finds the module's type in it and loads the template into the shared
 * curTpl_. SelectType repeats the load and proposes the template's lengths, the two SelectMap
 * methods adjust them, and OnOk completes the copy that Working() hands out. The model is only
 * read in the constructor.
 */
#include "dialogs/CModCfgDlg.h"

#include <algorithm>
#include <span>

#include "files/QuotedText.h"
#include "platform/Format.h"
#include "platform/LittleEndian.h"
#include "templates/TemplateFolder.h"
#include "templates/TemplateReader.h"

namespace velt {
namespace {

// Folds just the letters A to Z, independent of the locale; other bytes must match exactly.
bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// Reads two bytes, low byte first; a read that gives no value counts as 0.
int32_t UpdateTime(const BtDiagRec& diag, size_t offset) {
    return GetLe16(std::span<const uint8_t>(diag), offset).value_or(0);
}

// A length of 64 selects item 64, while 65 gives -1, which makes OnOk keep the record's own
// length.
int MapPosition(uint8_t len) {
    return len <= kMaxBtLen ? len : -1;
}

}  // namespace

CModCfgDlg::CModCfgDlg(const RioModel& model, int btModIdx, std::string templatesDir, BtModTpl& curTpl)
    : btModIdx_(btModIdx),
      activeGroup_(model.IsBtGroupActive(btModIdx)),
      templatesDir_(std::move(templatesDir)),
      curTpl_(curTpl),
      work_(model.BtMod(btModIdx)),
      diag_(model.BtDiagTbl[static_cast<size_t>(btModIdx)]) {
    types_.emplace_back(kDiscrete);
}

void CModCfgDlg::Open(Host& host) {
    // Entry 0 has to stay "Discrete": IsDiscreteSelected tests for index 0, and FindType returns 0
    // for a type that isn't listed.
    types_.assign(1, kDiscrete);
    if (activeGroup_) {
        types_.emplace_back(kActiveGroupType);
    } else {
        for (auto& type : ListTemplateTypes(templatesDir_)) {
            if (type.size() > kMaxTypeLength) {
                ShowMessage(host, "BT Module Template File Name too long (15 chars max)",
                            "Load BT Module Templates", MsgIcon::Warning);
                continue;
            }
            types_.push_back(std::move(type));
        }
    }

    selectedType_ = 0;
    if (work_.IsDefined()) {
        selectedType_ = FindType(TypeOfModule(work_));
        if (selectedType_ == 0) {
            // Clears the flag in the working copy only; the dialog then opens on "Discrete", and
            // OnOk sets the flag again if a BT type is chosen.
            work_.Flags &= ~kBtDefined;
            ShowMessage(host, "Module Template Not Found", "Set Module Type", MsgIcon::Warning);
        }
    }
    mapEnabled_ = !IsDiscreteSelected();
    if (!IsDiscreteSelected()) LoadSelectedTemplate(host);
    ShowTemplate();
    shown_.HeardBtrLen = diag_[kBtDiagBtr];
    shown_.HeardMinBtwLen = diag_[kBtDiagBtwMin];
    shown_.HeardMaxBtwLen = diag_[kBtDiagBtwMax];
    // Opening shows the record's own lengths, not the template's, so lengths set earlier survive a
    // reopening.
    mapBtrLen_ = MapPosition(work_.BtrLen);
    mapBtwLen_ = MapPosition(work_.BtwLen);
}

std::string CModCfgDlg::Caption() const {
    return Format("I/O Module Properties - R%02o_G%o_S%o", static_cast<unsigned>(BtRack(btModIdx_)),
                  static_cast<unsigned>(BtGroup(btModIdx_)), static_cast<unsigned>(BtSlot(btModIdx_)));
}

const std::vector<std::string>& CModCfgDlg::MapLenTexts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> v;
        for (int n = 0; n <= kMaxBtLen; ++n) v.push_back(std::to_string(n));
        return v;
    }();
    return texts;
}

void CModCfgDlg::SelectType(int index, Host& host) {
    // Choosing the current entry again does nothing, which keeps map lengths the user has already
    // changed.
    if (index < 0 || static_cast<size_t>(index) >= types_.size() || index == selectedType_) return;
    selectedType_ = index;
    if (IsDiscreteSelected()) {
        mapEnabled_ = false;  // the shown numbers stay as they were
        return;
    }
    CopyToField(work_.Type, types_[static_cast<size_t>(index)]);
    LoadSelectedTemplate(host);
    ShowTemplate();
    work_.BtrLen = curTpl_.BtrLen;
    // Configuration words and data share one write, capped at the longest block transfer: 10 + 60
    // gives 70 and is stored as 64, while the shown template sum stays 70.
    work_.BtwLen = static_cast<uint8_t>(std::min(curTpl_.CfgLen + curTpl_.BtwLen, kMaxBtLen));
    mapBtrLen_ = work_.BtrLen;
    mapBtwLen_ = work_.BtwLen;
    mapEnabled_ = true;
}

void CModCfgDlg::SelectMapBtrLen(int len) {
    // Changes only the list position; the working record gets the length in OnOk.
    if (mapEnabled_ && len >= 0 && len <= kMaxBtLen) mapBtrLen_ = len;
}

void CModCfgDlg::SelectMapBtwLen(int len) {
    if (mapEnabled_ && len >= 0 && len <= kMaxBtLen) mapBtwLen_ = len;
}

void CModCfgDlg::OnOk() {
    if (IsDiscreteSelected()) {
        // A discrete slot is stored as a default record, so the old type, lengths and flags all
        // go.
        work_ = BtModRec{};
        return;
    }
    work_.Flags |= kBtDefined;
    CopyToField(work_.Type, types_[static_cast<size_t>(selectedType_)]);
    // A position of -1 means the stored length isn't in the list; it is left alone rather than
    // cast to 255.
    if (mapBtrLen_ >= 0) work_.BtrLen = static_cast<uint8_t>(mapBtrLen_);
    if (mapBtwLen_ >= 0) work_.BtwLen = static_cast<uint8_t>(mapBtwLen_);
}

// The template of the selected entry. The entry's own text names the file, so a Type that differs from
// the file name only in upper and lower case still finds its file on a case-sensitive file system.
void CModCfgDlg::LoadSelectedTemplate(Host& host) {
    const std::string& type = types_[static_cast<size_t>(selectedType_)];
    if (auto message = LoadTemplate(templatesDir_, type, curTpl_))
        ShowMessage(host, *message, "Load BT Module Template", MsgIcon::Warning);
}

void CModCfgDlg::ShowTemplate() {
    shown_.TplBtrLen = curTpl_.BtrLen;
    shown_.TplBtwLen = curTpl_.BtwLen;
    shown_.TplCfgBtwLen = curTpl_.CfgLen + curTpl_.BtwLen;
    // The times come from the diagnostics copied at construction, so they don't move while the
    // dialog is open.
    shown_.BtrUpdTime = curTpl_.BtrLen > 0 ? UpdateTime(diag_, kBtDiagBtrTime) : 0;
    shown_.BtwUpdTime = curTpl_.BtwLen > 0 ? UpdateTime(diag_, kBtDiagBtwTime) : 0;
}

// The BT entry equal to the Type, upper and lower case alike; 0 ("Discrete") when there is none.
int CModCfgDlg::FindType(const std::string& type) const {
    // Starts after "Discrete", so a module whose Type has that text counts as not found.
    for (size_t i = 1; i < types_.size(); ++i)
        if (SameTextIgnoringCase(types_[i], type)) return static_cast<int>(i);
    return 0;
}

}  // namespace velt
