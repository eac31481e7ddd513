#include "link/sound_upload.h"

#include "core/firmware_versions.h"
#include "link/config_upload.h"
#include "link/frames.h"
#include "link/link_messages.h"
#include "link/module_commands.h"
#include "link/module_link.h"
#include "link/pauses.h"
#include "link/upload_image.h"
#include "text/texts_window.h"

#include <QLocale>

namespace {

constexpr qint64 sound_sector_size = 65536;

// The 64 KB sectors the sound data covers; the sector that starts at the end is erased too.
bool erase_sound_sectors(ModuleLink& link, qint64 sound_data_end) {
    for (qint64 a = 0; a <= sound_data_end; a += sound_sector_size) {
        link.frontend().set_status(
            link_messages::erasing_sector(link.texte(), int(a / sound_sector_size)));
        link.frontend().process_events();
        if (!module_commands::erase_sector(link, quint32(a)))
            return false;
    }
    return true;
}

void show_progress(ModuleLink& link, qint64 value, qint64 maximum) {
    const QLocale locale;
    const QString sent = link.texte()(txt_gesendet)
                             .arg(locale.formattedDataSize(value, 1, QLocale::DataSizeSIFormat),
                                  locale.formattedDataSize(maximum, 1, QLocale::DataSizeSIFormat));
    link.frontend().show_progress(link_messages::percent(value, maximum) + QStringLiteral(" – ") +
                                      sent,
                                  int(value), int(maximum));
}

// Sends the sound data in pieces of `piece` bytes through `send`; false after a failure.
template <typename Send>
bool send_sound_data(ModuleLink& link, QByteArrayView data, qsizetype piece, Send send) {
    show_progress(link, 0, data.size());
    link.frontend().set_status(link_messages::sending_sounds(link.texte()));
    for (qsizetype off = 0; off < data.size(); off += piece) {
        show_progress(link, off, data.size());
        link.frontend().process_events();
        const qsizetype n = qMin(piece, data.size() - off);
        if (!send(quint32(off), data.sliced(off, n)))
            return false;
    }
    return true;
}

void finish_sound_data(ModuleLink& link, const QString& status) {
    link.frontend().hide_progress();
    link.busy().leave_busy();
    link.frontend().set_status(status);
    link.frontend().set_wait_cursor(false);
}

} // namespace

void upload_sound_blocks(ModuleLink& link, UploadImage& image) {
    link.frontend().set_wait_cursor(true);
    image.build(link.firmware_version);
    link.busy().enter_busy();
    link.wait_seconds(pauses::after_lock);

    const QByteArrayView data = image.sound_data();
    if (!erase_sound_sectors(link, data.size()))
        return;
    const bool sent =
        send_sound_data(link, data, frames::max_block_bytes, [&](quint32 a, QByteArrayView d) {
            return module_commands::write_block(link, a, d);
        });
    if (!sent)
        return;
    finish_sound_data(link, link_messages::sounds_sent(link.texte()));
}

void upload_sound_frames(ModuleLink& link, UploadImage& image) {
    link.frontend().set_wait_cursor(true);
    image.build(link.firmware_version);
    if (!link.send_command_reopening(frames::transfer_begin))
        return;
    link.busy().enter_busy();
    link.wait_seconds(pauses::after_lock);
    if (!open_port_for_transfer(link))
        return;

    const QByteArrayView data = image.sound_data();
    if (!erase_sound_sectors(link, data.size()))
        return;
    const bool sent =
        send_sound_data(link, data, frames::max_write_bytes, [&](quint32 a, QByteArrayView d) {
            return module_commands::write_bytes(link, a, d);
        });
    if (!sent)
        return;
    link.Comm1.close();
    // A failed end has been reported; "done" must not cover the report's status text.
    if (!link.send_command_reopening(frames::transfer_end))
        return;
    finish_sound_data(link, link_messages::done(link.texte()));
}

bool upload_project(ModuleLink& link, UploadImage& image, bool& sounddaten_changed) {
    const TransferMark transfer(link.busy());
    if (!upload_can_start(link, image))
        return false;

    if (link.firmware_version >= firmware_versions::transfer_on_open_port) {
        run_between_begin_and_end(link, [&] {
            upload_sound_blocks(link, image);
            if (link.transfer_failed)
                return;
            link.wait_seconds(pauses::before_configuration);
            cv_uebertragen(link, image, true);
        });
    } else {
        upload_sound_frames(link, image);
        if (link.transfer_failed)
            return false;
        link.wait_seconds(pauses::before_configuration);
        cv_uebertragen_reopening(link, image, true);
    }
    // A failed end command leaves the flag set, as every other failure does.
    if (link.transfer_failed)
        return false;
    sounddaten_changed = false;
    return true;
}
