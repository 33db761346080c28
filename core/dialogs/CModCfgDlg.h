#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/Host.h"
#include "model/RioModel.h"
#include "templates/BtModTpl.h"

namespace velt {

// State of the "I/O Module Properties" dialog of one module slot: what the slot holds (discrete I/O,
// or a BT module of a template's type with its read and write lengths), on a working copy of the
// slot's record, with the template's lengths and what the module heard of the slot.
class CModCfgDlg : public DialogState {
  public:
    static constexpr const char* kDiscrete = "Discrete";
    static constexpr const char* kActiveGroupType = "BT-Module";  // the one type of an active group
    static constexpr size_t kMaxTypeLength = 15;

    // The numbers the dialog shows; none of them can be edited.
    struct Numbers {
        uint8_t TplBtrLen = 0;    // "Template Info": BtrLen of the template
        uint8_t TplBtwLen = 0;    // BtwLen of the template
        int TplCfgBtwLen = 0;     // CfgLen + BtwLen of the template
        uint8_t HeardBtrLen = 0;  // "RIO Network Info", from the module's BT diagnostics
        uint8_t HeardMinBtwLen = 0;
        uint8_t HeardMaxBtwLen = 0;
        int32_t BtrUpdTime = 0;  // ms; 0 when the template has no BTR data
        int32_t BtwUpdTime = 0;  // ms; 0 when the template has no BTW data
    };

    // The slot m of the model, with its stored record copied; every template load fills curTpl, the
    // one template record of the program, from templatesDir.
    CModCfgDlg(const RioModel& model, int btModIdx, std::string templatesDir, BtModTpl& curTpl);

    // The opening steps, run once before the dialog is shown: the type list (a template name too long
    // for a Type is skipped with its message), the module's type looked up in it, its template loaded.
    void Open(Host& host);

    // "I/O Module Properties - R06_G2_S0".
    [[nodiscard]] std::string Caption() const;

    // "Discrete" first, then the BT types.
    [[nodiscard]] const std::vector<std::string>& TypeList() const { return types_; }
    [[nodiscard]] int SelectedType() const { return selectedType_; }
    [[nodiscard]] bool IsDiscreteSelected() const { return selectedType_ == 0; }
    // Choosing an entry of the type list: a BT type loads its template and proposes its lengths.
    void SelectType(int index, Host& host);

    [[nodiscard]] const Numbers& Shown() const { return shown_; }

    // The two lists of the group "Map", "0" to "64"; greyed while "Discrete" is selected.
    static const std::vector<std::string>& MapLenTexts();
    [[nodiscard]] bool MapEnabled() const { return mapEnabled_; }
    // The selected positions; -1 when the working length is outside the list.
    [[nodiscard]] int MapBtrLen() const { return mapBtrLen_; }
    [[nodiscard]] int MapBtwLen() const { return mapBtwLen_; }
    // Selections from the lists; ignored while they are greyed or outside 0-64.
    void SelectMapBtrLen(int len);
    void SelectMapBtwLen(int len);

    // The OK button, which always closes the dialog: completes the working copy from the controls. The
    // command calls it once the dialog closed with OK.
    void OnOk();

    [[nodiscard]] const BtModRec& Working() const { return work_; }

  private:
    void LoadSelectedTemplate(Host& host);
    void ShowTemplate();
    [[nodiscard]] int FindType(const std::string& type) const;

    int btModIdx_;
    bool activeGroup_;
    std::string templatesDir_;
    BtModTpl& curTpl_;
    BtModRec work_;
    BtDiagRec diag_;
    std::vector<std::string> types_;
    int selectedType_ = 0;
    bool mapEnabled_ = true;
    int mapBtrLen_ = -1;
    int mapBtwLen_ = -1;
    Numbers shown_;
};

}  // namespace velt
