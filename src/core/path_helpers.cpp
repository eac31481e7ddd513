/*
 * Paths are split at the last '/' only, so a backslash path without '/' is all file name:
 * pfad_dateiteil("C:\\a\\b.wav") returns it whole.
 */
#include "core/path_helpers.h"

#include <QFileInfo>

QString pfad_ordnerteil(const QString& path) {
    const qsizetype pos = path.lastIndexOf(QLatin1Char('/'));
    return pos < 0 ? QString() : path.left(pos + 1);
}

QString pfad_dateiteil(const QString& path) {
    const qsizetype pos = path.lastIndexOf(QLatin1Char('/'));
    return pos < 0 ? path : path.mid(pos + 1);
}

QString absolute_path(const QString& path) {
    return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
}

bool is_absolute_path(const QString& path) {
    // The search starts at index 1: "C:\\x" matches at 1, while ":\\" at index 0 does not count.
    return path.startsWith(QLatin1Char('/')) || path.indexOf(QLatin1String(":\\"), 1) >= 1;
}
