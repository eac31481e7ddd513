/*
 * Shows a slot's recording as a loop: the whole waveform with the region that plan_loop would loop
 * shaded, a close-up of the wrap from the end back to the start, and a verdict on that seam. load
 * fills all three from a file and runs again on the copy after make_loop has written one.
 * play_loop writes the recording three times over into a scratch WAV and hands it to play.
 * WaveformPane only draws what show_samples gives it.
 */
#include "ui/main/loop_view.h"

#include "core/project.h"
#include "core/safe_file.h"
#include "sound/audio_dsp.h"
#include "sound/drive_preview.h"
#include "sound/sound_quality.h"
#include "sound/wav_writer.h"
#include "text/text_table.h"
#include "text/texts_sound_quality.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

// A waveform as min/max columns, with a shaded region and marks.
class WaveformPane : public QWidget {
public:
    explicit WaveformPane(QWidget* parent) : QWidget(parent) { setMinimumSize(480, 90); }

    // region_from..region_to are sample indices to shade, and marks are sample indices drawn as
    // vertical lines.
    void show_samples(std::vector<float> samples, qint64 region_from, qint64 region_to,
                      std::vector<qint64> marks) {
        samples_ = std::move(samples);
        from_ = region_from;
        to_ = region_to;
        marks_ = std::move(marks);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().base());
        const auto n = qint64(samples_.size());
        if (n == 0)
            return;
        const int w = width();
        const double mid = height() / 2.0;
        // Maps a sample index to a pixel column, e.g. sample 500 of 1000 on a 480-pixel pane lands
        // at x 240.
        auto x_of = [&](qint64 i) { return int(double(i) * w / double(n)); };
        p.fillRect(QRect(QPoint(x_of(from_), 0), QPoint(x_of(to_), height())),
                   QColor(120, 180, 255, 60));
        p.setPen(palette().text().color());
        // Each column covers the samples [a, b) and always at least one, so with fewer samples
        // than pixels, neighbouring columns repeat a sample rather than stay empty.
        for (int x = 0; x < w; ++x) {
            const qint64 a = qint64(x) * n / w;
            const qint64 b = std::max(a + 1, qint64(x + 1) * n / w);
            // lo and hi start inverted so the first sample sets both; values from -1 to 1 span the
            // full height.
            float lo = 1, hi = -1;
            for (qint64 i = a; i < std::min(b, n); ++i) {
                lo = std::min(lo, samples_[size_t(i)]);
                hi = std::max(hi, samples_[size_t(i)]);
            }
            // Positive values point up: y = mid - value * mid, so 1.0 reaches the top edge and
            // -1.0 the bottom edge.
            p.drawLine(x, int(mid - hi * mid), x, int(mid - lo * mid));
        }
        p.setPen(QPen(QColor(220, 40, 40), 1));
        for (qint64 m : marks_)
            p.drawLine(x_of(m), 0, x_of(m), height());
    }

private:
    std::vector<float> samples_;
    qint64 from_ = 0;
    qint64 to_ = 0;
    std::vector<qint64> marks_;
};

LoopView::LoopView(const TextTable& texte, const Project& project, int slot, QWidget* parent)
    : QDialog(parent), texte_(texte), project_(project), slot_(slot) {
    setObjectName(QStringLiteral("frm_schleife"));
    setWindowTitle(texte(loop_title));
    auto* layout = new QVBoxLayout(this);
    whole_ = new WaveformPane(this);
    whole_->setObjectName(QStringLiteral("pic_welle"));
    seam_ = new WaveformPane(this);
    seam_->setObjectName(QStringLiteral("pic_naht"));
    verdict_ = new QLabel(this);
    verdict_->setObjectName(QStringLiteral("lab_naht"));
    verdict_->setWordWrap(true);
    layout->addWidget(whole_, 2);
    layout->addWidget(seam_, 1);
    layout->addWidget(verdict_);
    auto* buttons = new QHBoxLayout;
    make_ = new QPushButton(texte(loop_made), this);
    make_->setObjectName(QStringLiteral("cmd_schleife_erzeugen"));
    play_button_ = new QPushButton(texte[337], this);
    play_button_->setObjectName(QStringLiteral("cmd_schleife_abspielen"));
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->addWidget(make_);
    buttons->addWidget(play_button_);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(make_, &QPushButton::clicked, this, &LoopView::make_loop);
    connect(play_button_, &QPushButton::clicked, this, &LoopView::play_loop);
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The window is filled at construction from the slot's current file.
    load(project.slot(slot).filename);
}

LoopView::~LoopView() = default;

void LoopView::load(const QString& path) {
    // rec_ is kept for play_loop. An unreadable or empty recording disables both buttons and
    // clears both panes.
    rec_ = load_preview_recording(path);
    if (!rec_ || rec_->samples.empty()) {
        verdict_->setText(texte_(loop_unreadable) + path);
        make_->setEnabled(false);
        play_button_->setEnabled(false);
        whole_->show_samples({}, 0, 0, {});
        seam_->show_samples({}, 0, 0, {});
        return;
    }
    const std::vector<float>& x = rec_->samples;
    const auto n = qint64(x.size());
    // The loop the recording would give: its region on the whole recording.
    const LoopPlan plan = plan_loop(x, rec_->sample_rate);
    // Without a usable plan, the whole recording is shaded.
    whole_->show_samples(x, plan.ok ? plan.start : 0, plan.ok ? plan.start + plan.length : n, {});
    // The wrap as played now: the last 30 ms, then the first 30 ms.
    const qint64 side = std::min(n, qint64(0.030 * rec_->sample_rate));
    std::vector<float> wrap(x.end() - side, x.end());
    wrap.insert(wrap.end(), x.begin(), x.begin() + side);
    // The mark at side is where the end meets the start.
    seam_->show_samples(wrap, 0, 0, {side});
    const SeamCheck check = check_recording_seam(*rec_);
    verdict_->setText(QFileInfo(path).fileName() + QStringLiteral(": ") +
                      (check.clean() ? texte_(loop_clean) : seam_text(texte_, check)));
    make_->setEnabled(true);
    play_button_->setEnabled(true);
}

void LoopView::make_loop() {
    // write_loop_copy reports failure with an empty path and gives the reason in failure.
    const LoopCopy copy = write_loop_copy(project_, slot_);
    if (copy.path.isEmpty()) {
        verdict_->setText(texte_(loop_unreadable) + copy.failure);
        return;
    }
    // When take_copy is set, it lets the owner take the new file; the view then shows the copy.
    if (take_copy)
        take_copy(copy.path);
    load(copy.path);
}

void LoopView::play_loop() {
    if (!rec_)
        return;
    QByteArray three;
    // The samples are quantised once and repeated three times, so the seam is heard twice.
    const QByteArray once = quantise_8bit(rec_->samples, 1.0, 1);
    for (int i = 0; i < 3; ++i)
        three += once;
    // Each play overwrites the same loop3.wav in the scratch folder.
    played_ = QDir(scratch_.path()).filePath(QStringLiteral("loop3.wav"));
    // A file that could not be written plays nothing.
    if (!write_file_whole(played_, module_wav_bytes(three, rec_->sample_rate)).isEmpty())
        return;
    if (play)
        play(played_);
}
