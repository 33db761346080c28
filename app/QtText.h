#pragma once

#include <QString>
#include <string>

// The core's texts are 8-bit; file names and texts from the system are UTF-8 where they are text at
// all. Conversions between the two worlds go through here.
inline QString ToQt(const std::string& text) {
    return QString::fromStdString(text);
}
inline std::string FromQt(const QString& text) {
    return text.toStdString();
}

// A text to show to the user: control characters other than line breaks and tabs, which a module's
// name or a file may carry, are shown in escaped form instead of acting on the display.
QString ShownText(const std::string& text);
