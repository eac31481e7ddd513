/*
 * Backs up a module into a project file and one WAV per readable recording. backup_module checks
 * the target folder first, clears the temporary folders a killed backup left, and reads every
 * recording with the configuration. It then has write_folder_whole run write_backup_files into a
 * temporary folder that takes the target's place. The result's outcome tells which step ended it.
 */
#include "workflow/module_backup.h"

#include "core/frontend.h"
#include "core/new_project.h"
#include "core/project_file_writer.h"
#include "core/safe_file.h"
#include "link/module_link.h"
#include "sound/flash_image.h"
#include "sound/wav_writer.h"
#include "text/texts_readback.h"

#include <QDir>

QByteArray backup_wav(const QByteArray& data, int sample_rate) {
    // The last byte is the one that followed the recording on the module. The rest becomes the
    // samples, and that byte is passed on beside them.
    return module_wav_bytes_followed(data.chopped(1), sample_rate, data.back());
}

QString proposed_backup_name(const TextTable& texte, const QDateTime& when) {
    // The time is written with hyphens, not colons, which Windows file names cannot hold.
    return texte(texts_readback::backup_folder_name)
        .arg(when.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")));
}

bool backup_folder_allowed(Frontend& frontend, const TextTable& texte, const BackupTarget& target) {
    // A folder marked for replacing, or one that is missing or empty, passes without a message.
    if (target.replace || is_missing_or_empty_folder(target.folder))
        return true;
    frontend.message(
        texte(texts_readback::backup_title),
        texte(texts_readback::backup_folder_not_empty).arg(QDir(target.folder).absolutePath()),
        MsgIcon::Critical);
    return false;
}

namespace {

// Writes the recordings and the project into `folder` (the temporary one); "" or why not.
QString write_backup_files(ModuleLink& link, const ModuleRecordings& read, const QString& folder,
                           const QString& name, int& recordings) {
    const QDir dir(folder);
    Project project;
    new_project(project);
    apply_decoded_config(project, read.config);
    // Slots are numbered from 1, and `directory` and `data` are indexed by slot number.
    for (int n = 1; n <= Project::slot_count; ++n) {
        const DecodedSlot& s = read.config.directory[std::size_t(n)];
        if (!is_readable_recording(s))
            continue;
        const QString wav =
            dir.filePath(QStringLiteral("%1-%2.wav").arg(name).arg(n, 2, 10, QLatin1Char('0')));
        const QString why =
            write_file_whole(wav, backup_wav(read.data[std::size_t(n)], s.sample_rate));
        // The first WAV that fails to write stops the backup with its reason.
        if (!why.isEmpty())
            return why;
        SoundSlot& slot = project.slot(n);
        slot.filename = wav;
        slot.ausgang = qint16(s.ausgang);
        slot.mode = qint16(s.mode);
        ++recordings;
    }
    QString why;
    if (!write_project(project, dir.filePath(name + QStringLiteral(".skp")), link.frontend(),
                       link.texte(), nullptr, &why))
        return why.isEmpty() ? dir.filePath(name + QStringLiteral(".skp")) : why;
    return {};
}

} // namespace

BackupResult backup_module(ModuleLink& link, const BackupTarget& target, const ReadStep& step) {
    BackupResult result;
    const TextTable& texte = link.texte();
    const QString folder = QDir(target.folder).absolutePath();
    auto refuse = [&](BackupOutcome outcome, const QString& message) {
        result.outcome = outcome;
        result.message = message;
        link.frontend().message(texte(texts_readback::backup_title), message, MsgIcon::Critical);
        return result;
    };
    // Before minutes of reading, not after.
    if (!backup_folder_allowed(link.frontend(), texte, target)) {
        result.outcome = BackupOutcome::NotEmpty;
        // backup_folder_allowed has already shown its message, so nothing is repeated here.
        return result;
    }
    // What an earlier, killed backup left goes now, not only when this one gets to writing.
    remove_abandoned_temp_folders(folder);

    ModuleRecordings read;
    switch (read_module_recordings(link, read, step)) {
    case ReadOutcome::Done:
        break;
    case ReadOutcome::Cancelled:
        result.outcome = BackupOutcome::Cancelled;
        return result;
    case ReadOutcome::Failed:
        // The outcome stays Failed and the message stays empty.
        return result;
    }

    int recordings = 0;
    const QString why = write_folder_whole(folder, target.replace, [&](const QString& temp_folder) {
        // Reset each time the writer calls back, so the count never carries over from an earlier
        // call.
        recordings = 0;
        return write_backup_files(link, read, temp_folder, target.name, recordings);
    });
    if (!why.isEmpty())
        return refuse(BackupOutcome::WriteFailed,
                      texte(texts_readback::backup_not_written).arg(folder, why));
    result.outcome = BackupOutcome::Done;
    result.recordings = recordings;
    // Named in the final folder, not the temporary one.
    result.project_file = QDir(folder).filePath(target.name + QStringLiteral(".skp"));
    link.frontend().set_status(
        texte(texts_readback::backup_done).arg(result.project_file).arg(recordings));
    return result;
}
