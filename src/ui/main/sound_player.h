#pragma once

#include <QEventLoop>
#include <QObject>
#include <QPointer>

class QAudioOutput;
class QMediaPlayer;

// Plays one WAV file and returns when it has ended, keeping the window alive meanwhile.
// Without an audio device, or with a file the player cannot play, it returns at once.
class SoundPlayer : public QObject {
    Q_OBJECT
public:
    explicit SoundPlayer(QObject* parent = nullptr);
    ~SoundPlayer() override;

    void play_and_wait(const QString& path);
    // False when the system offers no audio output at all.
    static bool has_audio_device();
    // Ends a sound that is playing (closing the window does this).
    void stop();
    bool playing() const { return loop_ != nullptr; }

private:
    QMediaPlayer* player_ = nullptr;
    QAudioOutput* output_ = nullptr;
    QPointer<QEventLoop> loop_;
};
