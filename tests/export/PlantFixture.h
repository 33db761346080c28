#pragma once

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "ModuleSim.h"
#include "model/RackEditing.h"
#include "model/RioModel.h"
#include "platform/LittleEndian.h"
#include "support/TempDir.h"

namespace velt::test {

// An expected export file from tests/data/export.
inline std::string ExpectedExport(const std::string& name) {
    return ReadWholeFile(std::string(VELT_TEST_DATA_DIR) + "/export/" + name);
}

// A small plant for the export tests, with every address chosen by hand:
//   rack 03: monitored full rack; monitored inputs at input block 0 word 0, outputs at word 10;
//   rack 05: active partial rack of quarters 2-3 (groups 4-7); outputs at input block 0 word 20,
//            active inputs at output block 0 word 0;
//   BT 53 (rack 03, group 2, slot 1) "ANA4", BtrLen 4, BtwLen 6: BTW at input 1/0, BTR at input 1/8;
//   BT 62 (rack 03, group 7, slot 0) "GONE" (no template), BtrLen 1, BtwLen 1: BTW at input 2/3,
//         BTR at input 2/6;
//   BT 90 (rack 05, group 5, slot 0, active) "ACT2", BtrLen 2, BtwLen 1: BTW at input 2/0, BTR at
//         output 1/0.
inline void DefineBt(RioModel& model, int i, const char* type, uint8_t btrLen, uint8_t btwLen, MapEntry btw,
                     MapEntry btr) {
    BtModRec& rec = model.BtMod(i);
    rec.Type.fill('\0');
    std::memcpy(rec.Type.data(), type, std::min(std::strlen(type), rec.Type.size() - 1));
    rec.BtrLen = btrLen;
    rec.BtwLen = btwLen;
    rec.Flags = kBtDefined | (model.IsBtGroupActive(i) ? kBtActive : 0u);
    model.Cfg.BtwMapTbl[static_cast<size_t>(i)] = btw;
    model.Cfg.BtrMapTbl[static_cast<size_t>(i)] = btr;
}

inline void BuildPlant(RioModel& model) {
    model.ResetConfig();
    AddRack(model, 3, 0, 3, false);
    AddRack(model, 5, 2, 3, true);
    model.Cfg.MonInpMapTbl[3] = {0, 0};
    model.Cfg.MonOutMapTbl[3] = {0, 10};
    model.Cfg.MonOutMapTbl[5] = {0, 20};
    model.Cfg.ActInpMapTbl[5] = {0, 0};
    DefineBt(model, 53, "ANA4", 4, 6, {1, 0}, {1, 8});
    DefineBt(model, 62, "GONE", 1, 1, {2, 3}, {2, 6});
    DefineBt(model, 90, "ACT2", 2, 1, {2, 0}, {1, 0});
    // Marks the words of every entry, as a file read or an upload leaves them.
    model.BuildRioConfig();
}

// Takes the plant's BTW address of GONE away again, as an unfinished configuration would be.
inline void UnmapGoneBtw(RioModel& model) {
    model.ClxInpUnmark(BtwWords(model.BtMod(62)), 2, 3);
    model.Cfg.BtwMapTbl[62].Block = kUnmapped;
}

// The templates of the plant (GONE has none). ANA4 names an input word beyond the module's BtrLen,
// which must give no row, and a configuration word (BTW word 3; the template's BtwLen is 2).
inline std::string WritePlantTemplates(const TempDir& dir) {
    const std::filesystem::path templates = dir.Path() / "Templates";
    std::filesystem::create_directories(templates);
    WriteWholeFile((templates / "ANA4.BtModTpl").string(),
                   "Desc=\"Analog 4\"\n"
                   "BtrLen=4 BtwLen=2 CfgLen=4 CfgForce\n"
                   "CfgData[2]=0x1234 CfgData[3]=0xabcd CfgData[5]=7\n"
                   "AliasInp[0]=\"Ch0\",\"Channel 0 input\"\n"
                   "AliasInp[2]=\"Ch2\",\"Channel 2\"\n"
                   "AliasInp[5]=\"Ch5\",\"Beyond the module\"\n"
                   "AliasOut[0]=\"Cmd\",\"Command word\"\n"
                   "AliasOut[3]=\"Cfg1\",\"Config word 1\"\n");
    WriteWholeFile((templates / "ACT2.BtModTpl").string(),
                   "BtrLen=2 BtwLen=1\n"
                   "AliasInp[1]=\"Out1\",\"Output one\"\n"
                   "AliasOut[0]=\"Set\",\"Setpoint\"\n");
    return templates.string();
}

// The scanner export's plant: the plant without GONE, plus monitored racks 06 (quarters 1-2) and 0o12
// (full) and BT 169 (rack 0o12, group 4, slot 1) whose Type has 15 characters.
inline constexpr int kLongTypeBt = 169;

inline void BuildScannerPlant(RioModel& model) {
    BuildPlant(model);
    UnmapBtModule(model, 62);
    std::memset(&model.BtMod(62), 0, sizeof(BtModRec));
    AddRack(model, 6, 1, 2, false);
    AddRack(model, 10, 0, 3, false);
    DefineBt(model, kLongTypeBt, "ABCDEFGHIJKLMNO", 3, 0, {kUnmapped, kUnmapped}, {kUnmapped, kUnmapped});
}

inline std::string WriteScannerTemplates(const TempDir& dir) {
    std::string templates = WritePlantTemplates(dir);
    // CfgForce without configuration words writes no CfgForce piece.
    WriteWholeFile(templates + "/ABCDEFGHIJKLMNO.BtModTpl", "BtrLen=3 BtwLen=0 CfgForce\n");
    return templates;
}

// What the module reports for the scanner plant: update times and BTW data words.
inline void HearScannerPlant(sim::ModuleState& state) {
    state.SetHeardBt(53, 2, 6, 4);  // update times: BTW 20 ms, BTR 25 ms
    // cppcheck-suppress constVariable ; PutLe16 writes into the record
    auto& rec = state.BtDiagTbl[kLongTypeBt];
    PutLe16(rec, 10, 700);
    PutLe16(rec, 18, 12345);
    const uint16_t words[] = {0xAAAA, 0xBBBB, 0x1111, 0x2222, 0x3333, 0x4444, 0xCCCC};
    std::copy(std::begin(words), std::end(words), state.BtwData.begin() + std::ptrdiff_t{53} * 64);
}

}  // namespace velt::test
