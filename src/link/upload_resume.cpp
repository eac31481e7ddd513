/*
 * Keeps the resume point of an interrupted sound upload as a small profile file of three values in
 * one section, beside the settings, and decides whether a stored record still applies. A record
 * read back is kept only when all three values parse and agree with each other. resumable_upload
 * then rebuilds the image and compares its size and SHA-256 hex hash with the record before
 * offering it. resume_start turns the confirmed count into the sector boundary where writing
 * starts again.
 */
#include "link/upload_resume.h"

#include "core/profile_file.h"
#include "core/safe_file.h"
#include "link/module_link.h"
#include "link/upload_image.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString section = QStringLiteral("UPLOAD");
const QString key_image = QStringLiteral("IMAGE");
const QString key_size = QStringLiteral("SIZE");
const QString key_confirmed = QStringLiteral("CONFIRMED");

// The limit passed to read_regular_file; a record of three short values fits well within it.
constexpr qint64 largest_record = 4096;

} // namespace

QString resume_record_beside(const QString& settings_path) {
    return QFileInfo(settings_path).absoluteDir().filePath(QStringLiteral("upload-resume.ini"));
}

QByteArray sound_data_hash(QByteArrayView sound) {
    return QCryptographicHash::hash(sound, QCryptographicHash::Sha256).toHex();
}

QByteArray resume_record_bytes(const ResumeRecord& record) {
    ProfileFile file(ProfileFile::settings_value_limit);
    file.set_value(section, key_image, QString::fromLatin1(record.image_hash));
    file.set_value(section, key_size, QString::number(record.sound_bytes));
    file.set_value(section, key_confirmed, QString::number(record.confirmed));
    return file.to_bytes();
}

std::optional<ResumeRecord> parse_resume_record(const QByteArray& bytes) {
    ProfileFile file(ProfileFile::settings_value_limit);
    file.parse(bytes);
    ResumeRecord r;
    r.image_hash = file.value(section, key_image).toLatin1();
    bool size_ok = false, confirmed_ok = false;
    r.sound_bytes = file.value(section, key_size).toLongLong(&size_ok);
    r.confirmed = file.value(section, key_confirmed).toLongLong(&confirmed_ok);
    // The hash must be exactly 64 characters. fromHex drops any character that is not a hex digit,
    // so the round trip gives back the lower-cased text only when every character is one;
    // upper-case digits pass.
    const bool hash_ok = r.image_hash.size() == 64 &&
                         QByteArray::fromHex(r.image_hash).toHex() == r.image_hash.toLower();
    // Rejects a record with no sound bytes, a negative count, or more confirmed bytes than there
    // are sound bytes.
    if (!hash_ok || !size_ok || !confirmed_ok || r.sound_bytes <= 0 || r.confirmed < 0 ||
        r.confirmed > r.sound_bytes)
        return std::nullopt;
    // Lower case, because sound_data_hash returns toHex output, which is lower case, and the two
    // are compared as bytes.
    r.image_hash = r.image_hash.toLower();
    return r;
}

std::optional<ResumeRecord> read_resume_record(const QString& path) {
    // An absent file simply means there is no record to resume from.
    if (path.isEmpty() || !QFile::exists(path))
        return std::nullopt;
    const auto bytes = read_regular_file(path, largest_record);
    return bytes ? parse_resume_record(*bytes) : std::nullopt;
}

bool write_resume_record(const QString& path, const ResumeRecord& record) {
    return !path.isEmpty() && write_file_whole(path, resume_record_bytes(record)).isEmpty();
}

void remove_resume_record(const QString& path) {
    if (!path.isEmpty())
        QFile::remove(path);
}

qint64 resume_start(qint64 confirmed) {
    // Rounds down to a sector start. For example, confirmed 150000 gives 150000 / 65536 = 2, so
    // writing restarts at 131072 and the 18928 confirmed bytes of that sector are sent again after
    // its erase.
    return confirmed / sound_sector_bytes * sound_sector_bytes;
}

std::optional<ResumeRecord> resumable_upload(ModuleLink& link, UploadImage& image) {
    const auto record = read_resume_record(link.resume_record_path());
    // A record with nothing confirmed saves nothing, so the upload starts from zero.
    if (!record || record->confirmed == 0)
        return std::nullopt;
    // The caller's image is left built, holding the same bytes the comparison checked.
    image.build(link.firmware_version());
    const QByteArrayView sound = image.sound_data();
    // The size is compared first, so the hash is only computed when the sizes match.
    if (sound.size() != record->sound_bytes || sound_data_hash(sound) != record->image_hash)
        return std::nullopt;
    return record;
}
