#include "AppSettings.h"

namespace {

// HKEY_CURRENT_USER\Software\Morvane\VELT-AB-RIO\VeltAbRioCfgAdpt: the organisation is two nested keys.
// QSettings given the organisation "Morvane/VELT-AB-RIO" would make one key whose name holds the slash,
// so the key is named in full; numbers are then written as DWORD values and texts as strings.
QString RegistryKey() {
    QString organisation = QLatin1String(AppSettings::kOrganisation);
    organisation.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return QStringLiteral("HKEY_CURRENT_USER\\Software\\") + organisation + QLatin1Char('\\') +
           QLatin1String(AppSettings::kApplication);
}

}  // namespace

AppSettings::AppSettings() : settings_(RegistryKey(), QSettings::NativeFormat) {}
