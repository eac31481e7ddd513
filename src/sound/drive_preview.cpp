/*
 * Plays the project's driving sounds as a preview. The step tables computed from the project give
 * each of the 256 throttle positions a sound slot and a rate byte. DrivePreview turns throttle
 * moves into one foreground voice plus voices fading out. render advances in control steps; at
 * each boundary, control_step applies pending engine starts or stops, queues the transition sound
 * crossed last, and either lets a once-played sound finish or switches or retunes the loop. Voices
 * are resampled through a shared windowed-sinc kernel, so pitch follows the rate byte, and
 * render_drive drives the same object offline from throttle points parsed by parse_throttle.
 */
#include "sound/drive_preview.h"

#include "core/safe_file.h"
#include "sound/wav_header.h"

#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

// Only these slots are loaded into recs_ by set_project.
constexpr std::array<int, 13> preview_slots{1, 2, 7, 39, 42, 45, 48, 51, 53, 55, 57, 59, 61};
// Sounds played once when the throttle crosses into them; every other sound loops.
constexpr std::array<int, 5> transition_sounds{53, 55, 57, 59, 61};
// Fade length in samples is output_rate / 100.
constexpr int fade_samples = DrivePreview::output_rate / 100; // a cut voice fades over 10 ms

bool is_transition(int sound) {
    return std::find(transition_sounds.begin(), transition_sounds.end(), sound) !=
           transition_sounds.end();
}

// Samples of control step k: 22,050 / 100 is 220.5, so the steps alternate 220 and 221.
qint64 step_length(qint64 k) {
    // Differencing the floored totals keeps the sum of the first k steps exact, so no drift builds
    // up: step 0 is 220 samples, step 1 is 441 − 220 = 221.
    return (k + 1) * DrivePreview::output_rate / DrivePreview::steps_per_second -
           k * DrivePreview::output_rate / DrivePreview::steps_per_second;
}

// Kaiser-windowed sinc, tabulated over its zero crossings. The cutoff of 0.9 of the Nyquist
// frequency leaves the window room to fall off before the alias band.
class SincKernel {
public:
    // The table covers eight zero crossings on one side, with 512 entries between crossings.
    static constexpr int zeros = 8;
    static constexpr int per_zero = 512;
    // Above this speed the kernel stops widening (fewer taps; slight aliasing only at speeds
    // the step tables do not reach in practice).
    static constexpr double widest = 12.0;

    SincKernel() {
        constexpr double cutoff = 0.9;
        constexpr double beta = 8.0;
        for (int k = 0; k < int(table_.size()); ++k) {
            // t is the distance in input samples; scaling the sinc by cutoff puts its zero
            // crossings at 1/0.9 samples and keeps the DC gain near 1.
            const double t = double(k) / per_zero;
            const double x = M_PI * cutoff * t;
            const double sinc = k == 0 ? 1.0 : std::sin(x) / x;
            const double r = t / zeros;
            // The window is normalised by I0(beta) so it is 1 at the centre and 0 from t = zeros
            // on, which makes the extra table entries 0 for interpolation at the edge.
            const double window = r >= 1.0 ? 0.0 : bessel_i0(beta * std::sqrt(1.0 - r * r));
            table_[k] = float(cutoff * sinc * window / bessel_i0(beta));
        }
    }

    // The value at `pos` of the band-limited signal through `s`, for playback that advances
    // `step` samples of `s` per output sample.
    double at(const std::vector<float>& s, double pos, double step, bool loop) const {
        // When playback skips input samples (step > 1), the kernel is widened by the step, up to
        // widest, to lower its cutoff; e.g. step 2 gives scale 0.5, reach 16 and about 33 taps,
        // while step ≤ 1 gives about 17.
        const double scale = step > 1.0 ? 1.0 / std::min(step, widest) : 1.0;
        const double reach = zeros / scale;
        const qint64 n = qint64(s.size());
        const qint64 lo = qint64(std::ceil(pos - reach));
        const qint64 hi = qint64(std::floor(pos + reach));
        const double table_scale = scale * per_zero;
        double sum = 0.0;
        for (qint64 i = lo; i <= hi; ++i) {
            qint64 idx = i;
            // Outside the recording, taps are skipped for one-shot sounds and wrapped for loops,
            // so the loop seam is filtered as one continuous signal.
            if (idx < 0 || idx >= n) {
                if (!loop)
                    continue;
                idx = ((idx % n) + n) % n;
            }
            const double t = std::abs(pos - double(i)) * table_scale;
            const int k = int(t);
            // Taps at or beyond the last zero crossing would index past the interpolation pair, so
            // they are dropped.
            if (k >= zeros * per_zero)
                continue;
            const double w = table_[k] + (t - k) * (table_[k + 1] - table_[k]);
            sum += w * s[size_t(idx)];
        }
        // Multiplying by scale undoes the gain the widening adds, keeping the level independent of
        // speed.
        return sum * scale;
    }

private:
    // Power series of the modified Bessel function I0, the sum of ((x/2)^k / k!)^2, cut after 39
    // terms.
    static double bessel_i0(double x) {
        double sum = 1.0;
        double term = 1.0;
        for (int k = 1; k < 40; ++k) {
            term *= (x / (2.0 * k)) * (x / (2.0 * k));
            sum += term;
        }
        return sum;
    }

    std::array<float, zeros * per_zero + 2> table_{};
};

const SincKernel& kernel() {
    // Built once on first use and shared by every preview; C++ makes the initialisation of a
    // static local thread-safe.
    static const SincKernel k;
    return k;
}

} // namespace

std::shared_ptr<const PreviewRecording> load_preview_recording(const QString& path) {
    if (path.isEmpty())
        return nullptr;
    // A file read_regular_file refuses, or a header parse_wav_header does not accept, gives null
    // rather than an empty recording.
    const std::optional<QByteArray> bytes = read_regular_file(path, recording_file_limit);
    if (!bytes)
        return nullptr;
    const WavHeader h = parse_wav_header(bytes->left(wav_header_read), bytes->size());
    if (!h.accepted())
        return nullptr;
    auto rec = std::make_shared<PreviewRecording>();
    rec->sample_rate = int(h.sample_rate);
    // The count is bounded by the bytes present after the data offset, so a truncated file gives
    // fewer samples, and a negative remainder gives 0.
    const qint64 count = qBound<qint64>(0, h.data_size, bytes->size() - h.data_offset);
    rec->samples.resize(size_t(count));
    const auto* data = reinterpret_cast<const quint8*>(bytes->constData() + h.data_offset);
    for (qint64 i = 0; i < count; ++i)
        rec->samples[size_t(i)] = float((int(data[i]) - 128) / 128.0);
    return rec;
}

std::span<const int> drive_preview_slots() {
    return preview_slots;
}

DrivePreview::DrivePreview(const Project& project) {
    set_project(project);
}

void DrivePreview::set_project(const Project& project) {
    // The tables are computed on a copy: computing them rewrites unused shift points.
    Project copy = project;
    tables_ = compute_step_tables(copy);
    for (int slot : preview_slots) {
        const QString& path = project.slot(slot).filename;
        const QFileInfo info(path);
        // Recordings are cached by path and reloaded only when nothing is cached or the file's
        // size or modification time changed; a failed load caches null and is retried the next
        // time.
        CachedFile& cached = cache_[path];
        if (!cached.rec || cached.size != info.size() || cached.modified != info.lastModified()) {
            cached.size = info.size();
            cached.modified = info.lastModified();
            cached.rec = load_preview_recording(path);
        }
        recs_[size_t(slot)] = cached.rec;
    }
}

void DrivePreview::engine_on() {
    want_running_ = true;
    // Only requests are recorded; the engine starts at the next control step, and a start cancels
    // a pending stop.
    pending_on_ = true;
    pending_off_ = false;
}

void DrivePreview::engine_off() {
    // Ignored unless the engine was asked to run, so repeated stops do not queue the stop sound
    // again.
    if (!want_running_)
        return;
    want_running_ = false;
    pending_off_ = true;
    pending_on_ = false;
}

std::shared_ptr<const PreviewRecording> DrivePreview::recording(int slot) const {
    // Slot 0 and slots beyond slot_count give null.
    return slot > 0 && slot <= Project::slot_count ? recs_[size_t(slot)] : nullptr;
}

double DrivePreview::table_speed(int p) const {
    const int rate = tables_.rate[size_t(p)];
    // Speed factor from the rate byte: rate 135 plays at 1.0 and rate 27 at 5.0, while a 0 byte
    // plays at normal speed.
    return rate > 0 ? 135.0 / rate : 1.0;
}

int DrivePreview::loop_position(int p) const {
    // A transition sound cannot loop, so the nearest non-transition position is used, searching
    // first in the direction of the last throttle move and then the other way; if none exists, p
    // is kept.
    auto loops = [&](int q) { return !is_transition(tables_.sound[size_t(q)]); };
    if (loops(p))
        return p;
    for (int dir : {direction_, -direction_}) {
        for (int q = p + dir; q >= 0 && q <= 255; q += dir) {
            if (loops(q))
                return q;
        }
    }
    return p;
}

void DrivePreview::cut(Voice& voice) {
    // The cut voice keeps its pitch and fades to 0 over fade_samples; render drops it once its
    // gain reaches 0.
    voice.gain_step = -1.0 / fade_samples;
    voice.speed_step = 0.0;
    fading_.push_back(voice);
    fg_active_ = false;
}

DrivePreview::Voice DrivePreview::entering(Voice voice) const {
    // Beside a sound fading out the new one fades in at the same pace, so the two never
    // add up beyond the louder of them.
    if (!fading_.empty()) {
        voice.gain = 0.0;
        voice.gain_step = 1.0 / fade_samples;
    }
    return voice;
}

void DrivePreview::start_next() {
    // Queued slots without a recording or without samples are dropped; when the queue runs empty,
    // the loop resumes if the engine runs.
    while (!queue_.empty()) {
        const int slot = queue_.front();
        queue_.pop_front();
        auto rec = recording(slot);
        if (rec && !rec->samples.empty()) {
            fg_ = entering(Voice{rec, slot, false, 0.0, 1.0, 0.0, 1.0, 0.0});
            fg_active_ = true;
            return;
        }
    }
    fg_active_ = false;
    if (running_)
        play_loop();
}

void DrivePreview::play_loop() {
    const int q = loop_position(position_);
    const int slot = tables_.sound[size_t(q)];
    const double speed = table_speed(q);
    auto rec = recording(slot);
    // The same looping sound is not restarted: only its speed is retuned, spread over the samples
    // left in this control step (at least 1).
    if (fg_active_ && fg_.loop && fg_.slot == slot && fg_.rec == rec) {
        // The pitch glides to the new speed over the rest of this control step.
        fg_.speed_step = (speed - fg_.speed) / double(std::max<qint64>(1, left_in_step_));
        return;
    }
    if (fg_active_)
        cut(fg_);
    fg_ = entering(Voice{rec, slot, true, 0.0, speed, 0.0, 1.0, 0.0});
    fg_active_ = true;
}

void DrivePreview::control_step() {
    if (pending_on_) {
        pending_on_ = false;
        running_ = true;
        // Starting replaces anything queued with the start sound and jumps the position to the
        // throttle, so crossings before the start are not played.
        queue_.assign(1, start_slot);
        position_ = throttle_;
        if (fg_active_)
            cut(fg_);
        start_next();
    }
    if (pending_off_) {
        pending_off_ = false;
        running_ = false;
        // Stopping replaces the queue with the stop sound; with running_ false, later control
        // steps return right after this point.
        queue_.assign(1, stop_slot);
        if (fg_active_)
            cut(fg_);
        start_next();
    }
    if (!running_)
        return;

    const int p = throttle_;
    const int dir = p > position_ ? 1 : -1;
    // Each boundary between the old and the new position is checked, so a move from 10 to 40 that
    // enters two different transition sounds queues only the second.
    for (int q = position_; q != p; q += dir) {
        const int from = tables_.sound[size_t(q)];
        const int to = tables_.sound[size_t(q + dir)];
        // One sound waits at most: the newest crossing replaces the one waiting.
        if (is_transition(to) && to != from)
            queue_.assign(1, to);
    }
    // direction_ changes only on a real move, so loop_position keeps the last direction while the
    // throttle rests.
    if (p != position_) {
        direction_ = dir;
        position_ = p;
    }
    if (fg_active_ && !fg_.loop)
        return; // a sound playing once finishes first
    if (!queue_.empty()) {
        if (fg_active_)
            cut(fg_);
        start_next();
    } else {
        play_loop();
    }
}

double DrivePreview::next_sample(Voice& v) {
    if (!v.rec || v.rec->samples.empty())
        return 0.0;
    const double n = double(v.rec->samples.size());
    // Input samples advanced per output sample; a recording at half the output rate played at
    // speed 1.0 advances 0.5.
    const double step = double(v.rec->sample_rate) / output_rate * v.speed;
    const double value = kernel().at(v.rec->samples, v.pos, step, v.loop) * v.gain;
    v.pos += step;
    // Loops wrap their position; one-shot voices run past the end, and render detects that.
    if (v.loop && v.pos >= n)
        v.pos = std::fmod(v.pos, n);
    // Glide and fade steps apply after the sample, with speed kept non-negative and gain kept in
    // 0..1.
    v.speed = std::max(0.0, v.speed + v.speed_step);
    v.gain = qBound(0.0, v.gain + v.gain_step, 1.0);
    return value;
}

void DrivePreview::render(qint16* out, qsizetype count) {
    for (qsizetype i = 0; i < count; ++i) {
        // The control step runs before the first sample of each step, so throttle changes made
        // between render calls take effect at a step boundary.
        if (left_in_step_ == 0) {
            left_in_step_ = step_length(step_index_++);
            control_step();
        }
        --left_in_step_;
        double x = 0.0;
        // A cut made while another fade runs can leave more than full gain for a moment.
        double gains = fg_active_ ? fg_.gain : 0.0;
        for (const Voice& v : fading_)
            gains += v.gain;
        if (fg_active_) {
            x += next_sample(fg_);
            // A one-shot that reached its end hands over to the next queued sound, or back to the
            // loop, from the following sample on.
            if (!fg_.loop && (!fg_.rec || fg_.pos >= double(fg_.rec->samples.size())))
                start_next();
        }
        for (auto it = fading_.begin(); it != fading_.end();) {
            x += next_sample(*it);
            // Fading voices are removed once silent, without a recording, or, for one-shots, past
            // their end.
            const bool over = it->gain <= 0.0 || !it->rec ||
                              (!it->loop && it->pos >= double(it->rec->samples.size()));
            it = over ? fading_.erase(it) : it + 1;
        }
        // The gains summed before this sample's fade steps bring the mix back to full level at
        // most.
        if (gains > 1.0)
            x /= gains;
        // Clamped to −1..1, then scaled to 16-bit.
        out[i] = qint16(std::lround(qBound(-1.0, x, 1.0) * 32767.0));
    }
}

// Accepts comma-separated "seconds:position" pairs such as "0:0, 2.5:128, 4:128"; times must lie
// in 0..max_render_seconds and never decrease (equal times allowed), and positions must lie in
// 0..255. One bad pair rejects the whole text, and empty text fails because its single pair has no
// colon.
std::optional<std::vector<ThrottlePoint>> parse_throttle(const QString& text) {
    std::vector<ThrottlePoint> points;
    for (const QString& pair : text.split(QLatin1Char(','))) {
        const QStringList parts = pair.trimmed().split(QLatin1Char(':'));
        if (parts.size() != 2)
            return std::nullopt;
        bool time_ok = false;
        bool position_ok = false;
        const double seconds = parts[0].trimmed().toDouble(&time_ok);
        const int position = parts[1].trimmed().toInt(&position_ok);
        // The range test is written negated so a NaN time fails it too.
        if (!time_ok || !position_ok || !(seconds >= 0.0 && seconds <= max_render_seconds) ||
            position < 0 || position > 255)
            return std::nullopt;
        if (!points.empty() && seconds < points.back().seconds)
            return std::nullopt;
        points.push_back({seconds, position});
    }
    return points;
}

namespace {

double position_at(const std::vector<ThrottlePoint>& points, double t) {
    // Linear interpolation between neighbouring points; before the first or after the last point
    // the end position holds, and two points at the same time jump to the later one's position.
    // E.g. points 0:0 and 2:100 give 25 at t = 0.5.
    if (t <= points.front().seconds)
        return points.front().position;
    for (size_t i = 1; i < points.size(); ++i) {
        const ThrottlePoint& a = points[i - 1];
        const ThrottlePoint& b = points[i];
        if (t <= b.seconds) {
            const double span = b.seconds - a.seconds;
            return span > 0.0 ? a.position + (b.position - a.position) * (t - a.seconds) / span
                              : b.position;
        }
    }
    return points.back().position;
}

} // namespace

std::vector<qint16> render_drive(const Project& project, const std::vector<ThrottlePoint>& points) {
    std::vector<qint16> out;
    if (points.empty())
        return out;
    // Output length is the last point's time in samples, rounded; a last time of 0 gives no
    // samples.
    const qint64 total = std::llround(points.back().seconds * DrivePreview::output_rate);
    out.resize(size_t(total));
    DrivePreview preview(project);
    // The throttle is set before engine_on, so the engine starts at the first point's position.
    preview.set_throttle(points.front().position);
    preview.engine_on();
    qint64 done = 0;
    // Chunks follow the same step_length sequence as render's control steps, so the throttle set
    // for time k / steps_per_second is in place when that step begins; the last chunk may be cut
    // short.
    for (qint64 k = 0; done < total; ++k) {
        const double t = double(k) / DrivePreview::steps_per_second;
        preview.set_throttle(int(std::lround(position_at(points, t))));
        const qint64 n = std::min(step_length(k), total - done);
        preview.render(out.data() + done, n);
        done += n;
    }
    return out;
}
