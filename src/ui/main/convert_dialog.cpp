/*
 * Offers and performs the conversion of a recording the module cannot play. offer_conversion
 * checks the WAV header and returns at once for a file the header check accepts; otherwise it
 * shows ConvertDialog, starts decode once the dialog's event loop runs, and turns what the dialog
 * decoded and converted into an outcome. Decoding and converting run on a worker thread through
 * run_in_worker while a nested event loop keeps the dialog responsive. The worker and the window
 * share only the atomics permille_, for progress, and cancel_, which reject sets to stop the
 * worker. An accepted conversion is written as a new file in the target folder or beside the
 * source.
 */
#include "ui/main/convert_dialog.h"

#include "core/frontend.h"
#include "core/safe_file.h"
#include "sound/memory_gauge.h"
#include "sound/wav_header.h"
#include "sound/wav_writer.h"
#include "text/text_table.h"
#include "text/texts_convert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

// Blocks the caller in a local event loop until the work has ended; tick runs every 40 ms
// meanwhile.
void run_in_worker(const std::function<void()>& work, const std::function<void()>& tick) {
    QEventLoop loop;
    std::unique_ptr<QThread> thread(QThread::create(work));
    // As a queued call, the quit is delivered inside loop.exec() even if the work ends before exec
    // starts, so the loop cannot miss it.
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit,
                     Qt::QueuedConnection);
    QTimer timer;
    timer.setInterval(40);
    QObject::connect(&timer, &QTimer::timeout, &loop, tick);
    timer.start();
    thread->start();
    loop.exec();
    // wait() ensures the thread has fully ended before the unique_ptr destroys it, and the final
    // tick shows the last progress value.
    thread->wait();
    tick();
}

ConvertDialog::ConvertDialog(const TextTable& texte, const QString& path, QChar decimal_separator,
                             QChar group_separator, QWidget* parent)
    : QDialog(parent), texte_(texte), path_(path), decimal_(decimal_separator),
      group_(group_separator) {
    setObjectName(QStringLiteral("frm_convert"));
    setWindowTitle(texte(conv_title));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    lab_problem_ = new QLabel(this);
    lab_problem_->setObjectName(QStringLiteral("lab_problem"));
    lab_problem_->setWordWrap(true);
    layout->addWidget(lab_problem_);

    auto* form = new QFormLayout;
    cmb_rate_ = new QComboBox(this);
    cmb_rate_->setObjectName(QStringLiteral("cmb_rate"));
    // The item data holds the rate in Hz, which options() reads back; 22050 is added first and so
    // is the initial choice.
    for (int rate : {22050, 11025})
        cmb_rate_->addItem(grouped_digits(rate, group_) + QStringLiteral(" Hz"), rate);
    form->addRow(texte(conv_rate_label), cmb_rate_);

    cmb_normalize_ = new QComboBox(this);
    cmb_normalize_->setObjectName(QStringLiteral("cmb_normalize"));
    // Peak first: 8 bits need the full range.
    cmb_normalize_->addItem(texte(conv_normalize_peak), int(Normalize::Peak));
    cmb_normalize_->addItem(texte(conv_normalize_loudness), int(Normalize::Loudness));
    cmb_normalize_->addItem(texte(conv_normalize_off), int(Normalize::Off));
    form->addRow(texte(conv_normalize), cmb_normalize_);
    layout->addLayout(form);
    chk_trim_ = new QCheckBox(texte(conv_trim), this);
    chk_trim_->setObjectName(QStringLiteral("chk_trim"));
    layout->addWidget(chk_trim_);

    lab_result_ = new QLabel(this);
    lab_result_->setObjectName(QStringLiteral("lab_result"));
    layout->addWidget(lab_result_);
    lab_progress_ = new QLabel(this);
    lab_progress_->setObjectName(QStringLiteral("lab_progress"));
    layout->addWidget(lab_progress_);
    bar_progress_ = new QProgressBar(this);
    bar_progress_->setObjectName(QStringLiteral("bar_progress"));
    // Progress runs in permille: the workers report a fraction p, which is stored as int(p *
    // 1000).
    bar_progress_->setRange(0, 1000);
    bar_progress_->setTextVisible(false);
    layout->addWidget(bar_progress_);

    auto* buttons = new QHBoxLayout;
    cmd_play_ = new QPushButton(texte(conv_play), this);
    cmd_play_->setObjectName(QStringLiteral("cmd_play"));
    cmd_convert_ = new QPushButton(texte(conv_convert), this);
    cmd_convert_->setObjectName(QStringLiteral("cmd_convert"));
    cmd_convert_->setDefault(true);
    cmd_no_ = new QPushButton(texte(conv_no), this);
    cmd_no_->setObjectName(QStringLiteral("cmd_no"));
    buttons->addWidget(cmd_play_);
    buttons->addStretch(1);
    buttons->addWidget(cmd_convert_);
    buttons->addWidget(cmd_no_);
    layout->addLayout(buttons);

    connect(cmb_rate_, &QComboBox::currentIndexChanged, this, &ConvertDialog::update_result);
    connect(chk_trim_, &QCheckBox::toggled, this, &ConvertDialog::update_result);
    connect(cmd_play_, &QPushButton::clicked, this, &ConvertDialog::preview);
    connect(cmd_convert_, &QPushButton::clicked, this, &ConvertDialog::convert_clicked);
    // No is told apart from Escape and closing by declined_, which offer_conversion turns into a
    // Declined outcome.
    connect(cmd_no_, &QPushButton::clicked, this, [this] {
        declined_ = true;
        reject();
    });
    // Nothing is decoded yet, so every control except No starts disabled until a decode succeeds.
    set_working(false, {});
}

ConvertDialog::~ConvertDialog() = default;

void ConvertDialog::set_working(bool working, const QString& caption) {
    working_ = working;
    lab_progress_->setText(caption);
    lab_progress_->setVisible(working);
    bar_progress_->setVisible(working);
    bar_progress_->setValue(0);
    // The controls are usable only when no worker runs and the last decode produced samples
    // without a fault.
    const bool ready =
        !working && decoded_.fault == ConvertFault::None && !decoded_.audio.mono.empty();
    for (QWidget* w : {static_cast<QWidget*>(cmb_rate_), static_cast<QWidget*>(cmb_normalize_),
                       static_cast<QWidget*>(chk_trim_), static_cast<QWidget*>(cmd_play_),
                       static_cast<QWidget*>(cmd_convert_)})
        w->setEnabled(ready);
}

bool ConvertDialog::decode() {
    cancel_ = false;
    permille_ = 0;
    set_working(true, texte_(conv_reading));
    const QString path = path_;
    DecodeResult result;
    // result is captured by reference and read only after run_in_worker has returned, when the
    // thread has ended.
    run_in_worker(
        [&result, path, this] {
            // This callback runs on the worker thread. It publishes progress through the atomic
            // permille_ and returns false to stop the work once reject has set cancel_.
            result = decode_audio_file(path, [this](double p) {
                permille_ = int(p * 1000);
                return !cancel_;
            });
        },
        [this] { bar_progress_->setValue(permille_); });
    decoded_ = std::move(result);
    set_working(false, {});
    if (decoded_.fault != ConvertFault::None)
        return false;
    QString text = texte_(conv_question);
    // The question text's %1 is replaced by the description of the source format.
    lab_problem_->setText(
        text.replace(QStringLiteral("%1"), describe_source(texte_, decoded_.audio.info, group_)));
    update_result();
    // While reading, No was the only button enabled and took the focus; Enter must convert.
    cmd_convert_->setFocus();
    return true;
}

ConvertOptions ConvertDialog::options() const {
    ConvertOptions o;
    o.rate = cmb_rate_->currentData().toInt();
    o.normalize = Normalize(cmb_normalize_->currentData().toInt());
    o.loudness_target = window_loudness_target;
    o.trim = chk_trim_->isChecked();
    return o;
}

void ConvertDialog::update_result() {
    if (decoded_.audio.mono.empty())
        return;
    const ConvertOptions o = options();
    const qint64 frames = converted_length(decoded_.audio, o);
    // The last character of the duration text is cut off before the text goes into the result
    // line.
    const QString seconds = duration_text(frames, o.rate, decimal_).chopped(1);
    const QString share = speicherbelegung(frames, decimal_).share_text;
    // The result text takes the seconds as %1 and the memory share as %2.
    lab_result_->setText(texte_(conv_result).arg(seconds, share));
}

ConvertResult ConvertDialog::run_conversion() {
    cancel_ = false;
    permille_ = 0;
    set_working(true, texte_(conv_converting));
    const ConvertOptions o = options();
    ConvertResult result;
    run_in_worker(
        [&result, o, this] {
            // The worker reads decoded_ while the event loop runs; set_working has disabled Play
            // and Convert, so no second conversion can start meanwhile.
            result = convert_audio(decoded_.audio, o, [this](double p) {
                permille_ = int(p * 1000);
                return !cancel_;
            });
        },
        [this] { bar_progress_->setValue(permille_); });
    set_working(false, {});
    return result;
}

void ConvertDialog::preview() {
    const ConvertResult result = run_conversion();
    // A failed or cancelled conversion, or a temporary folder that could not be created, plays
    // nothing.
    if (result.fault != ConvertFault::None || !preview_dir_.isValid())
        return;
    const QString wav = preview_dir_.filePath(QStringLiteral("preview.wav"));
    // write_file_whole returns an empty string on success and a reason otherwise; the preview
    // plays only when the file was written and play is set.
    if (write_file_whole(wav, module_wav_bytes(result.samples, result.rate)).isEmpty() && play)
        play(wav);
}

void ConvertDialog::convert_clicked() {
    converted_ = run_conversion();
    // Any result except a cancel closes the dialog as accepted, faults included; offer_conversion
    // then reports the fault.
    if (converted_.fault != ConvertFault::Cancelled)
        accept();
}

void ConvertDialog::reject() {
    cancel_ = true; // a worker that is running stops at its next step
    QDialog::reject();
}

// E.g. song.mp3 at 11025 in /p gives /p/song-11k.wav, or /p/song-11k-2.wav, -3 and so on while
// those names exist. Any rate other than 11025 is marked -22k.
QString converted_copy_name(const QString& folder, const QString& source, int rate) {
    const QDir dir(folder);
    const QString base = QFileInfo(source).completeBaseName() +
                         (rate == 11025 ? QStringLiteral("-11k") : QStringLiteral("-22k"));
    QString name = base + QStringLiteral(".wav");
    for (int n = 2; QFileInfo::exists(dir.filePath(name)); ++n)
        name = base + QStringLiteral("-%1.wav").arg(n);
    return dir.filePath(name);
}

OfferOutcome offer_conversion(const ConvertOffer& offer, const QString& path) {
    // Both common outcomes keep the original path and leave the reason empty.
    const OfferOutcome take{OfferOutcome::Take, path, {}};
    const OfferOutcome kept{OfferOutcome::Kept, path, {}};
    {
        // The file is closed at the end of this block, before the dialog opens it again to decode
        // it.
        QFile file(path);
        // A file that cannot be opened (or a FIFO, which would block the window) is left to
        // the analysis, which names the cause.
        if (!open_regular_file(file) || read_wav_header(file).accepted())
            return take;
    }
    ConvertDialog dialog(offer.texte, path, offer.decimal_separator, offer.group_separator,
                         offer.parent);
    dialog.play = offer.play;
    bool readable = false;
    // decode starts from inside dialog.exec(), so the window is visible while the file is read; an
    // unreadable file closes the dialog through reject.
    QTimer::singleShot(0, &dialog, [&] {
        readable = dialog.decode();
        if (!readable)
            dialog.reject();
    });
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // If No was pressed before a successful read, readable is false and the reason stays empty.
    if (dialog.declined())
        return {OfferOutcome::Declined, path,
                readable ? describe_source(offer.texte, dialog.decoded().audio.info,
                                           offer.group_separator)
                         : QString()};
    // An unreadable file is passed on as Take for the analysis, unless its reading was cancelled,
    // which leaves the slot as it was.
    if (!readable)
        return dialog.decoded().fault == ConvertFault::Cancelled ? kept : take;
    if (!accepted)
        return kept;

    const ConvertResult& result = dialog.converted();
    const QString title = offer.texte(conv_error_title);
    // A cancelled conversion ends silently; any other fault is shown with the path, and the slot
    // is kept.
    if (result.fault == ConvertFault::Cancelled)
        return kept;
    if (result.fault != ConvertFault::None) {
        offer.frontend.message(title,
                               path + QStringLiteral("\n\n") +
                                   convert_fault_text(offer.texte, result.fault, result.detail),
                               MsgIcon::Critical, MsgButtons::Ok);
        return kept;
    }
    // Without a target folder, the copy is written beside the source file.
    const QString folder =
        offer.target_folder.isEmpty() ? QFileInfo(path).absolutePath() : offer.target_folder;
    const QString copy = converted_copy_name(folder, path, result.rate);
    const QString reason = write_file_whole(copy, module_wav_bytes(result.samples, result.rate));
    if (!reason.isEmpty()) {
        offer.frontend.message(
            title, offer.texte(conv_write_failed) + copy + QStringLiteral("\n") + reason,
            MsgIcon::Critical, MsgButtons::Ok);
        return kept;
    }
    // Each note that the result flags is shown in turn after the copy is written, so both notes
    // can appear.
    for (const auto& [happened, note] : {std::pair{result.antiphase_fallback, conv_antiphase_note},
                                         std::pair{result.loudness_limited, conv_limited_note}}) {
        if (happened)
            offer.frontend.message(title, offer.texte(note), MsgIcon::Information, MsgButtons::Ok);
    }
    return {OfferOutcome::Take, copy, {}};
}
