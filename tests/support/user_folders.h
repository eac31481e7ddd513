#pragma once

#include <QFile>
#include <QTemporaryDir>

// Points the per-user folders (settings, step log) into `dir`: a window or program without a
// soundmodul.ini beside it keeps its settings there, apart from every other test.
inline void use_own_user_folders(const QTemporaryDir& dir) {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("xdg-config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("xdg-data"))));
}
