/*
 * Sends the configuration block to the module and checks, before each upload, that a port and
 * recordings exist. The click handler chooses by firmware version between one open port framed by
 * begin and end, and a begin and an end each sent on a port reopened for them. Both paths share
 * cv_uebertragen, which builds the image, erases the configuration sector and writes the block
 * frame by frame. The local transfer object lives until the handler returns.
 */
#include "link/config_upload.h"

#include "core/firmware_versions.h"
#include "link/frames.h"
#include "link/link_messages.h"
#include "link/module_commands.h"
#include "link/module_link.h"
#include "link/module_search.h"
#include "link/pauses.h"
#include "link/readback.h"
#include "link/upload_image.h"
#include "sound/flash_image.h"
#include "text/texts_transfer.h"

namespace {
constexpr quint32 config_address = quint32(config_block_address);
} // namespace

bool ensure_module_port(ModuleLink& link, UpdateOffer offer) {
    // A port number of 0 means none is known, so only then is the search run.
    if (link.module_port() == 0)
        mnu_schnittstelle_suchen_Click(link, offer);
    return link.module_port() != 0;
}

bool has_sounds_to_upload(ModuleLink& link, const UploadImage& image) {
    if (image.used_bytes() != 0)
        return true;
    link.frontend().message(link_messages::no_sounds_title(link.texte()),
                            link_messages::no_sounds(link.texte()), MsgIcon::Critical,
                            MsgButtons::Ok);
    return false;
}

bool upload_can_start(ModuleLink& link, const UploadImage& image) {
    // The search runs first; the recordings are checked only once a port is known.
    return ensure_module_port(link) && has_sounds_to_upload(link, image);
}

void run_between_begin_and_end(ModuleLink& link, const std::function<void()>& body) {
    if (!open_port_for_transfer(link))
        return;
    // The port is opened before begin, and body runs only when begin went through.
    if (!link.send_command(frames::transfer_begin))
        return;
    body();
    // After a failed body, end is not sent and the port is not closed here.
    if (link.transfer_failed())
        return;
    if (link.send_command(frames::transfer_end))
        link.close_port();
}

bool open_port_for_transfer(ModuleLink& link) {
    if (link.open_module_port())
        return true;
    link.report_transfer_error(link.port_not_open_message());
    return false;
}

void cv_uebertragen(ModuleLink& link, UploadImage& image, bool after_sound) {
    Frontend& frontend = link.frontend();
    frontend.set_wait_cursor(true);
    // The image is built for the connected firmware before the module is locked.
    image.build(link.firmware_version());
    link.lock();
    link.wait_seconds(pauses::after_lock);

    frontend.set_status(link_messages::erasing_configuration(link.texte()));
    frontend.process_events();
    if (!module_commands::erase_sector(link, config_address))
        return;

    frontend.set_status(link_messages::sending_configuration(link.texte()));
    const QByteArrayView block = image.config_block();
    // With a 1,536-byte block and 58-byte frames, this makes 26 full writes and a last one of 28
    // bytes; qMin trims the last frame.
    for (qsizetype off = 0; off < block.size(); off += frames::max_write_bytes) {
        frontend.process_events();
        const qsizetype n = qMin<qsizetype>(frames::max_write_bytes, block.size() - off);
        if (!module_commands::write_bytes(link, quint32(config_address + off),
                                          block.sliced(off, n)))
            return;
    }
    if (link.verify_after_upload() && !verify_upload(link, image, after_sound))
        return;

    // Lock release, done status and normal cursor are reached only after all writes and any
    // read-back succeeded; the first failure returns at once.
    link.unlock();
    frontend.set_status(link_messages::done(link.texte()));
    frontend.set_wait_cursor(false);
}

bool cmd_konfiguration_uebertragen_Click(ModuleLink& link, UploadImage& image) {
    const Transfer transfer = link.begin_transfer();
    if (!upload_can_start(link, image))
        return false;
    // The block itself is written in a moment; what can be stopped is the read-back after it.
    link.offer_cancel(CancelOffer::available);
    // Firmware at or above this version keeps one port open from begin to end.
    if (link.firmware_version() >= firmware_versions::transfer_on_open_port)
        run_between_begin_and_end(link, [&] { cv_uebertragen(link, image); });
    else
        cv_uebertragen_reopening(link, image);
    if (link.transfer_cancelled())
        link.frontend().set_status(link.texte()(texts_transfer::upload_cancelled_unverified));
    // A cancel during the read-back is reported as unverified, yet the result stays true unless
    // the transfer was stopped.
    return !link.transfer_stopped();
}

void cv_uebertragen_reopening(ModuleLink& link, UploadImage& image, bool after_sound) {
    // Begin travels on its own reopened port before the port is opened for the writes.
    if (!link.send_command_reopening(frames::transfer_begin))
        return;
    if (!open_port_for_transfer(link))
        return;
    cv_uebertragen(link, image, after_sound);
    if (link.transfer_failed())
        return;
    // Finds the port open, uses it and closes it; a failure has been reported.
    (void)link.send_command_reopening(frames::transfer_end);
}
