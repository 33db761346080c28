#pragma once

#include <QDir>
#include <QPixmap>
#include <QString>
#include <cstdio>

// Saves a picture as DIR/NAME (PNG by the name) and prints its path; a file that cannot be written is
// told on stderr.
inline bool SavePicture(const QPixmap& picture, const QString& dir, const QString& name) {
    const QString path = QDir(dir).filePath(name);
    if (!picture.save(path)) {
        (void)std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}
