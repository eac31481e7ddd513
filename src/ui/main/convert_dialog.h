#pragma once

#include "sound/audio_convert.h"

#include <QDialog>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <memory>

class Frontend;

// The loudness the window's "loudness" choice aims at: all sounds of a project equally loud.
inline constexpr double window_loudness_target = -16.0;
class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class TextTable;

// Runs `work` on a worker thread and returns when it has ended; meanwhile the window handles
// its events and `tick` runs every few tens of milliseconds (to show progress).
void run_in_worker(const std::function<void()>& work, const std::function<void()>& tick);

// `frm_convert`: offers to convert a recording the module cannot play. It reads the file when
// shown, names what is wrong with it, and converts with the chosen rate, normalising and trim.
class ConvertDialog : public QDialog {
    Q_OBJECT
public:
    ConvertDialog(const TextTable& texte, const QString& path, QChar decimal_separator,
                  QChar group_separator, QWidget* parent = nullptr);
    ~ConvertDialog() override;

    // Plays a WAV file (the preview); unset = Play does nothing.
    std::function<void(const QString& wav_path)> play;

    // Reads the file (progress in the dialog); false when it is no recording that can be read.
    bool decode();
    const DecodeResult& decoded() const { return decoded_; }
    ConvertOptions options() const;
    // What Convert made (the dialog then closes accepted).
    const ConvertResult& converted() const { return converted_; }
    // The user pressed No (rather than Escape or closing the dialog).
    bool declined() const { return declined_; }

public slots:
    // No, Escape, closing: also stops a worker that is running.
    void reject() override;

private:
    void update_result();
    void preview();
    void convert_clicked();
    void set_working(bool working, const QString& caption);
    ConvertResult run_conversion();

    const TextTable& texte_;
    QString path_;
    QChar decimal_;
    QChar group_;
    DecodeResult decoded_;
    ConvertResult converted_;
    std::atomic<bool> cancel_{false};
    std::atomic<int> permille_{0};
    bool working_ = false;
    bool declined_ = false;
    QTemporaryDir preview_dir_;

    QLabel* lab_problem_ = nullptr;
    QComboBox* cmb_rate_ = nullptr;
    QComboBox* cmb_normalize_ = nullptr;
    QCheckBox* chk_trim_ = nullptr;
    QLabel* lab_result_ = nullptr;
    QLabel* lab_progress_ = nullptr;
    QProgressBar* bar_progress_ = nullptr;
    QPushButton* cmd_play_ = nullptr;
    QPushButton* cmd_convert_ = nullptr;
    QPushButton* cmd_no_ = nullptr;
};

// What offering a conversion needs from the window.
struct ConvertOffer {
    const TextTable& texte;
    Frontend& frontend;    // messages (a copy that cannot be written)
    QString target_folder; // where the copy goes (the project folder)
    QChar decimal_separator;
    QChar group_separator;
    std::function<void(const QString&)> play;
    QWidget* parent = nullptr;
};

// What a slot should do with a file the user chose for it.
struct OfferOutcome {
    enum Kind {
        Take,     // take `path`: the file itself (module-ready, or no recording the program can
                  // read: the analysis then refuses it as always) or the converted copy
        Declined, // No: the slot is left empty; `reason` says what the module cannot play
        Kept,     // Escape, closing, or a conversion that failed (its message shown): the slot
                  // stays as it was
    };
    Kind kind = Take;
    QString path;
    QString reason;
};

// Offers to convert `path` when the module cannot play it; the copy is written beside the
// project under a new name.
OfferOutcome offer_conversion(const ConvertOffer& offer, const QString& path);

// A name for the copy of `source` at `rate` in `folder` that no file has yet.
QString converted_copy_name(const QString& folder, const QString& source, int rate);
