#include "link/sound_upload.h"

#include "core/firmware_versions.h"
#include "link/config_upload.h"
#include "link/frames.h"
#include "link/link_messages.h"
#include "link/module_commands.h"
#include "link/module_link.h"
#include "link/pauses.h"
#include "link/upload_image.h"
#include "text/texts_transfer.h"
#include "text/texts_window.h"

#include <QLocale>

namespace {

QString data_size(qint64 bytes) {
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
}

// The 64 KB sectors the sound data covers from where this run starts; the sector that starts
// at the end is erased too.
bool erase_sound_sectors(ModuleLink& link, SoundUploadRun& run, qint64 sound_data_end) {
    for (qint64 a = run.start; a <= sound_data_end; a += sound_sector_bytes) {
        if (link.stop_here())
            return false;
        link.frontend().set_status(
            link_messages::erasing_sector(link.texte(), int(a / sound_sector_bytes)));
        link.frontend().process_events();
        run.module_touched = true;
        if (!module_commands::erase_sector(link, quint32(a)))
            return false;
    }
    return true;
}

void show_progress(ModuleLink& link, qint64 value, qint64 maximum) {
    const QString sent = link.texte()(txt_sent).arg(data_size(value), data_size(maximum));
    link.frontend().show_progress(link_messages::percent(value, maximum) + QStringLiteral(" – ") +
                                      sent,
                                  int(value), int(maximum));
}

// Sends the sound data from `run.start` in pieces of `piece` bytes through `send`, counting
// what the module confirmed; false after a failure or a cancel.
template <typename Send>
bool send_sound_data(ModuleLink& link, QByteArrayView data, qsizetype piece, SoundUploadRun& run,
                     Send send) {
    show_progress(link, run.start, data.size());
    link.frontend().set_status(link_messages::sending_sounds(link.texte()));
    for (qsizetype off = run.start; off < data.size(); off += piece) {
        show_progress(link, off, data.size());
        link.frontend().process_events();
        if (link.stop_here())
            return false;
        const qsizetype n = qMin(piece, data.size() - off);
        if (!send(quint32(off), data.sliced(off, n)))
            return false;
        run.confirmed = off + n;
    }
    run.sounds_done = true;
    return true;
}

// Whether the module still holds the last block the interrupted upload had confirmed.
bool module_holds(ModuleLink& link, QByteArrayView data, qint64 confirmed, bool& holds) {
    const qint64 from = qMax<qint64>(0, confirmed - frames::max_block_bytes);
    QByteArray read;
    for (qint64 a = from; a < confirmed; a += frames::max_read_bytes) {
        const int n = int(qMin<qint64>(frames::max_read_bytes, confirmed - a));
        const auto bytes = module_commands::read_bytes(link, quint32(a), n);
        if (!bytes)
            return false;
        read += *bytes;
    }
    holds = QByteArrayView(read) == data.sliced(from, confirmed - from);
    return true;
}

// Sets where this run starts: after a check of the record's last block, the start of the sector
// where it stopped; from zero when the module holds something else. False after a failure.
bool choose_start(ModuleLink& link, QByteArrayView data, SoundUploadRun& run) {
    run.start = 0;
    run.confirmed = 0;
    const QString path = link.resume_record_path();
    if (run.resume && run.resume->image_hash == sound_data_hash(data) &&
        run.resume->confirmed <= data.size()) {
        bool holds = false;
        if (!module_holds(link, data, run.resume->confirmed, holds))
            return false;
        if (holds) {
            run.start = resume_start(run.resume->confirmed);
            run.confirmed = run.start;
            link.frontend().set_status(
                link.texte()(texts_transfer::resume_from).arg(data_size(run.start)));
        } else {
            link.frontend().set_status(link.texte()(texts_transfer::resume_module_changed));
        }
    }
    // From here the module's sectors change: an old record no longer tells the truth.
    remove_resume_record(path);
    return true;
}

// What the module holds after a cancel, for the status line.
QString cancelled_status(const TextTable& texte, const SoundUploadRun& run) {
    if (!run.module_touched)
        return texte(texts_transfer::upload_cancelled_unchanged);
    if (!run.sounds_done)
        return texte(texts_transfer::upload_cancelled_partly);
    if (!run.config_started)
        return texte(texts_transfer::upload_cancelled_no_config);
    return texte(texts_transfer::upload_cancelled_unverified);
}

// After a stop: the record for the next upload, and the report of a cancel.
void note_stop(ModuleLink& link, const UploadImage& image, const SoundUploadRun& run) {
    const QByteArrayView data = image.sound_data();
    const bool resumable = run.confirmed > 0 && !run.config_started;
    const bool recorded =
        resumable && write_resume_record(link.resume_record_path(),
                                         {sound_data_hash(data), data.size(), run.confirmed});
    const TextTable& texte = link.texte();
    QString status = link.transfer_cancelled() ? cancelled_status(texte, run)
                                               : link_messages::reconnect_status(texte);
    if (recorded)
        status += QStringLiteral("\r\n") + texte(texts_transfer::resume_possible);
    if (link.transfer_cancelled() || recorded)
        link.frontend().set_status(status);
}

} // namespace

void upload_sound_blocks(ModuleLink& link, UploadImage& image, SoundUploadRun& run) {
    link.frontend().set_wait_cursor(true);
    image.build(link.firmware_version());
    link.lock();
    link.wait_seconds(pauses::after_lock);

    const QByteArrayView data = image.sound_data();
    if (!choose_start(link, data, run) || !erase_sound_sectors(link, run, data.size()))
        return;
    const bool sent =
        send_sound_data(link, data, frames::max_block_bytes, run, [&](quint32 a, QByteArrayView d) {
            return module_commands::write_block(link, a, d);
        });
    if (!sent)
        return;
    link.frontend().hide_progress();
    link.unlock();
    link.frontend().set_status(link_messages::sounds_sent(link.texte()));
    link.frontend().set_wait_cursor(false);
}

void upload_sound_frames(ModuleLink& link, UploadImage& image, SoundUploadRun& run) {
    link.frontend().set_wait_cursor(true);
    image.build(link.firmware_version());
    if (!link.send_command_reopening(frames::transfer_begin))
        return;
    link.lock();
    link.wait_seconds(pauses::after_lock);
    if (!open_port_for_transfer(link))
        return;

    const QByteArrayView data = image.sound_data();
    const bool sent =
        choose_start(link, data, run) && erase_sound_sectors(link, run, data.size()) &&
        send_sound_data(link, data, frames::max_write_bytes, run, [&](quint32 a, QByteArrayView d) {
            return module_commands::write_bytes(link, a, d);
        });
    // A cancel still ends the transfer as the module expects.
    if (link.transfer_failed())
        return;
    link.close_port();
    // A failed end has been reported; "done" must not cover the report's status text.
    if (!link.send_command_reopening(frames::transfer_end) || !sent)
        return;
    link.frontend().hide_progress();
    link.unlock();
    link.frontend().set_status(link_messages::done(link.texte()));
    link.frontend().set_wait_cursor(false);
}

bool upload_project(ModuleLink& link, UploadImage& image, bool& sounddaten_changed,
                    const std::optional<ResumeRecord>& resume) {
    const Transfer transfer = link.begin_transfer();
    if (!upload_can_start(link, image))
        return false;
    link.offer_cancel(CancelOffer::available);
    SoundUploadRun run;
    run.resume = resume;

    if (link.firmware_version() >= firmware_versions::transfer_on_open_port) {
        run_between_begin_and_end(link, [&] {
            upload_sound_blocks(link, image, run);
            if (link.transfer_stopped())
                return;
            link.wait_seconds(pauses::before_configuration);
            if (link.stop_here())
                return;
            run.config_started = true;
            cv_uebertragen(link, image, true);
        });
    } else {
        upload_sound_frames(link, image, run);
        if (!link.transfer_stopped()) {
            link.wait_seconds(pauses::before_configuration);
            if (!link.stop_here()) {
                run.config_started = true;
                cv_uebertragen_reopening(link, image, true);
            }
        }
    }
    // A failed end command leaves the flag set, as every other failure does.
    if (link.transfer_stopped()) {
        note_stop(link, image, run);
        return false;
    }
    remove_resume_record(link.resume_record_path());
    sounddaten_changed = false;
    return true;
}
