#pragma once

#include <QString>

// Section and key names of the project file.
inline QString sound_section(int slot) {
    return QStringLiteral("SOUND%1").arg(slot, 2, 10, QLatin1Char('0'));
}
inline QString cv_key(int cv) {
    return QStringLiteral("CV%1").arg(cv, 3, 10, QLatin1Char('0'));
}
