#pragma once

#include <string>

#include "dialogs/TextField.h"
#include "host/Host.h"

namespace velt {

// Where the scanner export takes the BT modules' configuration words and update times from.
enum class ScanSource {
    CaptureOnline = 0,  // "Capture from Online Monitor": read from the module
    Templates = 1,      // "Use Defaults from Templates"
};

// State of the "Export Scanner Configuration File" dialog.
class CExpMasDlg : public DialogState {
  public:
    static constexpr const char* kCaption = "Export Scanner Configuration File";
    static constexpr size_t kFileNameLimit = 120;
    static constexpr const char* kFilter = "VELT-AB-RIO-SCAN Config File (*.VeltAbRioScan)|*.VeltAbRioScan||";
    static constexpr const char* kDefaultExt = "VeltAbRioScan";

    explicit CExpMasDlg(const std::string& scanExportFile) { FileName.Assign(scanExportFile); }

    TextField FileName{kFileNameLimit, ""};
    // Group "BT Module Configuration Data and Update Times"; set to capture each time the command runs.
    ScanSource Source = ScanSource::CaptureOnline;

    // The "..." button: a save chooser starting from the current name; a confirmed path replaces it.
    void Browse(Host& host) {
        if (auto path = host.ChooseSaveFile({"", kFilter, kDefaultExt, FileName.Text()}))
            FileName.Assign(*path);
    }
};

}  // namespace velt
