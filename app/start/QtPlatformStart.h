#pragma once

#include <QByteArray>
#include <QString>

#include "desktop/PlatformChoice.h"
#include "platform/HostSystem.h"

namespace velt {

// Every desktop program calls this before its QApplication, which reads QT_QPA_PLATFORM (and takes a
// -platform argument over it).
inline void ChooseQtPlatform() {
    if (const auto platform =
            PlatformToChoose(RunningUnderWine(), qEnvironmentVariable("QT_QPA_PLATFORM").toStdString()))
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(*platform));
}

}  // namespace velt
