#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>
#include <cmath>
#include <cstddef>

class Project;

// For every throttle position 0 to 255: the sound number and the playback rate value.
struct StepTables {
    std::array<quint8, 256> sound{};
    std::array<quint8, 256> rate{};
};

// The rate value for speed `z`: 13,500 / Z, halves to the even neighbour. A speed too low
// for a byte (or none at all) plays at the slowest rate the byte holds.
quint8 rate_for(double z);

// The rate value for speed `z`: 13,500 / Z, halves to the even neighbour. A speed too low
// for a byte (or none at all) plays at the slowest rate the byte holds.
quint8 rate_for(double z);

// The speed ramp of the passes, the speeds taken from `speed(cv)`. Z and A carry from position
// to position and from the forward into the reverse pass.
template <typename Speed> struct SpeedRamp {
    Speed speed;
    double z = 0.0;
    double a = 0.0;

    // A ramp without positions keeps the start speed rather than dividing by zero.
    void start(int speed_cv, int w) {
        z = speed(speed_cv);
        a = w > 0 ? std::nearbyint(speed(speed_cv + 1) - z) / w : 0.0;
    }
    quint8 step(bool grow) {
        const quint8 r = rate_for(z);
        if (grow)
            z += a;
        return r;
    }
};

// What the passes over the throttle positions depend on besides the speeds: zero point n,
// dead band d, hysteresis h, and the change points s[1..4] forward and r[1..4] reverse
// (256 and -1 for the gears beyond the counts).
struct StepTableShape {
    int n = 0, d = 0, h = 0;
    std::array<int, 5> s{}, r{};
};

inline constexpr int step_idle_sound = 2;
inline constexpr int step_start_sound = 53;
inline constexpr std::array<int, 5> step_gear_sound{39, 42, 45, 48, 51};
inline constexpr std::array<int, 4> step_shift_sound{55, 57, 59, 61};
inline constexpr int step_transition_rate = 135;

// The forward pass, then the reverse pass. `ramp.start(speed_cv, w)` begins a gear's ramp from
// the speeds in CV speed_cv (start) and speed_cv + 1 (end) over w positions;
// `ramp.step(grow)` gives the rate of the next position and moves on when `grow`;
// `put(p, sound, rate)` writes a position (a later put at p wins).
template <typename Ramp, typename Put>
void walk_step_tables(const StepTableShape& t, Ramp& ramp, Put put) {
    const int n = t.n, d = t.d, h = t.h;
    const auto& s = t.s;
    const auto& r = t.r;
    auto sz = [](int k) { return std::size_t(k); };
    for (int p = n; p <= 255; ++p) {
        if (p < n + d)
            put(p, step_idle_sound, step_transition_rate);
        if (p == n + d) {
            put(p, step_start_sound, step_transition_rate);
            ramp.start(234, s[1] - n - d - h - 1);
        }
        for (int k = 1; k <= 4; ++k) {
            if (p == s[sz(k)]) {
                put(p, step_shift_sound[sz(k - 1)], step_transition_rate);
                const int w = k < 4 ? s[sz(k + 1)] - s[sz(k)] - h - 1 : 255 - s[4] - h;
                ramp.start(234 + 2 * k, w);
            }
        }
        // Gear g runs from its lower boundary to the next one; the first h positions keep
        // its start speed.
        for (int g = 1; g <= 5; ++g) {
            const int lower = g == 1 ? n + d : s[sz(g - 1)];
            const bool inside = p > lower && (g == 5 || p < s[sz(g)]);
            if (inside)
                put(p, step_gear_sound[sz(g - 1)], ramp.step(p > lower + h));
        }
    }

    for (int p = n; p >= 0; --p) {
        if (p > n - d)
            put(p, step_idle_sound, step_transition_rate);
        if (p == n - d) {
            put(p, step_start_sound, step_transition_rate);
            ramp.start(244, n - d - r[1] - h - 1);
        }
        for (int k = 1; k <= 4; ++k) {
            if (p == r[sz(k)]) {
                put(p, step_shift_sound[sz(k - 1)], step_transition_rate);
                const int w = k < 4 ? r[sz(k)] - r[sz(k + 1)] - h - 1 : r[4] - h - 1;
                ramp.start(244 + 2 * k, w);
            }
        }
        for (int g = 1; g <= 5; ++g) {
            const int upper = g == 1 ? n - d : r[sz(g - 1)];
            const bool inside = p < upper && (g == 5 || p > r[sz(g)]);
            if (inside)
                put(p, step_gear_sound[sz(g - 1)], ramp.step(p < upper - h));
        }
    }
}

// The shape for given gear counts (1..5) and stored change points (CV226..233).
StepTableShape step_table_shape(int n, int d, int h, int gears_fwd, int gears_rev,
                                const std::array<int, 8>& change_points);

// Rewrites the stored change points that the gear counts leave out (forward to 255, reverse
// to 0) through the project, then computes both passes.
StepTables compute_step_tables(Project& project);

// 256 lines "p<TAB>sound<TAB>rate" with CR LF.
QByteArray step_table_log(const StepTables& tables);

// Writes fahrstufen.log into `folder`, whole or not at all; false, and `reason` says why,
// when it cannot be written.
bool write_step_table_log(const StepTables& tables, const QString& folder,
                          QString* reason = nullptr);
