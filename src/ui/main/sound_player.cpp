/*
 * Plays one file synchronously by running a local QEventLoop until the sound ends, fails, is
 * stopped or times out. The player and its output are made on first use and reused by later calls.
 * loop_ is non-null only while a sound plays: it blocks a second play and lets stop() end the wait
 * from outside.
 */
#include "ui/main/sound_player.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

namespace {

// A recording of the module is at most 4 MB at 11,025 samples per second: about 375 s.
constexpr int longest_sound_ms = 400 * 1000;
// How long the player may take to start before the sound counts as unplayable.
constexpr int start_grace_ms = 3000;

} // namespace

SoundPlayer::SoundPlayer(QObject* parent) : QObject(parent) {}

SoundPlayer::~SoundPlayer() {
    stop();
}

bool SoundPlayer::has_audio_device() {
    return !QMediaDevices::audioOutputs().isEmpty();
}

void SoundPlayer::play_and_wait(const QString& path) {
    // While the nested loop runs, a second call, for example from another click, returns at once.
    if (loop_ || !QFileInfo(path).isFile() || !has_audio_device())
        return;
    if (!player_) {
        player_ = new QMediaPlayer(this);
        output_ = new QAudioOutput(this);
        player_->setAudioOutput(output_);
    }
    QEventLoop loop;
    loop_ = &loop;
    auto done = [&loop] { loop.quit(); };
    QTimer give_up;
    give_up.setSingleShot(true);
    connect(&give_up, &QTimer::timeout, &loop, done);
    // These connections belong to this one wait and are removed before returning.
    const auto c1 = connect(
        player_, &QMediaPlayer::mediaStatusChanged, &loop, [&](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia)
                loop.quit();
        });
    const auto c2 = connect(player_, &QMediaPlayer::errorOccurred, &loop, done);
    const auto c3 = connect(player_, &QMediaPlayer::playbackStateChanged, &loop,
                            [&](QMediaPlayer::PlaybackState state) {
                                // Once playing starts, the start limit is replaced by the
                                // longest-sound limit.
                                if (state == QMediaPlayer::PlayingState)
                                    give_up.start(longest_sound_ms);
                                else if (state == QMediaPlayer::StoppedState)
                                    loop.quit();
                            });
    player_->setSource(QUrl::fromLocalFile(path));
    player_->play();
    // If playing never starts, the wait ends after 3 s.
    give_up.start(start_grace_ms);
    // If play() has already reached the playing state, the longer limit applies at once.
    if (player_->playbackState() == QMediaPlayer::PlayingState)
        give_up.start(longest_sound_ms);
    // When an error is already set, the wait is skipped entirely.
    if (player_->error() == QMediaPlayer::NoError)
        loop.exec();
    disconnect(c1);
    disconnect(c2);
    disconnect(c3);
    player_->stop();
    // Clearing the source leaves the player empty until the next call.
    player_->setSource(QUrl());
    loop_ = nullptr;
}

void SoundPlayer::stop() {
    if (loop_)
        loop_->quit();
    if (player_)
        player_->stop();
}
