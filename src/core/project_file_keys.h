#pragma once

#include <QString>

// Section and key names of the project file, for its reader and its writer.
namespace project_keys {

inline QString version_section() {
    return QStringLiteral("SOUNDMODUL");
}
inline QString version() {
    return QStringLiteral("VERSION");
}
// Per slot, in the slot's section:
inline QString beschreibung() {
    return QStringLiteral("BESCHREIBUNG");
}
inline QString filename() {
    return QStringLiteral("FILENAME");
}
inline QString ausgang() {
    return QStringLiteral("AUSGANG");
}
inline QString mode() {
    return QStringLiteral("MODE");
}
inline QString cv_section() {
    return QStringLiteral("CV");
}

} // namespace project_keys

inline QString sound_section(int slot) {
    return QStringLiteral("SOUND%1").arg(slot, 2, 10, QLatin1Char('0'));
}
inline QString cv_key(int cv) {
    return QStringLiteral("CV%1").arg(cv, 3, 10, QLatin1Char('0'));
}
