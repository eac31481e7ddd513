#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <optional>

class ModuleLink;
class UploadImage;

// The sectors of the sound area, each erased whole.
inline constexpr qint64 sound_sector_bytes = 65536;

// Where an interrupted sound upload stopped: kept beside the settings, so that the next upload
// of the same sound bytes can go on from there instead of from zero.
struct ResumeRecord {
    QByteArray image_hash; // SHA-256 of the sound data, in hex
    qint64 sound_bytes = 0;
    qint64 confirmed = 0; // bytes from address 0 that the module confirmed
};

// The record's place: the folder of the settings file `settings_path`.
QString resume_record_beside(const QString& settings_path);

// The sound data's fingerprint as the record keeps it.
QByteArray sound_data_hash(QByteArrayView sound);

// The record's file form and back; nothing for anything that is not a whole record.
QByteArray resume_record_bytes(const ResumeRecord& record);
std::optional<ResumeRecord> parse_resume_record(const QByteArray& bytes);

// The record at `path`, if there is a readable one.
std::optional<ResumeRecord> read_resume_record(const QString& path);
// Written whole or not at all; false when it could not be written (the upload goes on).
bool write_resume_record(const QString& path, const ResumeRecord& record);
void remove_resume_record(const QString& path);

// Where a resumed upload starts writing: the start of the 64 KB sector that holds the first
// byte not confirmed (that sector is erased again, so its confirmed part is sent again too).
qint64 resume_start(qint64 confirmed);

// After the search: builds `image` for the module's firmware and returns the link's record when
// it was made for the same sound bytes and something of them is in the module.
std::optional<ResumeRecord> resumable_upload(ModuleLink& link, UploadImage& image);
