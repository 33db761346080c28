#include "AppSettings.h"

// QSettings' own place for the organisation "Morvane/VELT-AB-RIO" and the application.
AppSettings::AppSettings() : settings_(QLatin1String(kOrganisation), QLatin1String(kApplication)) {}
