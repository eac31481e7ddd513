#include "core/path_helpers.h"

QString pfad_ordnerteil(const QString& pfad) {
    const qsizetype pos = pfad.lastIndexOf(QLatin1Char('/'));
    return pos < 0 ? QString() : pfad.left(pos + 1);
}

QString pfad_dateiteil(const QString& pfad) {
    const qsizetype pos = pfad.lastIndexOf(QLatin1Char('/'));
    return pos < 0 ? pfad : pfad.mid(pos + 1);
}
