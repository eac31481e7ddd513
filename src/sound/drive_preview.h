#pragma once

// The drive preview: the project's driving sounds played along a throttle, as the step
// tables lay them out. It is the tables' view of the module, not an emulation of its
// firmware:
//
// - Every 10 ms (a control step) the throttle position p (0 to 255) is read. The step
//   tables give p a sound number and a rate; the sound plays at 135 / rate of its
//   recording's own sample rate (135 = 100 %, 68 = about 200 %).
// - The idle sound (2) and the gear sounds (39, 42, 45, 48, 51) loop. A change of rate
//   glides over the control step, so the pitch follows without a step.
// - Every change of the sound number to a transition sound (53, 55, 57, 59, 61) on the
//   way from the last position to the new one, in either direction, plays that sound once
//   through at 100 %. At most one transition sound waits while one plays: a newer crossing
//   replaces the waiting one, so the preview never falls behind the throttle. Then the loop
//   of the position reached by then continues. On a transition position itself the loop is
//   that of the next position in the direction of the last movement.
// - Engine on plays the start sound (slot 1) once, then the tables take over; engine off
//   plays the stop sound (slot 7) once, then silence.
// - An empty slot, or a file the module could not play, is silence.
// - A sound that is cut short fades out over 10 ms while the one that takes over fades in,
//   so no switch clicks and the two never add up beyond full scale. Resampling is band-limited
//   (Kaiser-windowed sinc whose cutoff follows the speed), so fast playback does not alias.
//
// The preview works on its own copy of the project: it never changes the project, its
// fields or the step tables' inputs. The same calls give the same samples.

#include "core/project.h"
#include "sound/step_tables.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

// A recording as the module plays it: the data chunk's 8-bit samples, as -1..1.
struct PreviewRecording {
    std::vector<float> samples;
    int sample_rate = 0;
};

// The samples of a file the module can play (8-bit mono, 11,025 or 22,050 Hz); nothing for
// a missing file or one the module would refuse.
std::shared_ptr<const PreviewRecording> load_preview_recording(const QString& path);
// The slots a drive preview plays, and the largest recording it reads.
std::span<const int> drive_preview_slots();
inline constexpr qint64 recording_file_limit = 16 * 1024 * 1024;

class DrivePreview {
public:
    static constexpr int output_rate = 22050;
    static constexpr int steps_per_second = 100;
    static constexpr int start_slot = 1;
    static constexpr int stop_slot = 7;

    explicit DrivePreview(const Project& project);

    // Takes a changed project (CVs, shift points, recordings) without stopping what plays.
    void set_project(const Project& project);
    const StepTables& tables() const { return tables_; }

    // Both take effect at the next control step.
    void engine_on();
    void engine_off();
    bool engine_running() const { return want_running_; }
    // The engine is off and the stop sound has ended: only silence follows.
    bool silent() const {
        return !want_running_ && !pending_off_ && !fg_active_ && fading_.empty();
    }

    void set_throttle(int position) { throttle_ = qBound(0, position, 255); }
    int throttle() const { return throttle_; }

    // The next `count` samples.
    void render(qint16* out, qsizetype count);

private:
    struct Voice {
        std::shared_ptr<const PreviewRecording> rec;
        int slot = 0;
        bool loop = false;
        double pos = 0.0;   // in the recording's samples
        double speed = 1.0; // 1 = the recording's own rate
        double speed_step = 0.0;
        double gain = 1.0;
        double gain_step = 0.0; // negative while fading out
    };

    void control_step();
    void start_next();
    void cut(Voice& voice);
    Voice entering(Voice voice) const;
    void play_loop();
    int loop_position(int p) const;
    double next_sample(Voice& voice);
    double table_speed(int p) const;
    std::shared_ptr<const PreviewRecording> recording(int slot) const;

    struct CachedFile {
        qint64 size = -1;
        QDateTime modified;
        std::shared_ptr<const PreviewRecording> rec;
    };
    std::map<QString, CachedFile> cache_;
    std::array<std::shared_ptr<const PreviewRecording>, Project::slot_count + 1> recs_{};
    StepTables tables_;

    int throttle_ = 0;
    int position_ = 0;  // the position of the last control step
    int direction_ = 1; // of the last movement
    bool want_running_ = false;
    bool running_ = false;
    bool pending_on_ = false;
    bool pending_off_ = false;

    std::deque<int> queue_; // slots to play once: one waiting at most
    Voice fg_;              // what plays; no recording = silence
    bool fg_active_ = false;
    std::vector<Voice> fading_;

    qint64 step_index_ = 0;
    qint64 left_in_step_ = 0;
};

// One point of a throttle trajectory.
struct ThrottlePoint {
    double seconds = 0.0;
    int position = 0;
};

// The longest trajectory `render_drive` takes, in seconds.
inline constexpr double max_render_seconds = 600.0;

// "SECONDS:POSITION,..." with times that never go back, from 0 up to max_render_seconds, and
// positions 0 to 255; nothing when the text is not of that form.
std::optional<std::vector<ThrottlePoint>> parse_throttle(const QString& text);

// The preview along `points` (linear in between, the first position before the first point),
// engine on at 0 s, until the last point's time.
std::vector<qint16> render_drive(const Project& project, const std::vector<ThrottlePoint>& points);
