/*
 * Fills both base tags with the connected module's name through Assign, so a name longer than the
 * 39-character limit is kept whole.
 */
#include "dialogs/CExpDlg.h"

namespace velt {

CExpDlg::CExpDlg(const std::string& exportFile, const std::string& connectedModuleName) {
    FileName.Assign(exportFile);
    MonInpBaseTag.Assign(connectedModuleName);
    ActInpBaseTag.Assign(connectedModuleName);
}

void CExpDlg::Browse(Host& host) {
    if (auto path = host.ChooseSaveFile({"", kFilter, kDefaultExt, FileName.Text()})) FileName.Assign(*path);
}

}  // namespace velt
