#include "link/firmware_update.h"

#include "link/config_upload.h"
#include "link/firmware_update_messages.h"
#include "link/frames.h"
#include "link/link_messages.h"
#include "link/module_commands.h"
#include "link/module_link.h"
#include "link/pauses.h"
#include "sound/flash_image.h"
#include "text/texts_transfer.h"

#include <QFileInfo>
#include <QtMath>

namespace {

// The staging area of the module's flash: four 8 KB sectors from 0x3F0000. Writes and the
// read-back stop before its last decoded byte, which the module never receives.
constexpr quint32 staging_address = 0x3F0000;
constexpr quint32 staging_end = 0x3F6FFF;
constexpr quint32 staging_sector_bytes = 0x2000;
constexpr int staging_sectors = 4;

// The identification text shown: 13 characters from position 2 of the reply, or in the
// other edition the 6 characters of the version from position 9.
constexpr int identification_position = 1;
constexpr int identification_length = 13;
constexpr int version_position = 8;
constexpr int version_length = 6;

// The bar under the status line through each phase: decoding, erasing, writing, checking.
void show_phase(ModuleLink& link, qint64 done, qint64 total) {
    link.frontend().show_progress(link_messages::percent(done, total), int(done), int(total));
}

FirmwareUpdateResult cancel(ModuleLink& link, const QString& text, FirmwareUpdateResult why) {
    link.frontend().hide_progress();
    link.frontend().set_status(text);
    link.frontend().set_wait_cursor(false);
    link.unlock();
    link.close_port();
    return why;
}

// The user stopped the update before its point of no return: the transfer is ended as it was
// begun (on a port opened for the command), and the module keeps its firmware.
FirmwareUpdateResult stopped(ModuleLink& link) {
    link.close_port();
    if (!link.send_command_reopening(frames::transfer_end))
        return FirmwareUpdateResult::Failed;
    const TextTable& texte = link.texte();
    return cancel(link,
                  firmware_messages::cancelled(texte) + QStringLiteral("\r\n") +
                      texte(texts_transfer::firmware_cancelled),
                  FirmwareUpdateResult::Cancelled);
}

// The file given, or the one the user picks (remembering its folder); empty = none chosen.
QString choose_file(ModuleLink& link, QString& pfad_firmware, const QString& path) {
    if (!path.isEmpty())
        return path;
    FileDialogRequest request;
    request.initial_folder = pfad_firmware;
    request.default_extension = QStringLiteral("bin");
    request.filter = firmware_messages::file_filter(link.texte());
    const QString chosen = link.frontend().choose_open_file(request);
    // Kept without a trailing separator, as the settings hold every folder.
    if (!chosen.isEmpty())
        pfad_firmware = QFileInfo(chosen).absolutePath();
    return chosen;
}

// Reads and decodes the file, showing the percentage; empty when the file is too short.
QByteArray decode_file(ModuleLink& link, const QString& path, const FirmwareKey& key) {
    Frontend& frontend = link.frontend();
    frontend.set_status(firmware_messages::loading(link.texte()));
    const QByteArray file = read_firmware_file(path);
    int shown = -1;
    return decode_firmware(file, key, [&](int block) {
        const double offset = double(block) * firmware::block_bytes;
        const int percent = qRound(offset / (firmware::file_bytes - 1) * 100.0);
        // The label shows whole percents: only a new number is worth a repaint.
        if (percent != shown) {
            shown = percent;
            frontend.set_status(firmware_messages::loading_percent(link.texte(), percent));
            show_phase(link, percent, 100);
        }
        frontend.process_events();
    });
}

bool erase_staging_area(ModuleLink& link) {
    for (int s = 0; s < staging_sectors; ++s) {
        show_phase(link, s, staging_sectors);
        if (link.stop_here() ||
            !module_commands::erase_sector(link, staging_address + s * staging_sector_bytes))
            return false;
    }
    return true;
}

// Calls `step(address, count)` for each piece of at most `piece` bytes of the staging area.
template <typename Step> bool for_each_piece(ModuleLink& link, int piece, Step step) {
    for (quint32 a = staging_address; a < staging_end; a += quint32(piece)) {
        if (link.stop_here() || !step(a, int(qMin<quint32>(quint32(piece), staging_end - a))))
            return false;
    }
    return true;
}

bool write_staging_area(ModuleLink& link, QByteArrayView flash) {
    return for_each_piece(link, frames::max_write_bytes, [&](quint32 a, int n) {
        show_phase(link, a - staging_address, staging_end - staging_address);
        return module_commands::write_bytes(link, a, flash.sliced(a, n));
    });
}

bool verify_staging_area(ModuleLink& link, QByteArrayView flash) {
    return for_each_piece(link, frames::max_read_bytes, [&](quint32 a, int n) {
        show_phase(link, a - staging_address, staging_end - staging_address);
        const auto read = module_commands::read_bytes(link, a, n);
        if (!read)
            return false;
        if (QByteArrayView(*read) != flash.sliced(a, n)) {
            link.report_transfer_error(firmware_messages::verify_failed(link.texte()));
            return false;
        }
        return true;
    });
}

} // namespace

FirmwareUpdateResult firmware_update(ModuleLink& link, const FirmwareUpdateTarget& target,
                                     const QString& path) {
    using R = FirmwareUpdateResult;
    const Transfer transfer = link.begin_transfer();
    // A search run from here must not start a second update through its offer: the update
    // asked for goes on with its own file.
    if (!ensure_module_port(link, UpdateOffer::withheld))
        return R::NoModule;
    Frontend& frontend = link.frontend();
    const TextTable& texte = link.texte();
    frontend.set_wait_cursor(true);

    if (!link.send_command_reopening(frames::transfer_begin))
        return R::Failed;

    link.lock();
    link.wait_seconds(pauses::after_lock);
    if (!open_port_for_transfer(link))
        return R::Failed;

    frontend.set_status(firmware_messages::reading_version(texte));
    frontend.process_events();
    const auto identification = module_commands::identify(link, frames::identify_timeout);
    if (!identification)
        return R::Failed;
    const QByteArray shown =
        link.norvatec() ? identification->mid(version_position, version_length)
                        : identification->mid(identification_position, identification_length);
    frontend.set_status(firmware_messages::current_version(texte, QString::fromLatin1(shown)));
    link.wait_seconds(pauses::firmware_show_version);

    const QString file = choose_file(link, target.pfad_firmware, path);
    if (file.isEmpty())
        return cancel(link, firmware_messages::cancelled(texte), R::Cancelled);

    const QByteArray decoded = decode_file(link, file, target.key);
    if (decoded.isEmpty() || !firmware_check_ok(decoded, target.key))
        return cancel(link, firmware_messages::file_not_ok(texte), R::FileRejected);
    QByteArray& flash = target.image.bytes;
    flash.replace(staging_address, decoded.size(), decoded);

    frontend.set_status(firmware_messages::loaded(texte));
    if (frontend.message(firmware_messages::question_title(texte),
                         firmware_messages::question(texte), MsgIcon::Question,
                         MsgButtons::YesNo) != MsgAnswer::Yes)
        return cancel(link, firmware_messages::cancelled(texte), R::Cancelled);

    // Until the install command the module runs its old firmware: the update can be stopped.
    link.offer_cancel(CancelOffer::available);
    auto failed_or_stopped = [&] { return link.transfer_cancelled() ? stopped(link) : R::Failed; };
    frontend.set_status(firmware_messages::erasing(texte));
    if (!erase_staging_area(link))
        return failed_or_stopped();
    frontend.set_status(firmware_messages::writing(texte));
    if (!write_staging_area(link, flash))
        return failed_or_stopped();
    link.wait_seconds(pauses::firmware_before_verify);
    frontend.set_status(firmware_messages::verifying(texte));
    if (!verify_staging_area(link, flash))
        return failed_or_stopped();

    link.wait_seconds(pauses::firmware_before_install);
    if (link.stop_here())
        return stopped(link);
    link.offer_cancel(CancelOffer::too_late);
    frontend.set_status(firmware_messages::installing(texte));
    frontend.process_events();
    module_commands::install_firmware(link);
    link.wait_seconds(pauses::firmware_after_install);
    link.close_port();
    frontend.hide_progress();
    link.unlock();
    link.wait_seconds(pauses::firmware_before_done);
    frontend.set_status(firmware_messages::done(texte));
    frontend.set_wait_cursor(false);
    return R::Installed;
}

std::function<void(const QString& path)> firmware_update_on(ModuleLink& link, FlashImage& image,
                                                            const FirmwareKey& key,
                                                            QString& pfad_firmware) {
    return [&link, &image, key, &pfad_firmware](const QString& path) {
        firmware_update(link, {image, key, pfad_firmware}, path);
    };
}
