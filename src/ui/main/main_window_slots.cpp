// The actions of the sound rows: choose, remove and play a recording, the file field, the
// play modes and the outputs.
#include "ui/main/main_window.h"
#include "ui/main/window_session.h"

#include "core/path_helpers.h"
#include "text/texts_convert.h"
#include "text/texts_window.h"
#include "ui/main/convert_dialog.h"
#include "ui/main/qt_frontend.h"
#include "ui/main/sound_page.h"
#include "ui/main/sound_player.h"
#include "ui/main/sound_row.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

namespace {

const QString hidden_word = QStringLiteral("kiwi");

} // namespace

QString MainWindow::row_path(const QString& text) const {
    if (text.isEmpty() || is_absolute_path(text))
        return text;
    return session_.project().projektordner + text;
}

void MainWindow::row_open(int r) {
    FileDialogRequest request;
    // The folder of the last recording chosen, else the project's own folder.
    request.initial_folder = sound_folder_chosen_ || session_.project().projektordner.isEmpty()
                                 ? session_.settings().pfad_sound
                                 : session_.project().projektordner;
    request.default_extension = QStringLiteral("wav");
    request.filter = session_.texte()(txt_filter_recordings) + session_.texte()[281];
    const QString chosen = session_.window_frontend().choose_open_file(request);
    if (chosen.isEmpty())
        return;
    const QString folder = QFileInfo(chosen).absolutePath();
    session_.settings().pfad_sound = folder;
    sound_folder_chosen_ = true;
    session_.dialog_state().current_folder = folder;
    row_take_file(r, chosen);
}

// Several files fill the row they were dropped on and the rows below it.
void MainWindow::row_files_dropped(int r, const QStringList& paths) {
    // One drop is one undo step, however many rows it fills.
    session_.history().begin_compound();
    for (const QString& path : paths) {
        if (r >= PageRows::row_count || !row_take_file(r, path))
            break;
        ++r;
    }
    session_.history().end_compound();
}

bool MainWindow::row_take_file(int r, const QString& path) {
    const int slot = sound_page_->rows().slot[r];
    if (slot == 0 || session_.window_busy().is_busy())
        return false;
    const QLocale locale;
    const QString group = locale.groupSeparator();
    const ConvertOffer offer{session_.texte(),
                             session_.window_frontend(),
                             session_.project().projektordner,
                             decimal_separator(),
                             group.isEmpty() ? QLatin1Char(' ') : group.at(0),
                             [this](const QString& wav) { play_preview(wav); },
                             this};
    const QStringList before = recordings();
    const OfferOutcome outcome = offer_conversion(offer, path);
    if (outcome.kind == OfferOutcome::Kept)
        return false;
    if (outcome.kind == OfferOutcome::Declined) {
        QString text = session_.texte()(txt_not_taken_over).arg(path);
        if (!outcome.reason.isEmpty())
            text += QStringLiteral("\n\n") + session_.texte()(txt_not_playable).arg(outcome.reason);
        session_.window_frontend().message(session_.texte()(conv_error_title), text,
                                           MsgIcon::Information, MsgButtons::Ok);
        session_.project().slot(slot).filename.clear();
    } else {
        session_.project().slot(slot).filename = QFileInfo(outcome.path).absoluteFilePath();
    }
    recordings_edited(before);
    return true;
}

// After an edit of the recordings: analysed and shown; marked changed only when a slot's file
// really changed (a refused or declined file in an empty slot changes nothing).
void MainWindow::recordings_edited(const QStringList& before) {
    analyse_sounds();
    ts_1_Click();
    if (recordings() == before)
        return;
    mark_sounddaten_changed(before);
    session_.project().projekt_changed = true;
    session_.history().commit();
}

void MainWindow::row_delete(int r) {
    const QStringList before = recordings();
    SoundRow* row = sound_page_->row(r);
    row->filename->clear();
    recordings_edited(before);
}

void MainWindow::play_preview(const QString& wav) {
    if (!SoundPlayer::has_audio_device()) {
        session_.window_frontend().message(session_.texte()(conv_title),
                                           session_.texte()(txt_no_audio_device),
                                           MsgIcon::Information, MsgButtons::Ok);
        return;
    }
    player_->play_and_wait(wav);
}

void MainWindow::row_play(int r) {
    const QString text = sound_page_->row(r)->filename->text();
    if (text.isEmpty())
        return;
    if (!SoundPlayer::has_audio_device()) {
        session_.window_frontend().set_status(session_.texte()(txt_no_audio_device));
        return;
    }
    session_.window_busy().enter_busy();
    player_->play_and_wait(row_path(text));
    session_.window_busy().leave_busy();
}

void MainWindow::row_filename_changed(int r, const QString& text) {
    if (sound_page_->filling())
        return;
    if (r == 0 && text == hidden_word) {
        sound_page_->row(0)->filename->clear();
        emit open_debugger_requested();
        return;
    }
    session_.project().slot(sound_page_->rows().slot[r]).filename = row_path(text);
}

// A name typed by hand counts once the field is left: checked, shown and marked like a
// chosen file, so that neither the upload nor the save question misses it.
void MainWindow::row_filename_edited(int r) {
    const int slot = sound_page_->rows().slot[r];
    if (slot == 0 || session_.project().slot(slot).filename == filled_names_[r])
        return;
    QStringList before = recordings();
    before[slot - 1] = filled_names_[r];
    recordings_edited(before);
}

void MainWindow::row_mode(int r, int mode) {
    const int slot = sound_page_->rows().slot[r];
    if (slot == 0)
        return;
    session_.project().slot(slot).mode = static_cast<qint16>(mode);
    if (sound_page_->filling())
        return;
    status_konfiguration_changed();
    session_.project().projekt_changed = true;
    session_.history().commit();
}

void MainWindow::row_output(int r, int output, bool on) {
    const int slot = sound_page_->rows().slot[r];
    if (slot == 0)
        return;
    qint16& mask = session_.project().slot(slot).ausgang;
    mask = static_cast<qint16>(on ? mask | (1 << output) : mask & ~(1 << output));
    if (sound_page_->filling())
        return;
    status_konfiguration_changed();
    session_.project().projekt_changed = true;
    session_.history().commit();
}
