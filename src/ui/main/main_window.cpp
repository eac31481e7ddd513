#include "ui/main/main_window.h"

#include "core/program_version.h"
#include "core/settings.h"
#include "link/candidate_ports.h"
#include "link/module_link.h"
#include "link/qt_serial_port.h"
#include "link/upload_resume.h"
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

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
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

// Asks for the room of its whole content, as the window did before it could scroll; only
// on a screen too small for that does the window let it scroll.
class ContentScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override {
        return with_frame(widget() ? widget()->sizeHint() : QSize());
    }
    QSize minimumSizeHint() const override {
        return may_scroll_ || !widget() ? QScrollArea::minimumSizeHint()
                                        : with_frame(widget()->minimumSizeHint());
    }
    void set_may_scroll(bool on) {
        may_scroll_ = on;
        updateGeometry();
    }

private:
    QSize with_frame(QSize s) const { return s + QSize(2 * frameWidth(), 2 * frameWidth()); }
    bool may_scroll_ = false;
};

} // namespace

MainWindow::MainWindow(const MainWindowOptions& options, QWidget* parent)
    : QMainWindow(parent), options_(options), image_(std::make_unique<FlashImage>()) {
    setObjectName("frm_main");
    build_ui();

    DialogProvider* dialogs = options_.dialogs;
    if (!dialogs) {
        own_dialogs_ = std::make_unique<QtDialogs>(this);
        dialogs = own_dialogs_.get();
    }
    frontend_ = std::make_unique<QtFrontend>(*dialogs, *status_);
    status_->set_texte(&texte_);
    SerialPort* port = options_.port;
    if (!port) {
        own_port_ = std::make_unique<QtSerialPort>();
        port = own_port_.get();
    }
    link_ = std::make_unique<ModuleLink>(*port, *frontend_, busy_, texte_);
    link_->candidates = options_.use_system_ports && options_.candidate_ports.isEmpty()
                            ? system_candidate_ports()
                            : options_.candidate_ports;
    link_->firmware_update = [this](const QString& path) { firmware_update(path); };
    link_->firmware_file = options_.program_folder + QStringLiteral("/Firmware-Update.bin");
    link_->set_resume_record_path(
        resume_record_beside(settings_write_path(options_.program_folder)));
    connect(status_, &StatusFrame::cancel_clicked, this, [this] { link_->request_cancel(); });
    commands_ =
        std::make_unique<ProjectCommands>(project_, settings_, dialog_state_, *frontend_, texte_);
    commands_->project_replaced = [this](bool opened) { after_project_replaced(opened); };
    commands_->project_saved = [this] {
        history_.mark_saved();
        add_recent_project(settings_, project_.projektdatei);
        fill_recent_menu();
        show_project_name();
        ts_1_Click();
    };
    history_.changed = [this] { update_edit_state(); };
    setAcceptDrops(true);
    player_ = new SoundPlayer(this);
    connect_actions();

    // F11 and F12 reach the window whichever control has the focus.
    qApp->installEventFilter(this);
}

MainWindow::~MainWindow() {
    qApp->removeEventFilter(this);
    retranslate_qt(TextTable::English); // no translator of ours outlives the window
    // The children die after this body has run; what they signal then must not reach us.
    for (QObject* child : findChildren<QObject*>())
        disconnect(child, nullptr, this, nullptr);
    delete menus_;
}

Frontend& MainWindow::frontend() {
    return *frontend_;
}

void MainWindow::build_ui() {
    menus_ = new MainMenus(menuBar(), this);
    new ReadbackMenu(*this, menus_->schnittstelle);

    // The window scrolls where a small screen cannot show all of it.
    auto* scroller = new ContentScrollArea(this);
    scroller->setObjectName("scroll_main");
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    setCentralWidget(scroller);
    auto* central = new QWidget(scroller);
    central->setObjectName("main_content");
    scroller->setWidget(central);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->setSpacing(6);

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
    pages_ = new QStackedWidget(page_frame);
    page_layout->addWidget(pages_);
    layout->addWidget(ts_1_);
    layout->addSpacing(-6);
    layout->addWidget(page_frame, 1);

    sound_page_ = new SoundPage(texte_, pages_);
    pages_->addWidget(sound_page_);

    konfig_page_ = new QWidget(pages_);
    konfig_page_->setObjectName("pic_konfig_1");
    auto* konfig_layout = new QVBoxLayout(konfig_page_);
    konfig_layout->setContentsMargins(4, 8, 4, 4);
    ts_konfig_ = new QTabWidget(konfig_page_);
    ts_konfig_->setObjectName("ts_konfig");
    for (int i = 0; i < 6; ++i) {
        auto* tab = new QWidget(ts_konfig_);
        tab->setObjectName(QStringLiteral("ts_konfig_page(%1)").arg(i + 1));
        ts_konfig_->addTab(tab, QString());
    }
    konfig_layout->addWidget(ts_konfig_);
    pages_->addWidget(konfig_page_);

    auto* bottom = new QHBoxLayout;
    status_ = new StatusFrame(central);
    bottom->addWidget(status_, 1);
    auto* right = new QVBoxLayout;
    gauge_ = new MemoryGaugeFrame(central);
    right->addWidget(gauge_);
    cmd_daten_ = new QPushButton(central);
    cmd_daten_->setObjectName("cmd_daten_uebertragen");
    cmd_konfig_ = new QPushButton(central);
    cmd_konfig_->setObjectName("cmd_konfiguration_uebertragen");
    right->addWidget(cmd_daten_);
    right->addWidget(cmd_konfig_);
    right->addStretch(1);
    bottom->addLayout(right);
    layout->addLayout(bottom);

    QList<QWidget*> locked = {cmd_daten_, cmd_konfig_, ts_1_, ts_konfig_};
    for (int r = 0; r < PageRows::row_count; ++r) {
        SoundRow* row = sound_page_->row(r);
        locked << row->open << row->remove << row->play;
    }
    busy_.set_controls(menus_, locked);

    setWindowTitle(version_string());
    retranslate();
}

void MainWindow::connect_actions() {
    connect(menus_->datei_neu, &QAction::triggered, this, &MainWindow::mnu_datei_neu_Click);
    connect(menus_->datei_oeffnen, &QAction::triggered, this, &MainWindow::mnu_datei_oeffnen_Click);
    connect(menus_->datei_speichern, &QAction::triggered, this,
            &MainWindow::mnu_datei_speichern_Click);
    connect(menus_->datei_speichernunter, &QAction::triggered, this,
            &MainWindow::mnu_datei_speichernunter_Click);
    connect(menus_->datei_beenden, &QAction::triggered, this, &QWidget::close);
    connect(menus_->bearbeiten_rueckgaengig, &QAction::triggered, this, &MainWindow::undo);
    connect(menus_->bearbeiten_wiederholen, &QAction::triggered, this, &MainWindow::redo);
    // Recordings swapped for copies (a loop, matched loudness): shown, marked, one step.
    auto sounds_replaced = [this] {
        analyse_sounds();
        ts_1_Click();
        mark_sounddaten_changed();
        history_.commit();
    };
    connect(menus_->bearbeiten_lautheit, &QAction::triggered, this, [this, sounds_replaced] {
        if (!busy_.is_busy() && match_driving_loudness(project_, *frontend_, texte_))
            sounds_replaced();
    });
    connect(menus_->datei_firmwareupdate, &QAction::triggered, this,
            [this] { firmware_update(QString()); });
    connect(menus_->schnittstelle_suchen, &QAction::triggered, this,
            &MainWindow::mnu_schnittstelle_suchen_Click);
    for (int i = 0; i < 3; ++i)
        connect(menus_->sprache_nr[i], &QAction::triggered, this, [this, i] { apply_language(i); });
    auto hook = [this](QAction* action, std::function<void()> WindowHooks::*member) {
        connect(action, &QAction::triggered, this, [this, member] {
            if (hooks_.*member)
                (hooks_.*member)();
        });
    };
    hook(menus_->hilfe_diagnose, &WindowHooks::open_diagnostics);
    hook(menus_->hilfe_info, &WindowHooks::open_about);
    hook(menus_->hilfe_bedienungsanleitung, &WindowHooks::open_manual);
    hook(menus_->datei_klang_depot, &WindowHooks::open_klang_depot);
    const std::array<QAction*, 3> downloads = {
        menus_->datei_firmware_laden, menus_->datei_sounds_laden, menus_->datei_tonlotse_laden};
    for (int i = 0; i < 3; ++i)
        connect(downloads[i], &QAction::triggered, this, [this, i] {
            if (hooks_.open_download)
                hooks_.open_download(i);
        });

    connect(cmd_daten_, &QPushButton::clicked, this, &MainWindow::cmd_daten_uebertragen_Click);
    connect(cmd_konfig_, &QPushButton::clicked, this,
            &MainWindow::cmd_konfiguration_uebertragen_Click);
    connect(ts_1_, &QTabBar::currentChanged, this, [this] { ts_1_Click(); });
    connect(ts_konfig_, &QTabWidget::currentChanged, this, [this] { redraw_column_headings(); });
    connect(sound_page_, &SoundPage::scrolled, this, [this] { ts_1_Click(); });

    for (int r = 0; r < PageRows::row_count; ++r) {
        SoundRow* row = sound_page_->row(r);
        connect(row, &SoundRow::open_clicked, this, &MainWindow::row_open);
        connect(row, &SoundRow::delete_clicked, this, &MainWindow::row_delete);
        connect(row, &SoundRow::play_clicked, this, &MainWindow::row_play);
        connect(row, &SoundRow::seam_clicked, this, [this, sounds_replaced](int r) {
            const int slot = sound_page_->rows().slot[r];
            if (slot == 0 || busy_.is_busy())
                return;
            open_loop_view(this, texte_, project_, slot, sounds_replaced,
                           [this](const QString& path) {
                               if (SoundPlayer::has_audio_device())
                                   player_->play_and_wait(path);
                               else
                                   frontend_->set_status(texte_(txt_kein_audiogeraet));
                           });
        });
        connect(row, &SoundRow::filename_changed, this, &MainWindow::row_filename_changed);
        connect(row, &SoundRow::filename_edited, this, &MainWindow::row_filename_edited);
        connect(row, &SoundRow::mode_toggled, this, &MainWindow::row_mode);
        connect(row, &SoundRow::output_toggled, this, &MainWindow::row_output);
        connect(row, &SoundRow::files_dropped, this, &MainWindow::row_files_dropped);
    }
}

int MainWindow::sound_page_index() const {
    return ts_1_->currentIndex() + 1;
}

void MainWindow::retranslate() {
    menus_->retranslate(texte_);
    menus_->check_language(texte_.sprache());
    for (int i = 0; i < 5; ++i)
        ts_1_->setTabText(i, texte_[19 + i]);
    for (int i = 0; i < 6; ++i)
        ts_konfig_->setTabText(i, texte_[24 + i]);
    status_->setTitle(texte_[30]);
    gauge_->setTitle(texte_[31]);
    cmd_daten_->setText(texte_[43]);
    cmd_konfig_->setText(texte_[44]);
    sound_page_->retranslate();
    fill_recent_menu();
}

void MainWindow::apply_language(int sprache) {
    texte_.apply_language(sprache);
    retranslate_qt(texte_.sprache());
    retranslate();
    ts_1_Click();
    emit language_applied();
}

void MainWindow::ts_1_Click() {
    const int page = sound_page_index();
    if (page == 5) {
        pages_->setCurrentWidget(konfig_page_);
        redraw_column_headings();
        emit konfig_page_shown();
        return;
    }
    pages_->setCurrentWidget(sound_page_);
    sound_page_->fill(page, project_);
    for (int r = 0; r < PageRows::row_count; ++r)
        filled_names_[r] = project_.slot(sound_page_->rows().slot[r]).filename;
}

void MainWindow::refresh_sound_page() {
    ts_1_Click();
}

void MainWindow::redraw_column_headings() {
    const int page = sound_page_index();
    sound_page_->headings()->redraw(texte_, page <= 4, page == 2 || page == 3);
}

void MainWindow::show_speicherbelegung(const MemoryGauge& gauge) {
    gauge_->show_gauge(gauge);
}

QChar MainWindow::decimal_separator() const {
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QLatin1Char(',') : point.at(0);
}

AnalysisContext MainWindow::analysis_context() {
    return AnalysisContext{*frontend_, texte_, busy_, decimal_separator(), this, nullptr};
}

bool MainWindow::analyse_sounds() {
    return ::analyse_sounds(project_, analysis_context());
}

void MainWindow::status_konfiguration_changed() {
    if (project_.sounddaten_changed)
        return;
    frontend_->set_status(texte_[233] + texte_[234] + texte_[235] + texte_[236]);
}

void MainWindow::mark_sounddaten_changed() {
    frontend_->set_status(texte_[230] + texte_[231] + texte_[232]);
    cmd_konfig_->setEnabled(false);
    project_.sounddaten_changed = true;
}

void MainWindow::hidden_key(int key) {
    // A second transfer must not start while one runs: the keys wait for the window.
    if (busy_.is_busy())
        return;
    if (key == Qt::Key_F11) {
        cmd_daten_uebertragen_Click();
    } else if (key == Qt::Key_F12) {
        link_->pruefmodus = true;
        if (hooks_.open_diagnostics)
            hooks_.open_diagnostics();
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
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
    for (QTranslator* t : qt_translators_) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    qt_translators_.clear();
    const char* code = sprache == TextTable::German   ? "de"
                       : sprache == TextTable::French ? "fr"
                                                      : nullptr;
    if (!code)
        return;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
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
    if (busy_.is_busy())
        return;
    const Project before = project_;
    if (!(history_.*step)())
        return;
    bool sounds = false;
    for (int n = 1; n <= Project::slot_count && !sounds; ++n)
        sounds = before.slot(n).filename != project_.slot(n).filename;
    if (sounds) {
        analyse_sounds();
        mark_sounddaten_changed();
    } else {
        status_konfiguration_changed();
    }
    ts_1_Click();
    emit project_restored();
    update_edit_state();
}

void MainWindow::update_edit_state() {
    menus_->bearbeiten_rueckgaengig->setEnabled(history_.can_undo());
    menus_->bearbeiten_wiederholen->setEnabled(history_.can_redo());
    // The reader and new project clear the flag only after the pages were refreshed.
    setWindowModified(project_.projekt_changed && !history_.at_saved_state());
}

void MainWindow::fill_recent_menu() {
    QMenu* menu = menus_->datei_zuletzt;
    menu->clear();
    for (int i = 0; i < settings_.recent.size(); ++i) {
        const QString path = settings_.recent.at(i);
        QAction* a = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(
            QFileInfo(path).fileName().replace(QLatin1Char('&'), QStringLiteral("&&"))));
        a->setObjectName(QStringLiteral("mnu_datei_zuletzt(%1)").arg(i));
        a->setToolTip(path);
        a->setStatusTip(path);
        // A project that is gone stays in the list, greyed, until the list is cleared.
        a->setEnabled(QFileInfo(path).isFile());
        connect(a, &QAction::triggered, this, [this, path] { open_project_file(path); });
    }
    menu->addSeparator();
    QAction* clear = menu->addAction(texte_(txt_liste_leeren));
    clear->setObjectName(QStringLiteral("mnu_datei_zuletzt_leeren"));
    clear->setEnabled(!settings_.recent.isEmpty());
    connect(clear, &QAction::triggered, this, [this] {
        settings_.recent.clear();
        fill_recent_menu();
    });
}

void MainWindow::open_project_file(const QString& path) {
    if (busy_.is_busy())
        return;
    if (!QFileInfo(path).isFile()) {
        frontend_->set_status(texte_(txt_datei_fehlt) + QStringLiteral("\r\n") + path);
        fill_recent_menu();
        return;
    }
    if (!commands_->ask_to_save())
        return;
    commands_->read_project(path);
}

namespace {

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

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!busy_.is_busy() && !dropped_project(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QString path = dropped_project(event->mimeData());
    if (path.isEmpty() || busy_.is_busy()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    open_project_file(path);
}

void MainWindow::fit_to_screen() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    fit_into(screen ? screen->availableGeometry().size() : QSize(1 << 14, 1 << 14));
}

void MainWindow::fit_into(QSize available) {
    auto* scroller = static_cast<ContentScrollArea*>(centralWidget());
    QWidget* content = scroller->widget();
    QSize want = content->sizeHint().expandedTo(content->minimumSizeHint());
    want.rheight() += menuBar()->sizeHint().height();
    // Room for the title bar and the frame, which the window does not know before it is
    // shown.
    const QSize room = available - QSize(16, 48);
    const QSize least = content->minimumSizeHint() + QSize(0, menuBar()->sizeHint().height());
    scroller->set_may_scroll(least.width() > room.width() || least.height() > room.height());
    if (want.width() > room.width())
        want.rheight() += scroller->horizontalScrollBar()->sizeHint().height();
    if (want.height() > room.height())
        want.rwidth() += scroller->verticalScrollBar()->sizeHint().width();
    resize(want.boundedTo(room).expandedTo(minimumSizeHint()));
}
