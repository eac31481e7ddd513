// Start-up, shutdown and the project commands of the main window.
#include "ui/main/main_window.h"
#include "ui/main/window_session.h"

#include "core/program_version.h"
#include "link/frame_trace.h"
#include "link/module_link.h"
#include "sound/flash_image.h"
#include "text/texts_safety.h"
#include "text/texts_trace.h"
#include "ui/main/qt_frontend.h"
#include "ui/main/sound_page.h"
#include "ui/main/sound_player.h"
#include "ui/main/status_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>

namespace {

// 200 twips at the usual 15 twips per pixel.
constexpr int above_centre_px = 13;

} // namespace

// Starts the frame trace into trace.log in the log folder; frame_trace::to_file reports failure as
// a non-empty string, and then only a message is shown while start() carries on without a trace.
void MainWindow::start_trace() {
    const QString path = log_folder_for(options_.program_folder) + QStringLiteral("/trace.log");
    const QString error = frame_trace::to_file(path);
    if (!error.isEmpty())
        session_.window_frontend().message(session_.texte()(texts_trace::title),
                                           session_.texte()(texts_trace::cannot_write) +
                                               QStringLiteral("\n") + path + QStringLiteral("\n") +
                                               error,
                                           MsgIcon::Critical, MsgButtons::Ok);
}

// Runs once: started_ is set at once, so a second call returns before anything is read again. The
// settings are read before the language is applied because the language number comes from them.
void MainWindow::start() {
    if (started_)
        return;
    started_ = true;
    setWindowTitle(version_string());
    status_->set_status(QString());
    sound_page_->ausgeloest()->clear();
    status_->hide_progress();

    // The settings come from the read path but go back to the write path in write_settings_file,
    // so the two may differ.
    session_.settings() =
        read_settings(settings_read_path(options_.program_folder), options_.program_folder);
    apply_language(session_.settings().sprache);
    if (session_.settings().trace)
        start_trace();
    clear_slots();
    ts_1_->setCurrentIndex(0);

    // A project passed in the options wins over the one remembered in the settings.
    const QString last =
        options_.project_file.isEmpty() ? session_.settings().projektdatei : options_.project_file;
    // Cleared here and again at the end, so the steps in between (reading, analysis, port setup)
    // leave no unsaved mark.
    session_.project().projekt_changed = false;
    // A last project that is gone, or that the reader refuses, gives a new project.
    if (last.isEmpty() || !QFileInfo(last).isFile() || !session_.commands().read_project(last))
        session_.commands().new_project();

    // The size is fitted before maximising, so that leaving the maximised state gives a size that
    // fits the screen.
    fit_to_screen();
    if (session_.settings().window_maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    // Before the window is shown screen() can be null, so the primary screen stands in.
    if (const QScreen* screen =
            this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        const QSize size = frameGeometry().size();
        // Worked example: area 1920x1040 at (0,0) and a frame of 1200x800 give x = 360 and y =
        // (240/2) - 13 = 107; a frame taller than the area gives a negative y, which std::max
        // raises to 0 so the title bar stays reachable.
        move(area.x() + (area.width() - size.width()) / 2,
             area.y() + std::max(0, (area.height() - size.height()) / 2 - above_centre_px));
    }
    show();
    // Lets the shown window paint before the analysis and the port setup run on this thread.
    QApplication::processEvents();

    ts_konfig_->setCurrentIndex(0);
    redraw_column_headings();
    analyse_sounds();
    // The line settings go on the port before the saved port and device are applied; a module port
    // of 0 after that means the settings named none, and only then does the search run.
    session_.link().port().set_settings(QString::fromLatin1(ModuleLink::line_settings));
    session_.link().apply_port_settings(session_.settings().module_port,
                                        session_.settings().device);
    session_.link().set_verify_after_upload(session_.settings().verify_after_upload);
    if (session_.link().module_port() == 0)
        mnu_schnittstelle_suchen_Click();
    session_.project().projekt_changed = false;
    // The history starts from the loaded project, so undo cannot step back into the cleared slots.
    session_.history().reset();
}

// Slots are numbered 1..slot_count inclusive; the description, file, analysis and mode are reset.
void MainWindow::clear_slots() {
    for (int n = 1; n <= Project::slot_count; ++n) {
        SoundSlot& slot = session_.project().slot(n);
        slot.beschreibung.clear();
        slot.filename.clear();
        slot.clear_analysis();
        slot.mode = 0;
    }
}

// With a project file, "[*]" goes before the last " - ", e.g. "lok.prj - Prog" becomes "lok.prj[*]
// - Prog"; with no file, or no " - ", it is appended at the end.
void MainWindow::show_project_name() {
    // "[*]" after the file name: the platform shows its mark of unsaved changes there.
    const QString caption = window_caption(session_.project());
    const int dash =
        session_.project().projektdatei.isEmpty() ? -1 : caption.lastIndexOf(QStringLiteral(" - "));
    setWindowTitle(dash < 0 ? caption + QStringLiteral("[*]")
                            : caption.left(dash) + QStringLiteral("[*]") + caption.mid(dash));
    update_edit_state();
    sound_page_->set_projektordner(session_.project().projektordner);
}

// The history is reset before the saved point is marked, so the saved status is tied to the new
// project's first state. Only an opened file joins the recent list; a new project has none to add.
void MainWindow::after_project_replaced(bool opened) {
    session_.history().reset();
    mark_status_saved_point(true);
    if (opened) {
        add_recent_project(session_.settings(), session_.project().projektdatei);
        fill_recent_menu();
    }
    show_project_name();
    // The gauge and the rows then show the new project at once, also after a new one.
    analyse_sounds();
    ts_1_Click();
    cmd_konfiguration_uebertragen_->setEnabled(true);
    emit project_replaced();
}

// The shortcuts reach these also while a transfer greys the menus.
void MainWindow::mnu_datei_neu_Click() {
    if (!session_.window_busy().is_busy())
        session_.commands().new_project();
}

void MainWindow::mnu_datei_oeffnen_Click() {
    if (!session_.window_busy().is_busy())
        session_.commands().open_project();
}

void MainWindow::mnu_datei_speichern_Click() {
    if (!session_.window_busy().is_busy())
        session_.commands().save();
}

void MainWindow::mnu_datei_speichernunter_Click() {
    if (!session_.window_busy().is_busy())
        session_.commands().save_as();
}

// The project file and language are copied into the settings at every write. The window size is
// stored only once start() has run, so a window never started leaves the stored size unchanged.
void MainWindow::write_settings_file() {
    session_.settings().projektdatei = session_.project().projektdatei;
    session_.settings().sprache = session_.texte().sprache();
    if (started_) {
        // The size before maximising, so that leaving the maximised state gives it back.
        const QSize size = isMaximized() ? normalGeometry().size() : this->size();
        session_.settings().window_width = size.width();
        session_.settings().window_height = size.height();
        session_.settings().window_maximized = isMaximized();
    }
    QString reason;
    // A failed write only shows the reason; closeEvent still closes the window afterwards.
    if (!write_settings(session_.settings(), settings_write_path(options_.program_folder),
                        &reason)) {
        session_.window_frontend().message(session_.texte()(texts_safety::file_not_written_title),
                                           session_.texte()(texts_safety::settings_not_written) +
                                               QStringLiteral("\r\n\r\n") + reason,
                                           MsgIcon::Exclamation, MsgButtons::Ok);
    }
}

// A false answer from ask_to_save (the user cancelled) keeps the window open. Otherwise the
// settings are written, the player is stopped and closing is emitted, all before the event is
// accepted.
void MainWindow::closeEvent(QCloseEvent* event) {
    // Closing in the middle of a transfer would pull the window from under it; a sound that
    // plays is stopped and the window closes on the next request.
    if (session_.window_busy().is_busy()) {
        if (player_->playing())
            player_->stop();
        event->ignore();
        return;
    }
    if (!session_.commands().ask_to_save()) {
        event->ignore();
        return;
    }
    write_settings_file();
    player_->stop();
    emit closing();
    event->accept();
}
