#include "core/path_helpers.h"

#include <QFileInfo>

QString pfad_ordnerteil(const QString& pfad) {
    const qsizetype pos = pfad.lastIndexOf(QLatin1Char('/'));
    return pos < 0 ? QString() : pfad.left(pos + 1);
}

QString pfad_dateiteil(const QString& pfad) {
    const qsizetype pos = pfad.lastIndexOf(QLatin1Char('/'));
    return pos < 0 ? pfad : pfad.mid(pos + 1);
}

QString absolute_path(const QString& pfad) {
    return pfad.isEmpty() ? pfad : QFileInfo(pfad).absoluteFilePath();
}

bool is_absolute_path(const QString& pfad) {
    return pfad.startsWith(QLatin1Char('/')) || pfad.indexOf(QLatin1String(":\\"), 1) >= 1;
}
