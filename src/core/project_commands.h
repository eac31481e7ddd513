#pragma once

#include <QString>
#include <functional>

class Frontend;
class ProfileFile;
class Project;
class TextTable;
struct FileDialogRequest;
struct Settings;

// What the program's one file dialog keeps between uses: its file name, and the folder of the
// file last chosen in any dialog (before the first, the folder the program was started in).
struct FileDialogState {
    QString file_name;
    QString current_folder;
};

// The file commands of the project: new, open, save and save as, with the question about
// unsaved changes. The window's menu items and the CLI both call these.
class ProjectCommands {
public:
    ProjectCommands(Project& project, Settings& settings, FileDialogState& dialog,
                    Frontend& frontend, const TextTable& texte);

    // The question before the project is replaced or the program closes, asked only while
    // there are unsaved changes. Yes saves first (also when its save-as dialog is then
    // cancelled); returns false on Cancel.
    bool ask_to_save();

    // mnu_datei_neu: a new project after the question; false on Cancel.
    bool new_project();
    // mnu_datei_oeffnen: the question, the open dialog, then read_project. True when read.
    bool open_project();
    // Read project without the question (start-up, and the open command after its dialog).
    bool read_project(const QString& path);
    // mnu_datei_speichern: into projektdatei, or through save as. True when written.
    bool save();
    // mnu_datei_speichernunter. True when written.
    bool save_as();
    // Write project to `path` (the copy offer included). True when written; a folder that
    // takes no file gets the warning of a write-protected folder, any other failure a message
    // with the path and the system's reason. `carry`: see
    // ::write_project.
    bool write_project(const QString& path, const ProfileFile* carry = nullptr);

    // "Soundmodul Dateien (*.skp)|*.skp|Alle Dateien (*.*)|*.*|" in the current language.
    QString project_filter() const;

    // Runs after a project was created or read (opened = true), before its flags are
    // cleared: the window runs the WAV analysis there and refreshes its pages.
    std::function<void(bool opened)> project_replaced;
    // Runs after the project was written (the caption, the shown page).
    std::function<void()> project_saved;

private:
    void take_current_folder();
    FileDialogRequest project_dialog_request() const;
    void remember_dialog_choice(const QString& chosen);
    static bool folder_read_only(const QString& folder);
    // "Ordner schreibgeschützt": the folder of `file_path` does not take the file.
    void warn_read_only(const QString& file_path);

    Project& project_;
    Settings& settings_;
    FileDialogState& dialog_;
    Frontend& frontend_;
    const TextTable& texte_;
};

// `pfad_dateiteil`(projektdatei) & " - " & version, or version alone for a new project.
QString window_caption(const Project& project);
