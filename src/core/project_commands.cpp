/*
 * Carries out the project's file commands on a shared Project, Settings and FileDialogState, with
 * every question, dialog, status line and message going through Frontend and every text taken from
 * the TextTable. New and open first ask whether to save unsaved changes. A chosen file is recorded
 * in the dialog state, and take_current_folder then copies its folder into both paths kept in the
 * settings. Reading and writing are handed to the free functions ::read_project and
 * ::write_project. The project_replaced and project_saved callbacks let the window refresh itself
 * after a command succeeds.
 */
#include "core/project_commands.h"

#include "core/frontend.h"
#include "core/new_project.h"
#include "core/path_helpers.h"
#include "core/program_version.h"
#include "core/project.h"
#include "core/project_file_reader.h"
#include "core/project_file_writer.h"
#include "core/settings.h"
#include "text/text_table.h"
#include "text/texts_safety.h"
#include "text/texts_window.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The folder as the settings keep it: without a trailing separator (except the root).
QString without_trailing_slash(QString folder) {
    // For example, "/a/b//" becomes "/a/b", while "/" alone is kept because the loop stops at one
    // character.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

} // namespace

ProjectCommands::ProjectCommands(Project& project, Settings& settings, FileDialogState& dialog,
                                 Frontend& frontend, const TextTable& texte)
    : project_(project), settings_(settings), dialog_(dialog), frontend_(frontend), texte_(texte) {
    // Before any dialog has been used, the folder is the process's working directory.
    if (dialog_.current_folder.isEmpty())
        dialog_.current_folder = QDir::currentPath();
}

QString ProjectCommands::project_filter() const {
    return texte_[279];
}

bool ProjectCommands::ask_to_save() {
    if (!project_.projekt_changed)
        return true;
    // Without a file name the plain question is shown; otherwise the name is placed between two
    // text pieces.
    const QString prompt = project_.projektdatei.isEmpty()
                               ? texte_[272]
                               : texte_[273] + project_.projektdatei + texte_[274];
    // Yes returns true even when the save fails or its dialog is cancelled; Cancel or any other
    // answer returns false and the caller stops.
    switch (frontend_.message(texte_[271], prompt, MsgIcon::Question, MsgButtons::YesNoCancel)) {
    case MsgAnswer::Yes:
        save();
        return true;
    case MsgAnswer::No:
        return true;
    default:
        return false;
    }
}

bool ProjectCommands::new_project() {
    if (!ask_to_save())
        return false;
    ::new_project(project_);
    frontend_.set_status(QString());
    // The callback runs before the flags are cleared, so anything it marks while refreshing still
    // leaves the new project unchanged.
    if (project_replaced)
        project_replaced(false);
    project_.sounddaten_changed = false;
    project_.projekt_changed = false;
    return true;
}

FileDialogRequest ProjectCommands::project_dialog_request() const {
    FileDialogRequest request;
    // Beside the project that is open, else where the last project was chosen.
    request.initial_folder = project_.projektordner.isEmpty()
                                 ? settings_.pfad_projekt
                                 : without_trailing_slash(project_.projektordner);
    request.default_extension = QStringLiteral("skp");
    request.filter = project_filter();
    request.file_name = dialog_.file_name;
    return request;
}

bool ProjectCommands::open_project() {
    if (!ask_to_save())
        return false;
    const FileDialogRequest request = project_dialog_request();
    const QString chosen = frontend_.choose_open_file(request);
    // An empty result means the dialog was cancelled, and nothing changes.
    if (chosen.isEmpty())
        return false;
    remember_dialog_choice(chosen);
    // The settings take the chosen folder even if reading the file then fails.
    take_current_folder();
    const bool read = read_project(chosen);
    // The file name is cleared whether or not the read succeeded.
    dialog_.file_name.clear();
    return read;
}

bool ProjectCommands::read_project(const QString& path) {
    if (!::read_project(project_, path, frontend_, texte_))
        return false;
    if (project_replaced)
        project_replaced(true);
    frontend_.set_status(QString());
    project_.sounddaten_changed = false;
    project_.projekt_changed = false;
    return true;
}

bool ProjectCommands::save() {
    // A project without a file name goes through the save-as dialog.
    const bool written =
        project_.projektdatei.isEmpty() ? save_as() : write_project(project_.projektdatei);
    // This runs even after a failed or cancelled save, copying whatever folder the dialog state
    // holds.
    take_current_folder();
    return written;
}

bool ProjectCommands::save_as() {
    // A sound file name left in the shared dialog state, matched case-insensitively, is not
    // offered as a project name.
    if (dialog_.file_name.contains(QLatin1String(".wav"), Qt::CaseInsensitive))
        dialog_.file_name.clear();
    FileDialogRequest request = project_dialog_request();
    // A name to keep or change: the project's own, or one for a new project.
    if (request.file_name.isEmpty())
        request.file_name = project_.projektdatei.isEmpty()
                                ? texte_(txt_new_project)
                                : QFileInfo(project_.projektdatei).fileName();
    const QString chosen = frontend_.choose_save_file(request);
    if (chosen.isEmpty())
        return false;
    remember_dialog_choice(chosen);

    const QString path = QFileInfo(chosen).absoluteFilePath();
    // The folder is checked before writing; write_project checks it once more.
    if (folder_read_only(QFileInfo(path).absolutePath())) {
        warn_read_only(path);
        // On this early return the dialog state keeps the chosen path and folder, but the settings
        // are not updated.
        return false;
    }
    const bool written = write_project(path);
    // Cleared only once a write has been attempted; a cancelled dialog leaves the file name as it
    // was.
    dialog_.file_name.clear();
    take_current_folder();
    return written;
}

bool ProjectCommands::write_project(const QString& path, const ProfileFile* carry) {
    const QString file_path = QFileInfo(path).absoluteFilePath();
    // Only a folder that really takes no file gets the read-only warning; every other
    // failure is told in the system's words, with the path.
    if (folder_read_only(QFileInfo(file_path).absolutePath())) {
        warn_read_only(file_path);
        return false;
    }
    QString reason;
    // The writer fills reason with the system's text, which is placed under the fixed message.
    if (!::write_project(project_, path, frontend_, texte_, carry, &reason)) {
        frontend_.message(texte_(texts_safety::file_not_written_title),
                          texte_(texts_safety::file_not_written) + QStringLiteral("\r\n\r\n") +
                              reason,
                          MsgIcon::Exclamation, MsgButtons::Ok);
        return false;
    }
    // Runs only after a successful write.
    if (project_saved)
        project_saved();
    return true;
}

void ProjectCommands::warn_read_only(const QString& file_path) {
    frontend_.message(texte_[275],
                      texte_[276] + pfad_ordnerteil(file_path) + texte_[277] +
                          QStringLiteral("\r\n\r\n") + texte_[278],
                      MsgIcon::Exclamation, MsgButtons::Ok);
}

void ProjectCommands::take_current_folder() {
    // Both the project path and the sound path follow the folder last chosen in the dialog.
    settings_.pfad_projekt = dialog_.current_folder;
    settings_.pfad_sound = dialog_.current_folder;
}

void ProjectCommands::remember_dialog_choice(const QString& chosen) {
    const QFileInfo info(chosen);
    // The full chosen path is kept as the file name, and the dialog reopens on it.
    dialog_.file_name = chosen;
    dialog_.current_folder = without_trailing_slash(info.absolutePath());
}

// A folder the program cannot write into, or one that has no write permission at all (the
// latter also holds for root, who may write anywhere).
bool ProjectCommands::folder_read_only(const QString& folder) {
    const QFileInfo info(folder);
    // A path that is not an existing folder does not count as read-only, so the write attempt
    // reports its own failure.
    if (!info.isDir())
        return false;
    constexpr auto any_write = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    // isWritable reflects this process's access; the permission bits catch a folder writable by
    // nobody even when the process could still write to it.
    return !info.isWritable() || !(info.permissions() & any_write);
}

QString window_caption(const Project& project) {
    // A new project without a file shows only the version string.
    if (project.projektdatei.isEmpty())
        return version_string();
    return pfad_dateiteil(project.projektdatei) + QStringLiteral(" - ") + version_string();
}
