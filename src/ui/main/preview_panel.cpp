/*
 * Plays the project's driving sound live. A DrivePreview renders 16-bit mono samples on demand,
 * PreviewAudioDevice hands them to a QAudioSink whenever the sink reads, and PreviewPanel drives
 * the preview from an engine toggle and a 0..255 throttle slider. Turning the engine on passes the
 * project and throttle to the preview, marks the step chart's live position and opens the sink.
 * Turning it off asks the preview for its stop and lets a 50 ms poll close the sink once the
 * preview is silent; while the engine runs, the same poll keeps handing the current project to the
 * preview.
 */
#include "ui/main/preview_panel.h"

#include "core/frontend.h"
#include "core/project.h"
#include "sound/drive_preview.h"
#include "text/texts_preview.h"
#include "ui/main/config_context.h"
#include "ui/main/main_window.h"
#include "ui/main/step_chart.h"
#include "workflow/session.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QGridLayout>
#include <QLabel>
#include <QMediaDevices>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <cstring>

namespace {

// 40 ms of sound in the sink: the throttle is heard within 50 ms.
constexpr int sink_buffer_bytes = DrivePreview::output_rate * 2 * 40 / 1000;
// How often a running preview looks at the project (and, after engine off, for the end of
// the stop sound).
constexpr int poll_ms = 50;

} // namespace

PreviewAudioDevice::PreviewAudioDevice(DrivePreview& preview, QObject* parent)
    : QIODevice(parent), preview_(preview) {
    // Unbuffered: a buffered read would render far ahead and the throttle would lag.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 PreviewAudioDevice::bytesAvailable() const {
    // Reports a sink buffer's worth more than the base class holds, so the sink always finds data
    // ready; the samples themselves are rendered only inside readData.
    return sink_buffer_bytes + QIODevice::bytesAvailable();
}

qint64 PreviewAudioDevice::readData(char* data, qint64 max_size) {
    qint16 block[512];
    qint64 done = 0;
    // Fills the request in chunks of at most 512 samples of 2 bytes each, so an odd trailing byte
    // is neither written nor counted; max_size 1500 gives chunks of 512 and 238 samples, 1500
    // bytes in all.
    while (max_size - done >= 2) {
        const qint64 n = std::min<qint64>(std::size(block), (max_size - done) / 2);
        preview_.render(block, n);
        std::memcpy(data + done, block, size_t(n * 2));
        done += n * 2;
    }
    return done;
}

PreviewPanel::PreviewPanel(ConfigContext& ctx, StepChart& chart, QWidget* parent)
    : QGroupBox(parent), ctx_(ctx), chart_(chart),
      preview_(std::make_unique<DrivePreview>(ctx.project())) {
    setObjectName(QStringLiteral("fra_vorhoeren"));
    engine_ = new QPushButton(this);
    engine_->setObjectName(QStringLiteral("cmd_vorhoeren_motor"));
    engine_->setCheckable(true);
    throttle_label_ = new QLabel(this);
    throttle_ = new QSlider(Qt::Horizontal, this);
    throttle_->setObjectName(QStringLiteral("sld_vorhoeren_gas"));
    // The same 0..255 value goes to the preview and to the chart's live position.
    throttle_->setRange(0, 255);
    throttle_->setPageStep(8);
    throttle_->setFocusPolicy(Qt::StrongFocus);
    position_ = new QLabel(this);
    position_->setObjectName(QStringLiteral("lab_vorhoeren_position"));
    // Wide enough for three digits, so the label keeps its width anywhere from 0 to 255.
    position_->setMinimumWidth(position_->fontMetrics().horizontalAdvance(QStringLiteral("000")));
    throttle_label_->setBuddy(throttle_);

    auto* grid = new QGridLayout(this);
    grid->addWidget(engine_, 0, 0, 1, 3, Qt::AlignLeft);
    grid->addWidget(throttle_label_, 1, 0);
    grid->addWidget(throttle_, 1, 1);
    grid->addWidget(position_, 1, 2);
    grid->setColumnStretch(1, 1);

    poll_ = new QTimer(this);
    poll_->setInterval(poll_ms);
    // One device serves every sink that start_audio creates, since it only forwards reads to the
    // same preview.
    device_ = new PreviewAudioDevice(*preview_, this);

    connect(engine_, &QPushButton::toggled, this, &PreviewPanel::set_engine);
    connect(throttle_, &QSlider::valueChanged, this, &PreviewPanel::throttle_moved);
    connect(poll_, &QTimer::timeout, this, &PreviewPanel::poll);
    // A new or opened project starts at its zero point.
    connect(&ctx_.window(), &MainWindow::project_replaced, this,
            [this] { throttle_->setValue(ctx_.project().cv(254)); });
    // The start position is the project's CV 254.
    throttle_->setValue(ctx_.project().cv(254));
    // Called directly because setValue emits valueChanged only on a change, and a CV of 0 would
    // leave the preview and the label unset.
    throttle_moved(throttle_->value());
    retranslate();
}

PreviewPanel::~PreviewPanel() {
    stop_audio();
}

void PreviewPanel::retranslate() {
    const TextTable& t = ctx_.texte();
    setTitle(t(preview_title));
    // The button text follows the checked state, which is why set_engine calls retranslate first.
    engine_->setText(t(engine_->isChecked() ? preview_stop : preview_start));
    throttle_label_->setText(t(preview_throttle));
}

void PreviewPanel::project_changed() {
    preview_->set_project(ctx_.project());
}

bool PreviewPanel::audible() const {
    return sink_ && sink_->state() == QAudio::ActiveState;
}

void PreviewPanel::set_engine(bool on) {
    retranslate();
    if (on) {
        preview_->set_project(ctx_.project());
        preview_->set_throttle(throttle_->value());
        preview_->engine_on();
        chart_.set_live_position(throttle_->value());
        // If a sink is left from a stop sound that is still playing, start_audio keeps it, so the
        // sound resumes without a new sink.
        start_audio();
    } else {
        preview_->engine_off();
        chart_.set_live_position(std::nullopt);
    }
    // The poll runs in both states: with the engine on to follow project edits, and with it off to
    // notice the end of the stop sound.
    poll_->start();
}

void PreviewPanel::throttle_moved(int position) {
    preview_->set_throttle(position);
    position_->setText(QString::number(position));
    if (engine_->isChecked())
        chart_.set_live_position(position);
}

void PreviewPanel::poll() {
    if (engine_->isChecked()) {
        preview_->set_project(ctx_.project());
        return;
    }
    // Without a sink nothing renders, so the stop sound never ends by itself.
    if (!sink_ || preview_->silent()) {
        poll_->stop();
        stop_audio();
    }
}

void PreviewPanel::start_audio() {
    if (sink_)
        return;
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    QAudioFormat format;
    format.setSampleRate(DrivePreview::output_rate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    // Without an output device or support for 16-bit mono at the preview's rate, the status line
    // says so and the engine button stays checked with no sound.
    if (output.isNull() || !output.isFormatSupported(format)) {
        ctx_.session().frontend().set_status(ctx_.texte()(preview_no_audio));
        return;
    }
    sink_ = new QAudioSink(output, format, this);
    // The small buffer keeps rendering close to playback, so throttle moves are heard quickly.
    sink_->setBufferSize(sink_buffer_bytes);
    sink_->start(device_);
    if (sink_->error() != QAudio::NoError) {
        ctx_.session().frontend().set_status(ctx_.texte()(preview_no_audio));
        stop_audio();
    }
}

void PreviewPanel::stop_audio() {
    if (!sink_)
        return;
    sink_->stop();
    // The sink is freed later by the event loop; sink_ is cleared at once, so audible and
    // start_audio see no sink from here on.
    sink_->deleteLater();
    sink_ = nullptr;
}
