#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The program's settings (soundmodul.ini): the last project, the folders of the file dialogs,
// the language and the serial port, plus the added keys of the port device, the firmware key
// and the web host, which are read but never written.
struct Settings {
    static constexpr int value_limit = 254;

    QString projektdatei;
    QString pfad_projekt;
    QString pfad_sound;
    QString pfad_firmware;
    int sprache = 0;
    bool sprache_set = false; // [SETTINGS] LANGUAGE is in the file

    // [FILES] RECENT1..RECENT8: the projects last opened or saved, newest first.
    static constexpr int recent_count = 8;
    QStringList recent;

    // [RS232]: a fixed port number, or a fixed device path.
    int module_port = 0;
    QString device;
    // 130 when the settings fix the port, else 0 (the search reads it from the module).
    int firmware_version = 0;
    // [RS232] VERIFY: read back what an upload wrote (the user's opt-in).
    bool verify_after_upload = false;

    // [FIRMWARE] KEY_EXPONENT, KEY_MODULUS (hex digits) and CHECK (the four check bytes).
    QString key_exponent = QStringLiteral("B");
    QString key_modulus = QStringLiteral("9DEF2306837021");
    QByteArray check_bytes = QByteArray("\x4B\x38\x46\x57", 4);

    // [WEB] HOST: the maker's server, reached over https.
    QString web_host = QStringLiteral("service.kora-8.example");

    // [WINDOW] WIDTH, HEIGHT (logical pixels) and MAXIMIZED: the main window as it was closed;
    // 0 = never closed yet (the window then takes most of the screen).
    int window_width = 0;
    int window_height = 0;
    bool window_maximized = false;

    // [DEBUG] TRACE=1: the window writes the frame trace to a file.
    bool trace = false;

    bool port_fixed() const { return module_port != 0 || !device.isEmpty(); }
};

// Puts `path` at the head of the recent projects (once), keeping the newest eight.
void add_recent_project(Settings& settings, const QString& path);

// Portable use: a soundmodul.ini already lies beside the program, so the settings and the step
// log stay there. Anywhere else (an installed program, whoever runs it and whatever the folder's
// permissions) they go to the per-user XDG folders. `program_folder` has no trailing separator.
bool portable_use(const QString& program_folder);

// Where soundmodul.ini is read and written: beside the program in portable use, otherwise in
// the user's configuration folder (~/.config/Tonlotse/Tonlotse/).
QString settings_write_path(const QString& program_folder);
QString settings_read_path(const QString& program_folder);

// Reads the file at `path`; missing keys and a missing file give the defaults, with every
// folder set to `program_folder` in portable use and to the user's home folder otherwise. A
// relative LASTFILE is taken inside `program_folder`.
Settings read_settings(const QString& path, const QString& program_folder);

// Writes LASTFILE, the recent projects, the three folders, the language, [RS232] VERIFY and the
// window's size once it has one;
// every other key of the file stays. Returns false, and `reason` says why, when the file could
// not be written, or when a file is there that cannot be read whole (writing it would lose the
// user's other entries).
bool write_settings(const Settings& settings, const QString& path, QString* reason = nullptr);
