#pragma once

#include "core/frontend.h"
#include "core/project.h"
#include "core/project_commands.h"
#include "core/project_history.h"
#include "core/settings.h"
#include "sound/flash_image.h"
#include "sound/sound_analysis.h"
#include "text/text_table.h"
#include "ui/main/sound_page_rows.h"
#include "ui/main/window_busy_state.h"

#include <QLocale>
#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class DialogProvider;
class MemoryGaugeFrame;
class ModuleLink;
class ProjectUploadImage;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTabBar;
class QTabWidget;
class QTranslator;
class QtFrontend;
class WindowSession;
class SoundPage;
class SoundPlayer;
class StatusFrame;
struct MainMenus;

struct MainWindowOptions {
    // Where soundmodul.ini, fahrstufen.log and Firmware-Update.bin live (no trailing '/').
    QString program_folder;
    // A project to open at start in place of the last one (the file the desktop passes).
    QString project_file;
    // Message boxes and file dialogs; null = the Qt dialogs.
    DialogProvider* dialogs = nullptr;
    // The ports the module search tries; empty = the system's serial ports.
    QStringList candidate_ports;
    bool use_system_ports = true;
};

// `frm_main`: shows the session's project, link, flash image and texts. The session is
// handed over by its owner and outlives the window.
class MainWindow : public QMainWindow, private SoundPageView {
    Q_OBJECT
public:
    MainWindow(WindowSession& session, const MainWindowOptions& options, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The load step: settings, language, last or new project, the window shown, analysis,
    // line settings and, unless the settings fix the port, the module search.
    void start();

    const TextTable& texte() const;
    const QString& program_folder() const { return options_.program_folder; }
    SoundPage* sound_page() const { return sound_page_; }

    // `pic_konfig_1` and its tab strip `ts_konfig`: the configuration pages go in here.
    QWidget* config_page() const { return config_page_; }
    QTabWidget* config_tabs() const { return ts_konfig_; }

    // Selected tab of `ts_1`, 1..5.
    int sound_page_index() const;

    // --- Handlers that other parts call -------------------------------------------------
    void ts_1_Click();                   // refreshes the page that is shown
    void apply_language(int sprache);    // mnu_sprache_nr(sprache)
    void status_konfiguration_changed(); // the configuration must be uploaded again
    void mark_sounddaten_changed();      // the sounds must be uploaded again
    // The same, with the recordings as they stood before the change (for undo).
    void mark_sounddaten_changed(const QStringList& before);
    bool analyse_sounds();
    void mnu_schnittstelle_suchen_Click();
    void cmd_daten_uebertragen_Click();
    void cmd_konfiguration_uebertragen_Click();
    void firmware_update(const QString& path);
    void mnu_datei_neu_Click();
    void mnu_datei_oeffnen_Click();
    void mnu_datei_speichern_Click();
    void mnu_datei_speichernunter_Click();
    void redraw_column_headings();
    void undo();
    void redo();
    // Opens `path` after the save question (recent projects, dropped files).
    void open_project_file(const QString& path);

    // The size the content asks for, cut to a screen's free area of `available` logical
    // pixels (the pictures of the window); the pages scroll inside where it is too small.
    void fit_into(QSize available);
    // The size the window opens at on a screen's free area: as it was closed, else most of it.
    void fit_to_screen();

    // The F11/F12 keys as the window handles them (tests press them through here too).
    void hidden_key(int key);

signals:
    // The texts of a new language are in the table: captions built elsewhere follow.
    void language_applied();
    // A new or opened project replaced the one shown: controls bound to it refresh.
    void project_replaced();
    // Undo or redo put an earlier state of the project back: controls bound to it refresh.
    void project_restored();
    // The configuration tab was selected (or re-selected) in `ts_1`.
    void config_page_shown();

    // What the secondary windows' owner opens: mnu_hilfe_diagnose (and F12 after setting
    // `pruefmodus`), the hidden word in the first row's file field (the debugger),
    // mnu_hilfe_info, mnu_hilfe_bedienungsanleitung, mnu_datei_firmware_laden (page 0),
    // mnu_datei_sounds_laden (1), mnu_datei_tonlotse_laden (2) and mnu_datei_klang_depot.
    void open_diagnostics_requested();
    void open_debugger_requested();
    void open_about_requested();
    void open_manual_requested();
    void open_download_requested(int page);
    void open_klang_depot_requested();
    // Shutdown: the windows that close with the program close now.
    void closing();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // SoundPageView
    void show_speicherbelegung(const MemoryGauge& gauge) override;
    void refresh_sound_page() override;

    void build_ui();
    void connect_actions();
    void retranslate();
    void clear_slots();
    void write_settings_file();
    // [DEBUG] TRACE=1: the frame trace goes to trace.log beside fahrstufen.log.
    void start_trace();
    void show_project_name();
    void after_project_replaced(bool opened);
    void history_step(bool (ProjectHistory::*step)());
    void update_edit_state();
    void fill_recent_menu();
    void retranslate_qt(int sprache);
    QSize screen_area() const;
    // The status line's own texts, made again after a language switch.
    void show_window_status(std::function<QString()> maker);
    void note_foreign_status();
    // The project was saved (or replaced): undo back to here gives this status again.
    void mark_status_saved_point(bool replaced);
    void refit(); // after a language switch: at least the least size of the new captions
    void refresh_size_hints();
    QChar decimal_separator() const;
    AnalysisContext analysis_context();
    void run_with_upload_image(const std::function<void(ProjectUploadImage&)>& transfer);

    // Slot rows
    void row_open(int r);
    void row_files_dropped(int r, const QStringList& paths);
    // Puts `path` (or the converted copy the user accepts) into row r's slot.
    bool row_take_file(int r, const QString& path);
    void row_delete(int r);
    void row_play(int r);
    void row_filename_changed(int r, const QString& text);
    void row_filename_edited(int r);
    void row_mode(int r, int mode);
    void row_output(int r, int output, bool on);
    QString row_path(const QString& text) const;
    // The file names of slots 1..63.
    QStringList recordings() const;
    void recordings_edited(const QStringList& before);
    // Anhören in the conversion offer; a note when there is no audio device.
    void play_preview(const QString& wav);

    MainWindowOptions options_;
    WindowSession& session_;
    std::unique_ptr<DialogProvider> own_dialogs_;
    SoundPlayer* player_ = nullptr;
    std::array<QString, PageRows::row_count> filled_names_;
    // The recordings as they stood when the sounds last needed no upload: an undo back to
    // them needs none again.
    QStringList clean_recordings_;
    std::function<QString()> status_maker_; // null: the status is not the window's own
    QString status_shown_;
    std::function<QString()> saved_status_; // null: not known
    bool foreign_since_saved_ = false;
    QStringList saved_recordings_;
    bool saved_sounddaten_changed_ = false;

    MainMenus* menus_ = nullptr;
    QTabBar* ts_1_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QScrollArea* pages_scroll_ = nullptr;
    SoundPage* sound_page_ = nullptr;
    QWidget* config_page_ = nullptr;
    QTabWidget* ts_konfig_ = nullptr;
    StatusFrame* status_ = nullptr;
    MemoryGaugeFrame* gauge_ = nullptr;
    QPushButton* cmd_daten_uebertragen_ = nullptr;
    QPushButton* cmd_konfiguration_uebertragen_ = nullptr;
    bool started_ = false;
    QLocale locale_before_; // the default number format before the window set the language's
    bool sound_folder_chosen_ = false; // a recording was chosen through the dialog

    std::vector<QTranslator*> qt_translators_;
};
