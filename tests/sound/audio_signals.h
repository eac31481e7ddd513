#pragma once

// Analytic signals for the conversion tests and benchmark, written with libsndfile in any
// format it writes, and the measurements the tests take on a converted result.

#include <QByteArray>
#include <QString>

#include <sndfile.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace audio_signals {

// `channels` interleaved channels of `seconds` at `rate`; channel c at frame i is f(c, t).
inline std::vector<float> make(int rate, int channels, double seconds,
                               const std::function<double(int, double)>& f) {
    const auto frames = size_t(std::lround(seconds * rate));
    std::vector<float> x(frames * size_t(channels));
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            x[i * size_t(channels) + size_t(c)] = float(f(c, double(i) / rate));
    return x;
}

inline double sine(double freq, double amplitude, double t) {
    return amplitude * std::sin(2 * std::numbers::pi * freq * t);
}

// Writes the samples in `format` (SF_FORMAT_*); false when libsndfile cannot write it.
inline bool write(const QString& path, int format, int rate, int channels,
                  const std::vector<float>& interleaved) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    if (!sf_format_check(&info))
        return false;
    SNDFILE* sf = sf_open(path.toLocal8Bit().constData(), SFM_WRITE, &info);
    if (!sf)
        return false;
    const sf_count_t frames = sf_count_t(interleaved.size()) / channels;
    const bool ok = sf_writef_float(sf, interleaved.data(), frames) == frames;
    return sf_close(sf) == 0 && ok;
}

// 8-bit unsigned samples as values of full scale 1.0.
inline std::vector<double> from_u8(const QByteArray& samples) {
    std::vector<double> x(size_t(samples.size()));
    for (qsizetype i = 0; i < samples.size(); ++i)
        x[size_t(i)] = (quint8(samples[i]) - 128) / 128.0;
    return x;
}

struct SineFit {
    double freq = 0;
    double amplitude = 0;
    double sinad_db = 0; // the sine's power over everything else's
};

// Least-squares fit of one sine (with an offset) near `guess` Hz, skipping `skip` samples at
// each end where the resampler's filter starts and stops.
inline SineFit fit_sine(const std::vector<double>& x, double rate, double guess, size_t skip) {
    const size_t n0 = skip;
    const size_t n1 = x.size() - skip;
    auto fit_at = [&](double f, double* a, double* b, double* dc) {
        // Solve the 3x3 normal equations for cos, sin and the offset.
        double m[3][4] = {};
        for (size_t i = n0; i < n1; ++i) {
            const double w = 2 * std::numbers::pi * f * double(i) / rate;
            const double v[3] = {std::cos(w), std::sin(w), 1.0};
            for (int r = 0; r < 3; ++r) {
                for (int c = 0; c < 3; ++c)
                    m[r][c] += v[r] * v[c];
                m[r][3] += v[r] * x[i];
            }
        }
        for (int p = 0; p < 3; ++p)
            for (int r = p + 1; r < 3; ++r) {
                const double k = m[r][p] / m[p][p];
                for (int c = p; c < 4; ++c)
                    m[r][c] -= k * m[p][c];
            }
        double sol[3];
        for (int r = 2; r >= 0; --r) {
            double s = m[r][3];
            for (int c = r + 1; c < 3; ++c)
                s -= m[r][c] * sol[c];
            sol[r] = s / m[r][r];
        }
        *a = sol[0];
        *b = sol[1];
        *dc = sol[2];
        return std::hypot(sol[0], sol[1]);
    };
    double best = guess;
    double best_amp = -1;
    for (double step : {1.0, 0.05}) {
        const double centre = best;
        for (int k = -20; k <= 20; ++k) {
            double a, b, dc;
            const double amp = fit_at(centre + k * step, &a, &b, &dc);
            if (amp > best_amp) {
                best_amp = amp;
                best = centre + k * step;
            }
        }
    }
    double a, b, dc;
    fit_at(best, &a, &b, &dc);
    double noise = 0;
    for (size_t i = n0; i < n1; ++i) {
        const double w = 2 * std::numbers::pi * best * double(i) / rate;
        const double r = x[i] - a * std::cos(w) - b * std::sin(w) - dc;
        noise += r * r;
    }
    noise /= double(n1 - n0);
    const double amp = std::hypot(a, b);
    return {best, amp, 10 * std::log10(amp * amp / 2 / noise)};
}

inline double rms(const std::vector<double>& x, size_t skip) {
    double s = 0;
    for (size_t i = skip; i + skip < x.size(); ++i)
        s += x[i] * x[i];
    return std::sqrt(s / double(x.size() - 2 * skip));
}

} // namespace audio_signals
