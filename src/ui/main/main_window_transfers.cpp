// The window's side of the module search, the uploads and the firmware update.
#include "ui/main/main_window.h"
#include "ui/main/window_session.h"

#include "core/progress_clock.h"
#include "link/config_upload.h"
#include "link/firmware_decoder.h"
#include "link/firmware_update.h"
#include "link/firmware_update_messages.h"
#include "link/module_link.h"
#include "link/module_search.h"
#include "link/project_upload_image.h"
#include "link/sound_upload.h"
#include "link/upload_resume.h"
#include "text/texts_transfer.h"
#include "text/texts_window.h"
#include "ui/main/qt_frontend.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>

namespace {

// One decimal with powers of 1000, e.g. 1500000 bytes gives "1.5 MB" in an English locale.
QString data_size(qint64 bytes) {
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
}

} // namespace

// The busy check stays here; the search itself is the free function of the same name that works on
// the link.
void MainWindow::mnu_schnittstelle_suchen_Click() {
    if (session_.window_busy().is_busy())
        return;
    ::mnu_schnittstelle_suchen_Click(session_.link());
}

// Both uploads build the image from the window's project, flash copy and configuration block.
void MainWindow::run_with_upload_image(const std::function<void(ProjectUploadImage&)>& transfer) {
    // The image is built from the state at the time of the call and lives only while transfer
    // runs.
    FlashBuildOptions options;
    options.log_folder = log_folder_for(options_.program_folder);
    ProjectUploadImage image(session_.project(), session_.flash_image(), session_.config_block(),
                             analysis_context(), options);
    transfer(image);
}

void MainWindow::cmd_daten_uebertragen_Click() {
    if (session_.window_busy().is_busy())
        return;
    // The timer starts before the image is built, so the reported time includes building it.
    QElapsedTimer took;
    took.start();
    run_with_upload_image([&](ProjectUploadImage& image) {
        // One transfer from the search to the end: the port found stays open for the upload.
        const Transfer transfer = session_.link().begin_transfer();
        std::optional<ResumeRecord> resume;
        // A resume is offered only when a resume record file exists. Without a module port the
        // upload stops here with no message from this method.
        if (QFileInfo::exists(session_.link().resume_record_path())) {
            if (!ensure_module_port(session_.link()))
                return;
            resume = resumable_upload(session_.link(), image);
        }
        if (resume) {
            const MsgAnswer answer = session_.window_frontend().message(
                session_.texte()(texts_transfer::resume_title),
                session_.texte()(texts_transfer::resume_question)
                    .arg(data_size(resume->confirmed), data_size(resume->sound_bytes)),
                MsgIcon::Question, MsgButtons::YesNoCancel);
            // Cancel stops everything; No drops the record and uploads in full; Yes resumes from
            // the confirmed bytes shown in the question.
            if (answer == MsgAnswer::Cancel)
                return;
            if (answer != MsgAnswer::Yes)
                resume.reset();
        }
        if (!upload_project(session_.link(), image, session_.project().sounddaten_changed, resume))
            return;
        // Counts the slots whose data_length is above zero; the verified or plain summary text is
        // chosen by the link's verify flag.
        int sounds = 0;
        for (int n = 1; n <= Project::slot_count; ++n)
            sounds += session_.project().slot(n).data_length > 0 ? 1 : 0;
        session_.window_frontend().set_status(
            session_
                .texte()(session_.link().verify_after_upload()
                             ? texts_transfer::summary_sounds_verified
                             : txt_summary_sounds)
                .arg(sounds)
                .arg(data_size(image.sound_data().size()), format_duration(took.elapsed())));
    });
}

void MainWindow::cmd_konfiguration_uebertragen_Click() {
    if (session_.window_busy().is_busy())
        return;
    QElapsedTimer took;
    took.start();
    run_with_upload_image([&](ProjectUploadImage& image) {
        // The status changes only when the configuration upload reports success; otherwise it is
        // left as the transfer set it.
        if (::cmd_konfiguration_uebertragen_Click(session_.link(), image))
            session_.window_frontend().set_status(
                session_
                    .texte()(session_.link().verify_after_upload()
                                 ? texts_transfer::summary_config_verified
                                 : txt_summary_config)
                    .arg(data_size(image.config_block().size()), format_duration(took.elapsed())));
    });
}

void MainWindow::firmware_update(const QString& path) {
    if (session_.window_busy().is_busy())
        return;
    // The firmware is checked against a key made from the settings and written through the
    // window's flash copy.
    const FirmwareUpdateTarget target{session_.flash_image(),
                                      FirmwareKey::from_settings(session_.settings()),
                                      session_.settings().pfad_firmware};
    QElapsedTimer took;
    took.start();
    // Only an Installed result sets the status. The size shown is firmware::file_bytes, not the
    // size of the file at path.
    if (::firmware_update(session_.link(), target, path) == FirmwareUpdateResult::Installed)
        session_.window_frontend().set_status(
            firmware_messages::done(session_.texte()) + QStringLiteral("\r\n") +
            session_.texte()(txt_summary_firmware)
                .arg(data_size(firmware::file_bytes), format_duration(took.elapsed())));
}
