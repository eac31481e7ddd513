#pragma once

#include <QtGlobal>

#include <optional>
#include <vector>

// Endless loops without a seam: the recording's repeating period (an engine's firing cycle),
// a loop of a whole number of periods whose end continues into its start, and a crossfade
// over the wrap. Also the check of an existing loop's wrap.

inline constexpr double loop_period_min_seconds = 0.005;
inline constexpr double loop_period_max_seconds = 0.060;
// The crossfade of a sound without a period.
inline constexpr double loop_plain_crossfade_seconds = 0.050;
inline constexpr double loop_min_crossfade_seconds = 0.010;

struct Period {
    double samples = 0;  // fractional
    double strength = 0; // normalised autocorrelation at that lag, up to 1
};

// The repeating period between 5 and 60 ms of `x[from, to)`, measured on up to a second from
// its middle; nothing when no lag repeats clearly (noise, hiss, wind).
std::optional<Period> find_period(const std::vector<float>& x, int rate, qint64 from, qint64 to);
inline std::optional<Period> find_period(const std::vector<float>& x, int rate) {
    return find_period(x, rate, 0, qint64(x.size()));
}

struct LoopPlan {
    bool ok = false;   // false: the recording is too short to loop
    qint64 start = 0;  // first sample of `x` in the loop
    qint64 length = 0; // samples in the loop
    int periods = 0;   // 0 when the sound has no period
    double period = 0; // samples, 0 when none
    qint64 crossfade = 0;
    bool equal_power = false; // the two sides are unlike: keep the power, not the amplitude
};

// Where to cut `x` (at `rate`) into a loop. Clicks and bursts in the first and last quarter
// are left outside it.
LoopPlan plan_loop(const std::vector<float>& x, int rate);

// The loop of `plan`: `x[start, start + length)` whose first `crossfade` samples fade in
// while the samples after its end fade out, so the end flows into the start.
std::vector<float> render_loop(const std::vector<float>& x, const LoopPlan& plan);

enum class SeamFault { None, Click, Dropout, RhythmBreak };

// The wrap of a loop played twice in a row, against the loop itself.
struct SeamCheck {
    bool click = false;      // the step across the wrap is above the loop's 99.9th percentile
    bool dropout = false;    // the 2 ms RMS at the wrap is more than 3 dB below the 1st percentile
    bool rhythm = false;     // consecutive periods differ more across the wrap than elsewhere
    double step_ratio = 0;   // wrap step / 99.9th-percentile step
    double dropout_db = 0;   // 2 ms RMS at the wrap over the 1st percentile, in dB
    double rhythm_ratio = 0; // period difference across the wrap / largest elsewhere
    bool clean() const { return !click && !dropout && !rhythm; }
};

SeamCheck check_seam(const std::vector<float>& loop, int rate);

// The measures behind check_seam, for loops of at least two periods (benchmarks, tests).
struct SeamFigures {
    double wrap_step = 0;
    double step_p999 = 0;
    double wrap_rms = 0; // 2 ms around the wrap
    double rms_p1 = 0;   // 1st percentile of the loop's 2 ms RMS
    double period_diff_wrap = 0;
    double period_diff_elsewhere = 0; // largest away from the wrap
    int period = 0;                   // samples; 0 when none
};
SeamFigures seam_figures(const std::vector<float>& loop, int rate);
