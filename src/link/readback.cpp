#include "link/readback.h"

#include "core/frontend.h"
#include "core/new_project.h"
#include "core/profile_file.h"
#include "core/project_file_writer.h"
#include "core/safe_file.h"
#include "link/config_upload.h"
#include "link/frames.h"
#include "link/link_messages.h"
#include "link/module_link.h"
#include "link/upload_image.h"
#include "sound/flash_image.h"
#include "sound/memory_gauge.h"
#include "sound/wav_writer.h"
#include "text/texts_readback.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QtEndian>

namespace {

// 12 bytes of requests at most wait in the module's receiver.
constexpr qint64 requests_ahead = 2;

QString time_left_text(qint64 seconds) {
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

qint64 first_difference(QByteArrayView a, QByteArrayView b) {
    const qint64 n = qMin(a.size(), b.size());
    for (qint64 i = 0; i < n; ++i)
        if (a[i] != b[i])
            return i;
    return a.size() == b.size() ? -1 : n;
}

// Reads back `sent` from `address` and compares; false after a report.
bool compare_with_module(ModuleLink& link, FlashReader& reader, quint32 address,
                         QByteArrayView sent) {
    const auto read = reader.read(address, sent.size());
    if (!read)
        return false;
    const qint64 diff = first_difference(*read, sent);
    if (diff < 0)
        return true;
    const QString where =
        QStringLiteral("0x") +
        QStringLiteral("%1").arg(qint64(address) + diff, 6, 16, QLatin1Char('0')).toUpper();
    link.report_transfer_error(link.texte()(texts_readback::verify_mismatch).arg(where));
    return false;
}

// Ends a read that went through: progress hidden, port closed, window unlocked.
void finish_reading(ModuleLink& link) {
    link.Comm1.close();
    link.frontend().hide_progress();
    link.busy().leave_busy();
    link.frontend().set_wait_cursor(false);
}

bool begin_reading(ModuleLink& link) {
    link.transfer_failed = false;
    link.frontend().set_wait_cursor(true);
    if (!open_port_for_transfer(link))
        return false;
    link.busy().enter_busy();
    return true;
}

} // namespace

FlashReader::FlashReader(ModuleLink& link, qint64 total, ReadStep step)
    : link_(link), total_(qMax<qint64>(total, 1)), step_(std::move(step)) {}

bool FlashReader::show_progress() {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (started_ms_ < 0)
        started_ms_ = now;
    QString caption = link_messages::percent(done_, total_);
    if (done_ > 0) {
        const qint64 left_ms = (now - started_ms_) * (total_ - done_) / done_;
        caption = link_.texte()(texts_readback::progress_time_left)
                      .arg(caption, time_left_text((left_ms + 999) / 1000));
    }
    // The bar counts in hundredths of a percent.
    const int value = int(done_ * 10000 / total_);
    link_.frontend().show_progress(caption, value, 10000);
    return step_ && step_(caption, value, 10000);
}

std::optional<QByteArray> FlashReader::read(quint32 address, qint64 count) {
    const qint64 frame_count = (count + frames::max_read_bytes - 1) / frames::max_read_bytes;
    auto piece = [&](qint64 k) {
        return int(qMin<qint64>(frames::max_read_bytes, count - k * frames::max_read_bytes));
    };
    QByteArray bytes;
    bytes.reserve(count);
    QByteArray pending; // what has come of the replies not yet taken
    qint64 sent = 0;
    for (qint64 k = 0; k < frame_count; ++k) {
        // The window repaints while rs232_in waits; the progress is redrawn every 16 frames.
        if (k % 16 == 0 && show_progress()) {
            cancelled_ = true;
            return std::nullopt;
        }
        // Requests ahead: the next ones travel while the module sends this reply, so neither
        // the line's turnaround nor a moment the program is not scheduled costs a frame.
        for (; sent < frame_count && sent <= k + requests_ahead; ++sent)
            link_.Comm1.write(
                frames::read_bytes(quint32(address + sent * frames::max_read_bytes), piece(sent)));
        const int reply_length = piece(k) + 1;
        while (pending.size() < reply_length) {
            const QByteArray got =
                link_.rs232_in(quint8(reply_length - pending.size()), frames::read_bytes_timeout);
            if (ModuleLink::is_timeout(got)) {
                link_.report_transfer_error(link_messages::timeout(link_.texte()));
                return std::nullopt;
            }
            pending += got;
        }
        if (quint8(pending.at(0)) != frames::read_bytes_code) {
            link_.report_transfer_error(link_messages::wrong_character(link_.texte()));
            return std::nullopt;
        }
        bytes += pending.mid(1, reply_length - 1);
        pending.remove(0, reply_length);
        done_ += reply_length - 1;
    }
    show_progress();
    return bytes;
}

bool verify_upload(ModuleLink& link, const UploadImage& image, bool with_sound) {
    const QByteArrayView block = image.config_block();
    const QByteArrayView sound = with_sound ? image.sound_data() : QByteArrayView();
    FlashReader reader(link, block.size() + sound.size());
    link.frontend().set_status(link.texte()(texts_readback::verifying_configuration));
    if (!compare_with_module(link, reader, quint32(config_block_address), block))
        return false;
    if (!sound.isEmpty()) {
        link.frontend().set_status(link.texte()(texts_readback::verifying_sounds));
        if (!compare_with_module(link, reader, 0, sound))
            return false;
    }
    link.frontend().hide_progress();
    return true;
}

std::optional<DecodedConfig> read_module_config(ModuleLink& link) {
    if (!begin_reading(link))
        return std::nullopt;
    link.frontend().set_status(link.texte()(texts_readback::reading_configuration));
    FlashReader reader(link, ConfigBlock::uploaded_size);
    const auto block = reader.read(quint32(config_block_address), ConfigBlock::uploaded_size);
    if (!block)
        return std::nullopt;
    finish_reading(link);
    link.frontend().set_status(link_messages::done(link.texte()));
    return decode_config_block(*block, link.firmware_version);
}

QList<int> take_over_config(Project& project, const DecodedConfig& config) {
    QList<int> changed = apply_decoded_config(project, config);
    project.projekt_changed = project.projekt_changed || !changed.isEmpty();
    return changed;
}

BackupResult backup_module(ModuleLink& link, const QString& project_path, const ReadStep& step) {
    BackupResult result;
    if (!begin_reading(link))
        return result;
    const TextTable& texte = link.texte();
    link.frontend().set_status(texte(texts_readback::reading_configuration));

    // The block first: it tells how much there is to read.
    FlashReader block_reader(link, ConfigBlock::uploaded_size, step);
    const auto block = block_reader.read(quint32(config_block_address), ConfigBlock::uploaded_size);
    // A failure has been reported (and the port closed); a cancel ends the read quietly.
    auto stopped = [&](const FlashReader& r) {
        if (r.cancelled()) {
            finish_reading(link);
            link.frontend().set_status(texte(texts_readback::backup_cancelled));
            result.outcome = BackupOutcome::Cancelled;
        }
        return result;
    };
    if (!block)
        return stopped(block_reader);
    const DecodedConfig config = decode_config_block(*block, link.firmware_version);
    // A directory entry that points outside the sound area is no recording of this tool.
    auto readable = [](const DecodedSlot& s) {
        return s.has_recording && s.start <= s.end && s.end < sound_capacity;
    };
    qint64 total = 0;
    for (int n = 1; n <= Project::slot_count; ++n)
        if (readable(config.directory[std::size_t(n)]))
            total +=
                config.directory[std::size_t(n)].end - config.directory[std::size_t(n)].start + 1;

    link.frontend().set_status(texte(texts_readback::reading_sounds));
    FlashReader reader(link, total, step);
    std::array<QByteArray, Project::slot_count + 1> data;
    for (int n = 1; n <= Project::slot_count; ++n) {
        const DecodedSlot& s = config.directory[std::size_t(n)];
        if (!readable(s))
            continue;
        const auto bytes = reader.read(quint32(s.start), s.end - s.start + 1);
        if (!bytes)
            return stopped(reader);
        data[std::size_t(n)] = *bytes;
    }
    finish_reading(link);

    // Everything is read: now the files, each whole or not at all.
    const QFileInfo info(project_path);
    const QString folder = info.absolutePath();
    auto write = [&](const QString& path, QByteArrayView bytes) {
        QDir().mkpath(folder);
        const QString why = write_file_whole(path, bytes);
        if (why.isEmpty())
            return true;
        result.outcome = BackupOutcome::WriteFailed;
        result.message = texte(texts_readback::backup_write_failed).arg(path, why);
        link.frontend().message(texte(texts_readback::backup_title), result.message,
                                MsgIcon::Critical);
        return false;
    };
    Project project;
    new_project(project);
    apply_decoded_config(project, config);
    for (int n = 1; n <= Project::slot_count; ++n) {
        const DecodedSlot& s = config.directory[std::size_t(n)];
        if (!readable(s))
            continue;
        const QByteArray& d = data[std::size_t(n)];
        const QString wav = QDir(folder).filePath(QStringLiteral("%1-%2.wav")
                                                      .arg(info.completeBaseName())
                                                      .arg(n, 2, 10, QLatin1Char('0')));
        if (!write(wav, module_wav_bytes_followed(d.chopped(1), s.sample_rate, d.back())))
            return result;
        SoundSlot& slot = project.slot(n);
        slot.filename = wav;
        slot.ausgang = qint16(s.ausgang);
        slot.mode = qint16(s.mode);
        ++result.recordings;
    }
    ProfileFile file(ProfileFile::project_value_limit);
    write_project_profile(project, file, info.absoluteFilePath());
    if (!write(info.absoluteFilePath(), file.to_bytes()))
        return result;
    result.outcome = BackupOutcome::Done;
    link.frontend().set_status(
        texte(texts_readback::backup_done).arg(info.absoluteFilePath()).arg(result.recordings));
    return result;
}
