#pragma once

#include <QGroupBox>
#include <QIODevice>
#include <memory>

class ConfigContext;
class DrivePreview;
class QAudioSink;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;
class StepChart;

// Feeds the audio sink from the preview: every read renders the next samples, so the sound
// follows the throttle within the sink's small buffer. Open (unbuffered) from the start.
class PreviewAudioDevice : public QIODevice {
    Q_OBJECT
public:
    PreviewAudioDevice(DrivePreview& preview, QObject* parent);
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 max_size) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    DrivePreview& preview_;
};

// `fra_vorhoeren` on the driving-sound tab: engine on/off and a throttle slider that play
// the project's driving sounds as the step tables lay them out; the step chart's live line
// follows the slider while the engine runs.
class PreviewPanel : public QGroupBox {
    Q_OBJECT
public:
    PreviewPanel(ConfigContext& ctx, StepChart& chart, QWidget* parent);
    ~PreviewPanel() override;

    void retranslate();
    // The project changed (a CV, a chart handle, a recording): heard at once.
    void project_changed();

    QPushButton* engine_button() const { return engine_; }
    QSlider* throttle() const { return throttle_; }
    DrivePreview& preview() { return *preview_; }
    // The sink plays (false without an audio device).
    bool audible() const;

private:
    void set_engine(bool on);
    void throttle_moved(int position);
    void poll();
    void start_audio();
    void stop_audio();

    ConfigContext& ctx_;
    StepChart& chart_;
    std::unique_ptr<DrivePreview> preview_;
    QPushButton* engine_;
    QLabel* throttle_label_;
    QSlider* throttle_;
    QLabel* position_;
    QTimer* poll_;
    PreviewAudioDevice* device_;
    QAudioSink* sink_ = nullptr;
};
