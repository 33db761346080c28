#pragma once

#include <string>

#include "dialogs/TextField.h"
#include "host/Host.h"

namespace velt {

// State of the "Export RSLogix5000 Aliases" dialog. Its values are set afresh each time the export
// runs; only the file name is remembered (ExportFile).
class CExpDlg : public DialogState {
  public:
    static constexpr const char* kCaption = "Export RSLogix5000 Aliases";
    static constexpr size_t kFileNameLimit = 120;
    static constexpr size_t kPrefixLimit = 15;
    static constexpr size_t kBaseTagLimit = 39;
    static constexpr const char* kFilter = "RSLogix5000 Alias File (*.csv)|*.csv||";
    static constexpr const char* kDefaultExt = "csv";

    CExpDlg(const std::string& exportFile, const std::string& connectedModuleName);

    TextField FileName{kFileNameLimit, ""};

    // "Monitored RIO Inputs": always written (its check box is set and disabled).
    TextField MonInpPrefix{kPrefixLimit, "RIO_"};  // P1
    TextField MonInpBaseTag{kBaseTagLimit, ""};    // B1, also the base tag of the monitored outputs

    // "Monitored RIO Outputs": always written, with base tag B1.
    TextField MonOutPrefix{kPrefixLimit, "RIO_MON_"};  // P2
    // "Include BTW Configuration Words": when checked, the configuration words are left out.
    bool MonOutSkipCfgWords = false;

    // "Active RIO Inputs".
    bool ActInpEnabled = true;
    TextField ActInpPrefix{kPrefixLimit, "RIO_ACT_"};  // P3
    TextField ActInpBaseTag{kBaseTagLimit, ""};        // B3

    // "RIO Output Placeholders".
    bool PlaceholdersEnabled = true;
    TextField PlaceholderPrefix{kPrefixLimit, "RIO_"};          // P4
    TextField PlaceholderBaseTag{kBaseTagLimit, "RioTempOut"};  // B4
    bool PlaceholderSkipCfgWords = false;                       // "Include BTW Configuration Words", as above

    // "&Diagnostic Counters".
    bool DiagnosticsEnabled = true;

    // The "..." button: a save chooser starting from the current name; a confirmed path replaces it.
    void Browse(Host& host);
};

}  // namespace velt
