/*
 * The main window of the program: a tab bar picks one of five pages, the first four sharing a
 * scrolling sound page and the fifth a configuration page, with a status frame, a memory gauge and
 * two upload buttons below. The window wires menus, keys, drops and sound rows to the session,
 * whose project, undo history, link and busy state outlive it; the constructor plugs callbacks
 * into the session and the destructor removes them again. ts_1_Click refills the shown page from
 * the project after nearly every change. Undo and redo reconcile the sound-data flag and the
 * status line with the recordings the module last received and with the state at the last save.
 * Switching languages reloads the texts, the default locale, Qt's translators and the window size.
 */
#include "ui/main/main_window.h"

#include "core/program_version.h"
#include "core/settings.h"
#include "link/candidate_ports.h"
#include "link/module_link.h"
#include "link/upload_resume.h"
#include "text/language_locale.h"
#include "text/texts_window.h"
#include "ui/main/column_headings.h"
#include "ui/main/dialog_provider.h"
#include "ui/main/main_menus.h"
#include "ui/main/memory_gauge_frame.h"
#include "ui/main/qt_frontend.h"
#include "ui/main/readback_menu.h"
#include "ui/main/sound_page.h"
#include "ui/main/sound_player.h"
#include "ui/main/sound_quality_actions.h"
#include "ui/main/sound_row.h"
#include "ui/main/status_frame.h"
#include "ui/main/window_session.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>

namespace {

// The pages scroll inside it when the window is too small for them; it asks for the room of
// the whole page, not the few lines a scroll area asks for by default.
class PageScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    // Takes, over every page of the stack, the larger of each page's hint and minimum hint, and
    // adds the frame on both sides; e.g. pages of 600×400 and 500×700 give 600×700 plus twice the
    // frame width in each direction. Without a stacked widget inside, only the frame is returned.
    QSize sizeHint() const override {
        // Every page, not only the one shown: the window keeps its size across the tabs.
        QSize inner;
        if (auto* stack = qobject_cast<QStackedWidget*>(widget())) {
            for (int i = 0; i < stack->count(); ++i) {
                const QWidget* page = stack->widget(i);
                inner = inner.expandedTo(page->sizeHint().expandedTo(page->minimumSizeHint()));
            }
        }
        return inner + QSize(2 * frameWidth(), 2 * frameWidth());
    }
};

} // namespace

// build_ui runs first because the steps below use the status frame, the menus and the rows it
// creates.
MainWindow::MainWindow(WindowSession& session, const MainWindowOptions& options, QWidget* parent)
    : QMainWindow(parent), options_(options), session_(session) {
    setObjectName("frm_main");
    build_ui();

    DialogProvider* dialogs = options_.dialogs;
    // Without dialogs from the options the window makes its own, held in own_dialogs_ so they live
    // as long as the window.
    if (!dialogs) {
        own_dialogs_ = std::make_unique<QtDialogs>(this);
        dialogs = own_dialogs_.get();
    }
    session_.window_frontend().attach(*dialogs, *status_);
    status_->set_texte(&session_.texte());
    LinkSetup setup;
    // An explicit port list always wins; the system's ports are asked for only when allowed and no
    // list was given.
    setup.candidates = options_.use_system_ports && options_.candidate_ports.isEmpty()
                           ? system_candidate_ports()
                           : options_.candidate_ports;
    setup.firmware_update = [this](const QString& path) { firmware_update(path); };
    setup.firmware_file = options_.program_folder + QStringLiteral("/Firmware-Update.bin");
    session_.link().set_up(std::move(setup));
    // The record for resuming an interrupted upload is kept beside the settings file.
    session_.link().set_resume_record_path(
        resume_record_beside(settings_write_path(options_.program_folder)));
    connect(status_, &StatusFrame::cancel_clicked, this,
            [this] { session_.link().request_cancel(); });
    session_.commands().project_replaced = [this](bool opened) { after_project_replaced(opened); };
    // The history is marked saved before the status point is taken, so later undo steps can tell
    // when they reach this state again.
    session_.commands().project_saved = [this] {
        session_.history().mark_saved();
        mark_status_saved_point(false);
        add_recent_project(session_.settings(), session_.project().projektdatei);
        fill_recent_menu();
        show_project_name();
        ts_1_Click();
    };
    session_.history().changed = [this] { update_edit_state(); };
    setAcceptDrops(true);
    // Created before connect_actions, whose play callback uses it.
    player_ = new SoundPlayer(this);
    connect_actions();

    // F11 and F12 reach the window whichever control has the focus.
    qApp->installEventFilter(this);
}

const TextTable& MainWindow::texte() const {
    return session_.texte();
}

// The destructor undoes what the constructor installed, since the application and the session go
// on after the window.
MainWindow::~MainWindow() {
    qApp->removeEventFilter(this);
    // Switching to English removes and deletes every Qt translator this window installed.
    retranslate_qt(TextTable::English); // no translator of ours outlives the window
    QLocale::setDefault(locale_before_);
    // The children die after this body has run; what they signal then must not reach us.
    for (QObject* child : findChildren<QObject*>())
        disconnect(child, nullptr, this, nullptr);
    // The session outlives the window: nothing of it may call back into the window.
    session_.commands().project_replaced = nullptr;
    session_.commands().project_saved = nullptr;
    session_.history().changed = nullptr;
    session_.link().withdraw_firmware_update();
    // The busy state forgets the menus and controls that are about to be destroyed.
    session_.window_busy().set_controls(nullptr, {});
    session_.window_frontend().detach();
    // MainMenus is a plain struct, not a QObject child, so it is deleted here; its menus and
    // actions belong to the menu bar.
    delete menus_;
}

void MainWindow::build_ui() {
    menus_ = new MainMenus(menuBar(), this);
    new ReadbackMenu(session_, *this, menus_->mnu_schnittstelle);

    // Only the pages scroll: the tabs, the status, the gauge and the upload buttons stay in
    // the window whatever its height.
    auto* central = new QWidget(this);
    central->setObjectName("main_content");
    setCentralWidget(central);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->setSpacing(6);

    // Tab index i shows page i + 1; the fifth tab (index 4) is the configuration page.
    ts_1_ = new QTabBar(central);
    ts_1_->setObjectName("ts_1");
    ts_1_->setExpanding(false);
    ts_1_->setDrawBase(false);
    for (int i = 0; i < 5; ++i)
        ts_1_->addTab(QString());
    auto* page_frame = new QFrame(central);
    page_frame->setFrameShape(QFrame::StyledPanel);
    auto* page_layout = new QVBoxLayout(page_frame);
    page_layout->setContentsMargins(2, 2, 2, 2);
    auto* scroller = new PageScrollArea(page_frame);
    scroller->setObjectName("scroll_pages");
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    pages_ = new QStackedWidget(scroller);
    scroller->setWidget(pages_);
    pages_scroll_ = scroller;
    page_layout->addWidget(scroller);
    layout->addWidget(ts_1_);
    // A negative spacer pulls the page frame up toward the tab bar.
    layout->addSpacing(-6);
    // Stretch 1: the page frame takes all height the other rows leave.
    layout->addWidget(page_frame, 1);

    // The sound page serves pages 1 to 4 and is refilled for each; the configuration page is the
    // stack's second widget.
    sound_page_ = new SoundPage(session_.texte(), pages_);
    pages_->addWidget(sound_page_);

    config_page_ = new QWidget(pages_);
    config_page_->setObjectName("pic_konfig_1");
    auto* config_layout = new QVBoxLayout(config_page_);
    config_layout->setContentsMargins(4, 8, 4, 4);
    ts_konfig_ = new QTabWidget(config_page_);
    ts_konfig_->setObjectName("ts_konfig");
    for (int i = 0; i < 6; ++i) {
        auto* tab = new QWidget(ts_konfig_);
        tab->setObjectName(QStringLiteral("ts_konfig_page(%1)").arg(i + 1));
        ts_konfig_->addTab(tab, QString());
    }
    config_layout->addWidget(ts_konfig_);
    pages_->addWidget(config_page_);

    auto* bottom = new QHBoxLayout;
    status_ = new StatusFrame(central);
    bottom->addWidget(status_, 1);
    auto* right = new QVBoxLayout;
    gauge_ = new MemoryGaugeFrame(central);
    right->addWidget(gauge_);
    cmd_daten_uebertragen_ = new QPushButton(central);
    cmd_daten_uebertragen_->setObjectName("cmd_daten_uebertragen");
    cmd_konfiguration_uebertragen_ = new QPushButton(central);
    cmd_konfiguration_uebertragen_->setObjectName("cmd_konfiguration_uebertragen");
    right->addWidget(cmd_daten_uebertragen_);
    right->addWidget(cmd_konfiguration_uebertragen_);
    right->addStretch(1);
    bottom->addLayout(right);
    layout->addLayout(bottom);

    // These controls, and each row's open, remove and play buttons, are disabled by the busy state
    // while a long task runs, alongside the menus.
    QList<QWidget*> locked = {cmd_daten_uebertragen_, cmd_konfiguration_uebertragen_, ts_1_,
                              ts_konfig_};
    for (int r = 0; r < PageRows::row_count; ++r) {
        SoundRow* row = sound_page_->row(r);
        locked << row->open << row->remove << row->play;
    }
    session_.window_busy().set_controls(menus_, locked);

    setWindowTitle(version_string());
    // Last, because retranslate sets texts on every widget made above.
    retranslate();
}

// Needs the menus and widgets from build_ui.
void MainWindow::connect_actions() {
    connect(menus_->mnu_datei_neu, &QAction::triggered, this, &MainWindow::mnu_datei_neu_Click);
    connect(menus_->mnu_datei_oeffnen, &QAction::triggered, this,
            &MainWindow::mnu_datei_oeffnen_Click);
    connect(menus_->mnu_datei_speichern, &QAction::triggered, this,
            &MainWindow::mnu_datei_speichern_Click);
    connect(menus_->mnu_datei_speichernunter, &QAction::triggered, this,
            &MainWindow::mnu_datei_speichernunter_Click);
    connect(menus_->mnu_datei_beenden, &QAction::triggered, this, &QWidget::close);
    connect(menus_->edit_undo, &QAction::triggered, this, &MainWindow::undo);
    connect(menus_->edit_redo, &QAction::triggered, this, &MainWindow::redo);
    // Recordings swapped for copies (a loop, matched loudness): shown, marked, one step.
    auto sounds_replaced = [this] {
        analyse_sounds();
        ts_1_Click();
        mark_sounddaten_changed();
        session_.history().commit();
    };
    // Nothing happens while busy or when the match reports no change.
    connect(menus_->edit_loudness, &QAction::triggered, this, [this, sounds_replaced] {
        if (!session_.window_busy().is_busy() &&
            match_driving_loudness(session_.project(), session_.window_frontend(),
                                   session_.texte()))
            sounds_replaced();
    });
    connect(menus_->mnu_datei_firmwareupdate, &QAction::triggered, this,
            [this] { firmware_update(QString()); });
    connect(menus_->mnu_schnittstelle_suchen, &QAction::triggered, this,
            &MainWindow::mnu_schnittstelle_suchen_Click);
    for (int i = 0; i < 3; ++i)
        connect(menus_->mnu_sprache_nr[i], &QAction::triggered, this,
                [this, i] { apply_language(i); });
    connect(menus_->mnu_hilfe_diagnose, &QAction::triggered, this,
            &MainWindow::open_diagnostics_requested);
    connect(menus_->mnu_hilfe_info, &QAction::triggered, this, &MainWindow::open_about_requested);
    connect(menus_->mnu_hilfe_bedienungsanleitung, &QAction::triggered, this,
            &MainWindow::open_manual_requested);
    connect(menus_->mnu_datei_klang_depot, &QAction::triggered, this,
            &MainWindow::open_klang_depot_requested);
    // The three download items emit their index: 0 for firmware, 1 for sounds, 2 for the Tonlotse
    // item.
    const std::array<QAction*, 3> downloads = {menus_->mnu_datei_firmware_laden,
                                               menus_->mnu_datei_sounds_laden,
                                               menus_->mnu_datei_tonlotse_laden};
    for (int i = 0; i < 3; ++i)
        connect(downloads[i], &QAction::triggered, this,
                [this, i] { emit open_download_requested(i); });

    connect(cmd_daten_uebertragen_, &QPushButton::clicked, this,
            &MainWindow::cmd_daten_uebertragen_Click);
    connect(cmd_konfiguration_uebertragen_, &QPushButton::clicked, this,
            &MainWindow::cmd_konfiguration_uebertragen_Click);
    // Both a tab change and scrolling the sound list refill the rows from the project.
    connect(ts_1_, &QTabBar::currentChanged, this, [this] { ts_1_Click(); });
    connect(ts_konfig_, &QTabWidget::currentChanged, this, [this] { redraw_column_headings(); });
    connect(sound_page_, &SoundPage::scrolled, this, [this] { ts_1_Click(); });
    // A change of room refills the rows only while the first tab is shown.
    connect(sound_page_, &SoundPage::rows_room_changed, this, [this] {
        if (sound_page_index() == 1)
            ts_1_Click();
    });

    for (int r = 0; r < PageRows::row_count; ++r) {
        SoundRow* row = sound_page_->row(r);
        connect(row, &SoundRow::open_clicked, this, &MainWindow::row_open);
        connect(row, &SoundRow::delete_clicked, this, &MainWindow::row_delete);
        connect(row, &SoundRow::play_clicked, this, &MainWindow::row_play);
        // The row's slot number is read at click time; 0 means the row shows no slot and is
        // ignored, as is any click while busy.
        connect(row, &SoundRow::seam_clicked, this, [this, sounds_replaced](int r) {
            const int slot = sound_page_->rows().slot[r];
            if (slot == 0 || session_.window_busy().is_busy())
                return;
            open_loop_view(this, session_.texte(), session_.project(), slot, sounds_replaced,
                           [this](const QString& path) {
                               // Without an audio device the loop is not played; a status text
                               // says so instead.
                               if (SoundPlayer::has_audio_device())
                                   player_->play_and_wait(path);
                               else
                                   session_.window_frontend().set_status(
                                       session_.texte()(txt_no_audio_device));
                           });
        });
        connect(row, &SoundRow::filename_changed, this, &MainWindow::row_filename_changed);
        connect(row, &SoundRow::filename_edited, this, &MainWindow::row_filename_edited);
        connect(row, &SoundRow::mode_toggled, this, &MainWindow::row_mode);
        connect(row, &SoundRow::output_toggled, this, &MainWindow::row_output);
        connect(row, &SoundRow::files_dropped, this, &MainWindow::row_files_dropped);
    }
}

// Turns the tab index 0..4 into page number 1..5.
int MainWindow::sound_page_index() const {
    return ts_1_->currentIndex() + 1;
}

// Tab i takes text 19 + i and configuration tab i text 24 + i; the recent-projects menu is rebuilt
// so its clear entry changes language too.
void MainWindow::retranslate() {
    menus_->retranslate(session_.texte());
    menus_->check_language(session_.texte().sprache());
    for (int i = 0; i < 5; ++i)
        ts_1_->setTabText(i, session_.texte()[19 + i]);
    for (int i = 0; i < 6; ++i)
        ts_konfig_->setTabText(i, session_.texte()[24 + i]);
    status_->setTitle(session_.texte()[30]);
    gauge_->setTitle(session_.texte()[31]);
    cmd_daten_uebertragen_->setText(session_.texte()[43]);
    cmd_konfiguration_uebertragen_->setText(session_.texte()[44]);
    sound_page_->retranslate();
    fill_recent_menu();
}

// Order matters: texts, then locale and Qt translators, then widget texts, then the texts that
// depend on the decimal separator.
void MainWindow::apply_language(int sprache) {
    session_.texte().apply_language(sprache);
    // Every number the program formats follows the chosen language.
    QLocale::setDefault(language_locale(session_.texte().sprache()));
    retranslate_qt(session_.texte().sprache());
    retranslate();
    // The window's own status texts in the new language; others would stay in the old one.
    note_foreign_status();
    show_window_status(status_maker_);
    // Durations and the memory gauge are reformatted for every slot, 1 to slot_count, with the new
    // decimal separator.
    const QChar sep = decimal_separator();
    for (int n = 1; n <= Project::slot_count; ++n) {
        SoundSlot& slot = session_.project().slot(n);
        slot.duration_text = duration_text(slot.data_length, slot.sample_rate, sep);
    }
    show_speicherbelegung(speicherbelegung(session_.project().used_bytes, sep));
    ts_1_Click();
    // Resizing waits until started_ is set, so a language applied before that leaves the size
    // alone.
    if (started_)
        refit();
    emit language_applied();
}

// Page 5 shows the configuration page; pages 1..4 refill the sound page and record each row's
// filename in filled_names_.
void MainWindow::ts_1_Click() {
    const int page = sound_page_index();
    if (page == 5) {
        pages_->setCurrentWidget(config_page_);
        redraw_column_headings();
        emit config_page_shown();
        return;
    }
    pages_->setCurrentWidget(sound_page_);
    sound_page_->fill(page, session_.project());
    for (int r = 0; r < PageRows::row_count; ++r)
        filled_names_[r] = session_.project().slot(sound_page_->rows().slot[r]).filename;
}

void MainWindow::refresh_sound_page() {
    ts_1_Click();
}

// The first flag is true for pages 1..4, the second only for pages 2 and 3.
void MainWindow::redraw_column_headings() {
    const int page = sound_page_index();
    sound_page_->headings()->redraw(session_.texte(), page <= 4, page == 2 || page == 3);
}

void MainWindow::show_speicherbelegung(const MemoryGauge& gauge) {
    gauge_->show_gauge(gauge);
}

// Follows the default locale apply_language sets; an empty decimal point falls back to a comma.
QChar MainWindow::decimal_separator() const {
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QLatin1Char(',') : point.at(0);
}

AnalysisContext MainWindow::analysis_context() {
    return AnalysisContext{session_.window_frontend(),
                           session_.texte(),
                           session_.window_busy(),
                           decimal_separator(),
                           this,
                           nullptr};
}

bool MainWindow::analyse_sounds() {
    return ::analyse_sounds(session_.project(), analysis_context());
}

// While the sound data is marked changed that status stays; otherwise the configuration message is
// shown, built by a maker so it can be remade in another language.
void MainWindow::status_konfiguration_changed() {
    if (session_.project().sounddaten_changed)
        return;
    show_window_status([this] {
        return session_.texte()[233] + session_.texte()[234] + session_.texte()[235] +
               session_.texte()[236];
    });
}

void MainWindow::mark_sounddaten_changed() {
    mark_sounddaten_changed(recordings());
}

// clean_recordings_ is taken only at the first change after a clean state, so it keeps the
// recordings from before the first of several edits; history_step compares against it.
void MainWindow::mark_sounddaten_changed(const QStringList& before) {
    if (!session_.project().sounddaten_changed)
        clean_recordings_ = before;
    show_window_status(
        [this] { return session_.texte()[230] + session_.texte()[231] + session_.texte()[232]; });
    // Configuration upload is off while the sound data is changed; history_step turns it back on.
    cmd_konfiguration_uebertragen_->setEnabled(false);
    session_.project().sounddaten_changed = true;
}

// The shown text is kept so note_foreign_status can tell later whether another part overwrote it.
void MainWindow::show_window_status(std::function<QString()> maker) {
    note_foreign_status();
    status_maker_ = std::move(maker);
    session_.window_frontend().set_status(status_maker_ ? status_maker_() : QString());
    status_shown_ = status_->status()->text();
}

// A text another part wrote (a transfer, the search) cannot be remade, and after it the state
// at the last save no longer tells what the module holds.
void MainWindow::note_foreign_status() {
    // The line still shows what the window last wrote: nothing to note.
    if (status_->status()->text() == status_shown_)
        return;
    status_maker_ = nullptr;
    status_shown_ = status_->status()->text();
    foreign_since_saved_ = true;
}

// replaced is true after opening or a new project, false after saving.
void MainWindow::mark_status_saved_point(bool replaced) {
    if (replaced) {
        // Opening or a new project empties the status line.
        status_maker_ = nullptr;
        status_shown_.clear();
        saved_status_ = [] { return QString(); };
        saved_sounddaten_changed_ = false;
    } else {
        note_foreign_status();
        // An empty status is stored as a maker of an empty text; a foreign status leaves a null
        // maker, because note_foreign_status just dropped it, which stops history_step from
        // restoring it.
        saved_status_ = status_shown_.isEmpty() ? std::function<QString()>([] { return QString(); })
                                                : status_maker_;
        saved_sounddaten_changed_ = session_.project().sounddaten_changed;
    }
    saved_recordings_ = recordings();
    foreign_since_saved_ = false;
}

// Filenames of slots 1 to slot_count in slot order, so lists compare slot by slot.
QStringList MainWindow::recordings() const {
    QStringList names;
    for (int n = 1; n <= Project::slot_count; ++n)
        names << session_.project().slot(n).filename;
    return names;
}

// F11 starts the data upload; F12 enters the test mode on the link and asks for the diagnostics
// window.
void MainWindow::hidden_key(int key) {
    // A second transfer must not start while one runs: the keys wait for the window.
    if (session_.window_busy().is_busy())
        return;
    if (key == Qt::Key_F11) {
        cmd_daten_uebertragen_Click();
    } else if (key == Qt::Key_F12) {
        session_.link().enter_pruefmodus();
        emit open_diagnostics_requested();
    }
}

// Installed on the application, so it sees events for every object, including the pages' scroll
// viewport and controls in other windows.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The sound list grows and shrinks with the room the window gives the pages.
    if (event->type() == QEvent::Resize && pages_scroll_ && watched == pages_scroll_->viewport())
        sound_page_->set_available_height(static_cast<QResizeEvent*>(event)->size().height());
    // Returning true keeps the event from the text field, which then cannot claim the key, so the
    // shortcut goes to the undo or redo action; only widgets in this window are affected.
    if (event->type() == QEvent::ShortcutOverride) {
        // A text field would take Ctrl+Z for its own text; the project's undo covers typing
        // too (keystrokes in one field are one step), so the window's items get the keys.
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->window() == this &&
            (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
             key->keyCombination() == QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z)))
            return true;
    }
    // Auto-repeats are dropped so holding the key does not start the task over and over; keys in
    // other windows pass on.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* w = qobject_cast<QWidget*>(watched);
        if ((key->key() == Qt::Key_F11 || key->key() == Qt::Key_F12) && w && w->window() == this &&
            !key->isAutoRepeat()) {
            hidden_key(key->key());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Qt's own dialogs (buttons of the message boxes, the file dialogs) speak the chosen
// language; English needs no translator.
void MainWindow::retranslate_qt(int sprache) {
    // The old translators are removed and deleted first, so switching languages never stacks
    // catalogues.
    for (QTranslator* t : qt_translators_) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    qt_translators_.clear();
    // Only German and French load Qt catalogues; for any other language the translators are only
    // cleared.
    const char* code = sprache == TextTable::German   ? "de"
                       : sprache == TextTable::French ? "fr"
                                                      : nullptr;
    if (!code)
        return;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Each catalogue is tried by name, e.g. "qtbase_de" in Qt's translations folder; one that
    // fails to load is deleted and skipped, the others still install.
    for (const char* catalogue : {"qtbase_", "qtmultimedia_", "qtserialport_"}) {
        auto* t = new QTranslator;
        if (t->load(QLatin1String(catalogue) + QLatin1String(code), folder)) {
            QCoreApplication::installTranslator(t);
            qt_translators_.push_back(t);
        } else {
            delete t;
        }
    }
}

void MainWindow::undo() {
    history_step(&ProjectHistory::undo);
}

void MainWindow::redo() {
    history_step(&ProjectHistory::redo);
}

// The rows and pages show the restored state; changed recordings must be analysed and
// uploaded again, other changes only need the configuration uploaded.
void MainWindow::history_step(bool (ProjectHistory::*step)()) {
    // Nothing happens while busy or when the history had no step to take.
    if (session_.window_busy().is_busy())
        return;
    const QStringList before = recordings();
    if (!(session_.history().*step)())
        return;
    // Changed recordings need a new analysis, after which the sound-data flag is set or cleared as
    // below.
    if (recordings() != before) {
        analyse_sounds();
        // The flag clears only when the recordings equal clean_recordings_, slot by slot.
        if (session_.project().sounddaten_changed && recordings() == clean_recordings_) {
            // Back to the recordings the module holds: only the configuration may differ.
            session_.project().sounddaten_changed = false;
            cmd_konfiguration_uebertragen_->setEnabled(true);
            status_konfiguration_changed();
        } else {
            mark_sounddaten_changed(before);
        }
    } else {
        status_konfiguration_changed();
    }
    // Back at the saved state with nothing sent meanwhile: the status as it was then.
    note_foreign_status();
    // The saved status returns only if all hold: the history is at the saved state, no foreign
    // text appeared since, a maker was saved and the recordings match those at saving.
    if (session_.history().at_saved_state() && !foreign_since_saved_ && saved_status_ &&
        recordings() == saved_recordings_) {
        show_window_status(saved_status_);
        session_.project().sounddaten_changed = saved_sounddaten_changed_;
        // The upload button follows the restored flag: enabled only when the sound data is not
        // changed.
        cmd_konfiguration_uebertragen_->setEnabled(!session_.project().sounddaten_changed);
    }
    ts_1_Click();
    emit project_restored();
    update_edit_state();
}

// Called by the history's changed callback and after each undo or redo.
void MainWindow::update_edit_state() {
    menus_->edit_undo->setEnabled(session_.history().can_undo());
    menus_->edit_redo->setEnabled(session_.history().can_redo());
    // The reader and new project clear the flag only after the pages were refreshed.
    setWindowModified(session_.project().projekt_changed && !session_.history().at_saved_state());
}

// Rebuilt from scratch each time: after a language switch, after saving, after a missing file and
// after clearing.
void MainWindow::fill_recent_menu() {
    QMenu* menu = menus_->recent_projects;
    menu->clear();
    for (int i = 0; i < session_.settings().recent.size(); ++i) {
        const QString path = session_.settings().recent.at(i);
        // Name and folder: projects of the same name in different folders stay apart.
        const QFileInfo info(path);
        QString folder = QDir::toNativeSeparators(info.absolutePath());
        constexpr int longest_folder = 48;
        // A folder longer than 48 characters keeps its first 23 and last 24 around an ellipsis, 48
        // in all.
        if (folder.size() > longest_folder)
            folder = folder.left(longest_folder / 2 - 1) + QChar(0x2026) +
                     folder.right(longest_folder / 2);
        const QString shown = info.fileName() + QStringLiteral(" \u2014 ") + folder;
        // The leading "&1", "&2" and so on give mnemonics; ampersands in names are doubled so they
        // show as text instead of marking a mnemonic.
        QAction* a = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(
            QString(shown).replace(QLatin1Char('&'), QStringLiteral("&&"))));
        a->setObjectName(QStringLiteral("mnu_datei_zuletzt(%1)").arg(i));
        a->setToolTip(path);
        a->setStatusTip(path);
        // A project that is gone stays in the list, greyed, until the list is cleared.
        a->setEnabled(QFileInfo(path).isFile());
        // The path is captured by value, so each entry keeps its own path after the settings list
        // changes.
        connect(a, &QAction::triggered, this, [this, path] { open_project_file(path); });
    }
    menu->addSeparator();
    QAction* clear = menu->addAction(session_.texte()(txt_clear_list));
    clear->setObjectName(QStringLiteral("mnu_datei_zuletzt_leeren"));
    clear->setEnabled(!session_.settings().recent.isEmpty());
    // Clearing the list rebuilds the menu, leaving only the greyed clear entry.
    connect(clear, &QAction::triggered, this, [this] {
        session_.settings().recent.clear();
        fill_recent_menu();
    });
}

// A missing file shows a status with its path and greys its entry on rebuild; declining to save
// first cancels the open.
void MainWindow::open_project_file(const QString& path) {
    if (session_.window_busy().is_busy())
        return;
    if (!QFileInfo(path).isFile()) {
        show_window_status([this, path] {
            return session_.texte()(txt_file_missing) + QStringLiteral("\r\n") + path;
        });
        fill_recent_menu();
        return;
    }
    if (!session_.commands().ask_to_save())
        return;
    session_.commands().read_project(path);
}

namespace {

// Returns the first local file ending in ".skp" in any case, e.g. "Lok.SKP"; an empty string when
// there is none.
QString dropped_project(const QMimeData* data) {
    if (!data || !data->hasUrls())
        return {};
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile() &&
            url.toLocalFile().endsWith(QStringLiteral(".skp"), Qt::CaseInsensitive))
            return url.toLocalFile();
    }
    return {};
}

} // namespace

// A drag is accepted only if it carries a project file and the window is idle.
void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!session_.window_busy().is_busy() && !dropped_project(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QString path = dropped_project(event->mimeData());
    // Busy is checked again because a task may have started while the drag was held.
    if (path.isEmpty() || session_.window_busy().is_busy()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    open_project_file(path);
}

QSize MainWindow::screen_area() const {
    // Falls back to the primary screen, and to a 16384-pixel square when there is no screen at
    // all.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize(1 << 14, 1 << 14);
}

// Room for the title bar and the frame, which the window does not know before it is shown.
static QSize room_in(QSize available) {
    // E.g. an available area of 1920×1040 leaves 1904×992.
    return available - QSize(16, 48);
}

// A stored size is used only if both sides are positive; otherwise the window takes its hint,
// widened to two thirds of the room's width and nine tenths of its height.
void MainWindow::fit_to_screen() {
    const QSize room = room_in(screen_area());
    QSize want(session_.settings().window_width, session_.settings().window_height);
    if (want.width() <= 0 || want.height() <= 0) {
        // Most of the screen: the sound list then shows as many rows as it can.
        want = sizeHint().expandedTo(QSize(room.width() * 2 / 3, room.height() * 9 / 10));
    }
    // The room caps the size, but the minimum hint is applied last and wins over it.
    resize(want.boundedTo(room).expandedTo(minimumSizeHint()));
}

void MainWindow::fit_into(QSize available) {
    refresh_size_hints();
    // The window's hint can lag behind its pages' (cached layouts): the room the pages ask
    // for decides too.
    const QSize more = (pages_scroll_->sizeHint() - pages_scroll_->size()).expandedTo(QSize(0, 0));
    const QSize want = sizeHint().expandedTo(size() + more);
    resize(want.boundedTo(room_in(available)).expandedTo(minimumSizeHint()));
}

// The pages' hints change with their content (a language, a column filled): the layouts
// answer with the old ones until their pending requests have run.
void MainWindow::refresh_size_hints() {
    // Pending layout requests run first so the hints read below are current.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    layout()->invalidate();
    layout()->activate();
}

void MainWindow::refit() {
    refresh_size_hints();
    // A longer caption of the new language widens the window as far as the screen allows.
    const QSize room = room_in(screen_area());
    const QSize least = minimumSizeHint();
    // A maximized or full-screen window keeps its size.
    if (isMaximized() || isFullScreen())
        return;
    // Grows to at least the minimum, is capped at the room, then the minimum again wins if the
    // room is smaller.
    resize(size().expandedTo(least).boundedTo(room).expandedTo(least));
}
