#include "core/settings.h"

QString settings_write_path(const QString& program_folder) {
    return program_folder + QStringLiteral("/soundmodul.ini");
}

QString settings_read_path(const QString& program_folder) {
    return settings_write_path(program_folder);
}

Settings read_settings(const QString&, const QString& program_folder) {
    Settings s;
    s.pfad_projekt = s.pfad_sound = s.pfad_firmware = program_folder;
    return s;
}

bool write_settings(const Settings&, const QString&) {
    return false;
}
