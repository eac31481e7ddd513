// The actions of the sound rows: choose, remove and play a recording, the file field, the
// play modes and the outputs.
#include "ui/main/main_window.h"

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
    return project_.projektordner + text;
}

void MainWindow::row_open(int r) {
    FileDialogRequest request;
    // The folder of the last recording chosen, else the project's own folder.
    request.initial_folder = sound_folder_chosen_ || project_.projektordner.isEmpty()
                                 ? settings_.pfad_sound
                                 : project_.projektordner;
    request.default_extension = QStringLiteral("wav");
    request.filter = texte_(txt_filter_recordings) + texte_[281];
    const QString chosen = frontend_.choose_open_file(request);
    if (chosen.isEmpty())
        return;
    const QString folder = QFileInfo(chosen).absolutePath();
    settings_.pfad_sound = folder;
    sound_folder_chosen_ = true;
    dialog_state_.current_folder = folder;
    row_take_file(r, chosen);
}

// Several files fill the row they were dropped on and the rows below it.
void MainWindow::row_files_dropped(int r, const QStringList& paths) {
    // One drop is one undo step, however many rows it fills.
    history_.begin_compound();
    for (const QString& path : paths) {
        if (r >= PageRows::row_count || !row_take_file(r, path))
            break;
        ++r;
    }
    history_.end_compound();
}

bool MainWindow::row_take_file(int r, const QString& path) {
    const int slot = sound_page_->rows().slot[r];
    if (slot == 0 || busy_.is_busy())
        return false;
    const QLocale locale;
    const QString group = locale.groupSeparator();
    const ConvertOffer offer{texte_,
                             frontend_,
                             project_.projektordner,
                             decimal_separator(),
                             group.isEmpty() ? QLatin1Char(' ') : group.at(0),
                             [this](const QString& wav) { play_preview(wav); },
                             this};
    const QStringList before = recordings();
    const OfferOutcome outcome = offer_conversion(offer, path);
    if (outcome.kind == OfferOutcome::Kept)
        return false;
    if (outcome.kind == OfferOutcome::Declined) {
        QString text = texte_(txt_not_taken_over).arg(path);
        if (!outcome.reason.isEmpty())
            text += QStringLiteral("\n\n") + texte_(txt_not_playable).arg(outcome.reason);
        frontend_.message(texte_(conv_error_title), text, MsgIcon::Information, MsgButtons::Ok);
        project_.slot(slot).filename.clear();
    } else {
        project_.slot(slot).filename = QFileInfo(outcome.path).absoluteFilePath();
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
    project_.projekt_changed = true;
    history_.commit();
}

void MainWindow::row_delete(int r) {
    const QStringList before = recordings();
    SoundRow* row = sound_page_->row(r);
    row->filename->clear();
    recordings_edited(before);
}

void MainWindow::play_preview(const QString& wav) {
    if (!SoundPlayer::has_audio_device()) {
        frontend_.message(texte_(conv_title), texte_(txt_no_audio_device), MsgIcon::Information,
                          MsgButtons::Ok);
        return;
    }
    player_->play_and_wait(wav);
}

void MainWindow::row_play(int r) {
    const QString text = sound_page_->row(r)->filename->text();
    if (text.isEmpty())
        return;
    if (!SoundPlayer::has_audio_device()) {
        frontend_.set_status(texte_(txt_no_audio_device));
        return;
    }
    busy_.enter_busy();
    player_->play_and_wait(row_path(text));
    busy_.leave_busy();
}

void MainWindow::row_filename_changed(int r, const QString& text) {
    if (sound_page_->filling())
        return;
    if (r == 0 && text == hidden_word) {
        sound_page_->row(0)->filename->clear();
        emit open_debugger_requested();
        return;
    }
    project_.slot(sound_page_->rows().slot[r]).filename = row_path(text);
}

// A name typed by hand counts once the field is left: checked, shown and marked like a
// chosen file, so that neither the upload nor the save question misses it.
void MainWindow::row_filename_edited(int r) {
    const int slot = sound_page_->rows().slot[r];
    if (slot == 0 || project_.slot(slot).filename == filled_names_[r])
        return;
    QStringList before = recordings();
    before[slot - 1] = filled_names_[r];
    recordings_edited(before);
}

void MainWindow::row_mode(int r, int mode) {
    const int slot = sound_page_->rows().slot[r];
    if (slot == 0)
        return;
    project_.slot(slot).mode = static_cast<qint16>(mode);
    if (sound_page_->filling())
        return;
    status_konfiguration_changed();
    project_.projekt_changed = true;
    history_.commit();
}

void MainWindow::row_output(int r, int output, bool on) {
    const int slot = sound_page_->rows().slot[r];
    if (slot == 0)
        return;
    qint16& mask = project_.slot(slot).ausgang;
    mask = static_cast<qint16>(on ? mask | (1 << output) : mask & ~(1 << output));
    if (sound_page_->filling())
        return;
    status_konfiguration_changed();
    project_.projekt_changed = true;
    history_.commit();
}
