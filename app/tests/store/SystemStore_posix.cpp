/*
 * Opens the settings as an INI file, for which no number type is reported.
 */
#include <QStandardPaths>

#include "SystemStore.h"

namespace velt::apptest {

std::unique_ptr<QSettings> OpenSystemStore() {
    // The generic location includes no organisation or application name, so the path spells them
    // out.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return std::make_unique<QSettings>(config + QStringLiteral("/Morvane/VELT-AB-RIO/VeltAbRioCfgAdpt.conf"),
                                       QSettings::IniFormat);
}

std::optional<QMetaType::Type> StoredNumberType() {
    return std::nullopt;
}

}  // namespace velt::apptest
