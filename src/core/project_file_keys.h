#pragma once

#include <QString>

// Section and key names of the project file, for its reader and its writer.
namespace project_keys {

inline const QString version_section = QStringLiteral("SOUNDMODUL");
inline const QString version = QStringLiteral("VERSION");
// Per slot, in the slot's section:
inline const QString beschreibung = QStringLiteral("BESCHREIBUNG");
inline const QString filename = QStringLiteral("FILENAME");
inline const QString ausgang = QStringLiteral("AUSGANG");
inline const QString mode = QStringLiteral("MODE");
inline const QString cv_section = QStringLiteral("CV");

} // namespace project_keys

inline QString sound_section(int slot) {
    return QStringLiteral("SOUND%1").arg(slot, 2, 10, QLatin1Char('0'));
}
inline QString cv_key(int cv) {
    return QStringLiteral("CV%1").arg(cv, 3, 10, QLatin1Char('0'));
}
