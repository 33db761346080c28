#include "SystemStore.h"

namespace velt::apptest {

std::unique_ptr<QSettings> OpenSystemStore() {
    return std::make_unique<QSettings>(
        QStringLiteral("HKEY_CURRENT_USER\\Software\\Morvane\\VELT-AB-RIO\\VeltAbRioCfgAdpt"),
        QSettings::NativeFormat);
}

// Qt reads a REG_DWORD value as int (a REG_SZ one as a text, a REG_QWORD one as a 64-bit number).
std::optional<QMetaType::Type> StoredNumberType() {
    return QMetaType::Int;
}

}  // namespace velt::apptest
