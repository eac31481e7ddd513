/*
 * Loads and saves the program's INI settings through ProfileFile. settings_write_path picks the
 * file beside the program when one already lies there, and the per-user configuration folder
 * otherwise. read_settings turns each key into a field of Settings and keeps the defaults of
 * Settings for missing or malformed values. write_settings loads the existing file first, so only
 * the keys it owns change and every other entry survives.
 */
#include "core/settings.h"

#include "core/firmware_versions.h"
#include "core/leading_digits.h"
#include "core/path_helpers.h"
#include "core/profile_file.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

namespace {

const QString file_name = QStringLiteral("soundmodul.ini");

// Empty when Qt knows no writable configuration folder, and the caller then gets an empty path.
QString user_settings_path() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + file_name;
}

// Accepts 0-9 and A-F in either case; an empty text is refused, so a blank key keeps its default.
bool is_hex(const QString& text) {
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (!c.isDigit() && !(c.toUpper() >= QLatin1Char('A') && c.toUpper() <= QLatin1Char('F')))
            return false;
    }
    return true;
}

QString folder_or(const QString& value, const QString& fallback) {
    return value.isEmpty() ? fallback : value;
}

// Index 0 gives "RECENT1" and index 7 gives "RECENT8".
QString recent_key(int i) {
    return QStringLiteral("RECENT%1").arg(i + 1);
}

} // namespace

void add_recent_project(Settings& settings, const QString& path) {
    if (path.isEmpty())
        return;
    // Every copy is removed before the prepend, so the path appears once: [A, B, C] plus B gives
    // [B, A, C]. The loop then drops the oldest entries beyond recent_count.
    settings.recent.removeAll(path);
    settings.recent.prepend(path);
    while (settings.recent.size() > Settings::recent_count)
        settings.recent.removeLast();
}

bool portable_use(const QString& program_folder) {
    // Whatever lies there (a FIFO or a device too: reading it is bounded and never blocks).
    return !program_folder.isEmpty() &&
           QFileInfo(program_folder + QLatin1Char('/') + file_name).exists();
}

// Reading and writing share one path, so a portable copy never mixes its file with the per-user
// one.
QString settings_write_path(const QString& program_folder) {
    return portable_use(program_folder) ? program_folder + QLatin1Char('/') + file_name
                                        : user_settings_path();
}

QString settings_read_path(const QString& program_folder) {
    return settings_write_path(program_folder);
}

Settings read_settings(const QString& path, const QString& program_folder) {
    // The result of load is not checked: a missing or unreadable file leaves every value empty and
    // every field at its default.
    ProfileFile ini(Settings::value_limit);
    ini.load(path);
    Settings s;

    s.projektdatei = ini.value(QStringLiteral("FILES"), QStringLiteral("LASTFILE"));
    // A relative LASTFILE may use backslashes: "sub\a" becomes program_folder + "/sub/a".
    if (!s.projektdatei.isEmpty() && !is_absolute_path(s.projektdatei)) {
        s.projektdatei.replace(QLatin1Char('\\'), QLatin1Char('/'));
        s.projektdatei = program_folder + QLatin1Char('/') + s.projektdatei;
    }
    for (int i = 0; i < Settings::recent_count; ++i) {
        const QString recent = ini.value(QStringLiteral("FILES"), recent_key(i));
        // Empty, relative and repeated entries are skipped and the rest close up, so a file with
        // only RECENT1 and RECENT3 set gives a list of two.
        if (!recent.isEmpty() && is_absolute_path(recent) && !s.recent.contains(recent))
            s.recent << recent;
    }
    // The file dialogs of an installed program start at home, never in its own folder.
    const QString start = portable_use(program_folder) ? program_folder : QDir::homePath();
    s.pfad_projekt = folder_or(ini.value(QStringLiteral("PROJECT"), QStringLiteral("PATH")), start);
    s.pfad_sound = folder_or(ini.value(QStringLiteral("SOUND"), QStringLiteral("PATH")), start);
    s.pfad_firmware =
        folder_or(ini.value(QStringLiteral("FIRMWARE"), QStringLiteral("PATH")), start);

    const QString language = ini.value(QStringLiteral("SETTINGS"), QStringLiteral("LANGUAGE"));
    const int sprache = leading_digits(language);
    // A number above 255 leaves the default 0, yet sprache_set below still records that the key
    // was present.
    if (sprache <= 255)
        s.sprache = sprache;
    s.sprache_set = !language.isEmpty();

    const int port = leading_digits(ini.value(QStringLiteral("RS232"), QStringLiteral("PORT")));
    if (port <= 255)
        s.module_port = port;
    s.device = ini.value(QStringLiteral("RS232"), QStringLiteral("DEVICE"));
    // When the file names a port or a device, the version is taken from firmware_versions::current
    // instead of staying 0 for the module to report.
    if (port != 0 || !s.device.isEmpty())
        s.firmware_version = firmware_versions::current;
    s.verify_after_upload =
        leading_digits(ini.value(QStringLiteral("RS232"), QStringLiteral("VERIFY"))) != 0;

    const QString exponent = ini.value(QStringLiteral("FIRMWARE"), QStringLiteral("KEY_EXPONENT"));
    if (is_hex(exponent))
        s.key_exponent = exponent.toUpper();
    const QString modulus = ini.value(QStringLiteral("FIRMWARE"), QStringLiteral("KEY_MODULUS"));
    if (is_hex(modulus))
        s.key_modulus = modulus.toUpper();
    const QString check = ini.value(QStringLiteral("FIRMWARE"), QStringLiteral("CHECK"));
    // CHECK must be exactly eight hex digits, which give four bytes; anything else keeps the
    // default bytes.
    if (check.size() == 8 && is_hex(check))
        s.check_bytes = QByteArray::fromHex(check.toLatin1());

    const QString window = QStringLiteral("WINDOW");
    // Width and height are capped at 32768 (1 << 15).
    s.window_width = std::min(leading_digits(ini.value(window, QStringLiteral("WIDTH"))), 1 << 15);
    s.window_height =
        std::min(leading_digits(ini.value(window, QStringLiteral("HEIGHT"))), 1 << 15);
    // Only exactly 1 counts as maximized; TRACE below follows the same rule.
    s.window_maximized = leading_digits(ini.value(window, QStringLiteral("MAXIMIZED"))) == 1;

    s.trace = leading_digits(ini.value(QStringLiteral("DEBUG"), QStringLiteral("TRACE"))) == 1;

    const QString host = ini.value(QStringLiteral("WEB"), QStringLiteral("HOST"));
    if (!host.isEmpty())
        s.web_host = host;
    return s;
}

bool write_settings(const Settings& settings, const QString& path, QString* reason) {
    ProfileFile ini(Settings::value_limit);
    // Loading first keeps the file's other sections and keys. A file that exists but cannot be
    // loaded aborts the write, while a missing file starts from an empty profile.
    if (QFileInfo::exists(path) && !ini.load(path, reason))
        return false;
    ini.set_value(QStringLiteral("FILES"), QStringLiteral("LASTFILE"), settings.projektdatei);
    // Entries beyond the list are emptied, and only when they were there.
    for (int i = 0; i < Settings::recent_count; ++i) {
        // With three recent projects and RECENT5 present in the file, RECENT1-3 get the paths,
        // RECENT4 stays absent, and RECENT5 is set empty because value(i) gives an empty string
        // past the end of the list.
        if (i < settings.recent.size() ||
            !ini.value(QStringLiteral("FILES"), recent_key(i)).isEmpty())
            ini.set_value(QStringLiteral("FILES"), recent_key(i), settings.recent.value(i));
    }
    ini.set_value(QStringLiteral("PROJECT"), QStringLiteral("PATH"), settings.pfad_projekt);
    ini.set_value(QStringLiteral("SOUND"), QStringLiteral("PATH"), settings.pfad_sound);
    ini.set_value(QStringLiteral("FIRMWARE"), QStringLiteral("PATH"), settings.pfad_firmware);
    ini.set_value(QStringLiteral("SETTINGS"), QStringLiteral("LANGUAGE"),
                  QString::number(settings.sprache));
    // Written only once the user has turned it on, so that other files stay as they were.
    if (settings.verify_after_upload ||
        !ini.value(QStringLiteral("RS232"), QStringLiteral("VERIFY")).isEmpty())
        ini.set_value(QStringLiteral("RS232"), QStringLiteral("VERIFY"),
                      QString::number(settings.verify_after_upload ? 1 : 0));
    // A window that was never closed (0 by 0) writes nothing here, so any size already in the file
    // stays.
    if (settings.window_width > 0 && settings.window_height > 0) {
        const QString window = QStringLiteral("WINDOW");
        ini.set_value(window, QStringLiteral("WIDTH"), QString::number(settings.window_width));
        ini.set_value(window, QStringLiteral("HEIGHT"), QString::number(settings.window_height));
        ini.set_value(window, QStringLiteral("MAXIMIZED"),
                      QString::number(settings.window_maximized ? 1 : 0));
    }
    // The per-user configuration folder may not exist on the first run. The result of mkpath is
    // not checked, so a failure shows up as the reason from save.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return ini.save(path, reason);
}
