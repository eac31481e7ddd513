#pragma once

// Recordings made for the loop tests and benchmark: an engine-like tone of a known period that
// ends mid-period, wind-like noise, and either with a click at its end.

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace loop_signals {

constexpr int rate = 22050;
// 47.3 ms: not a whole number of samples (1042.965).
constexpr double engine_period_seconds = 0.0473;

// Firing pulses (a decaying ring each period) over a few harmonics of the cycle, with a little
// noise; `seconds` is chosen by the caller to end mid-period.
inline std::vector<float> engine(double seconds, double period = engine_period_seconds) {
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, 0.003);
    const auto n = size_t(std::lround(seconds * rate));
    std::vector<float> x(n);
    const double f0 = 1.0 / period;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        const double phase = std::fmod(t, period);
        const double pulse =
            std::exp(-phase / 0.006) * std::sin(2 * std::numbers::pi * 310 * phase);
        x[i] = float(0.30 * std::sin(2 * std::numbers::pi * f0 * t + 0.4) +
                     0.15 * std::sin(2 * std::numbers::pi * 2 * f0 * t + 1.3) +
                     0.08 * std::sin(2 * std::numbers::pi * 5 * f0 * t + 2.1) + 0.35 * pulse +
                     noise(random));
    }
    return x;
}

// Low-passed noise, as wind or hiss: no period.
inline std::vector<float> wind(double seconds) {
    std::mt19937 random(11);
    std::normal_distribution<double> noise(0.0, 1.0);
    const auto n = size_t(std::lround(seconds * rate));
    std::vector<float> x(n);
    double y = 0;
    for (size_t i = 0; i < n; ++i) {
        y += 0.03 * (noise(random) - y);
        x[i] = float(1.2 * y);
    }
    // It ends in its last tenth where it lies farthest from where it starts, as a cut made
    // without care does: looped as it is, the wrap steps.
    size_t end = n;
    for (size_t i = n - n / 10; i < n; ++i) {
        if (std::fabs(x[i] - x[0]) > std::fabs(x[end - 1] - x[0]))
            end = i + 1;
    }
    x.resize(end);
    return x;
}

// A click 3 ms before the end: a 1 ms spike near full scale.
inline std::vector<float> with_end_click(std::vector<float> x) {
    const size_t at = x.size() - size_t(0.003 * rate);
    for (size_t i = 0; i < size_t(0.001 * rate); ++i)
        x[at + i] = i % 2 ? -0.95f : 0.95f;
    return x;
}

} // namespace loop_signals
