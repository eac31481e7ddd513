#pragma once

#include <QtGlobal>

#include <functional>
#include <utility>
#include <vector>

// The signal processing shared by conversion, loops and loudness: levels, resampling, dither.

// Progress 0..1; returning false cancels. May be called from a worker thread.
using ConvertProgress = std::function<bool(double)>;

// Samples below this (about -60 dBFS) count as silence when trimming.
inline constexpr float silence_threshold = 0.001f;

// First and one-past-last sample above the silence threshold; {0, 0} when all is silent.
std::pair<qint64, qint64> audible_range(const std::vector<float>& mono);

// Frames a resampling from `from` to `to` Hz makes of `frames`.
qint64 resampled_length(qint64 frames, double from, double to);

struct soxr;

// A libsoxr resampler (high quality) fed in pieces, for decoding that streams.
class StreamResampler {
public:
    StreamResampler(double from_rate, double to_rate);
    ~StreamResampler();
    StreamResampler(const StreamResampler&) = delete;
    StreamResampler& operator=(const StreamResampler&) = delete;

    // Appends what `count` more samples give to `out`; false when libsoxr failed.
    bool push(const float* in, size_t count, std::vector<float>& out);
    // Flushes the filter and makes `out` as long as `in_total` samples resample to.
    bool finish(qint64 in_total, std::vector<float>& out);

private:
    double from_;
    double to_;
    soxr* soxr_ = nullptr; // none when the rates are equal
    bool failed_ = false;
};

// Resamples a mono signal with libsoxr at high quality; nothing when cancelled or failed.
std::vector<float> resample_mono(const std::vector<float>& in, double from_rate, double to_rate,
                                 const ConvertProgress& progress = {});

// 20 log10; -inf for 0.
double to_db(double amplitude);

// The largest magnitude.
float sample_peak(const std::vector<float>& x);

// Integrated loudness (libebur128) of a mono signal; a clip shorter than one gating block is
// measured over its whole length instead. -inf when not measurable.
double loudness_lufs(const std::vector<float>& x, int rate);

// Triangular (TPDF) dither between -1 and +1 LSB, repeatable from its seed.
class Dither {
public:
    explicit Dither(quint32 seed) : state_(seed ? seed : 1u) {}
    double next() { return uniform() + uniform() - 1.0; }

private:
    double uniform() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return double(state_) / 4294967296.0;
    }
    quint32 state_;
};

// `x` times `gain` on the module's 8-bit unsigned grid with TPDF dither; samples already on
// the grid at a gain of 1 are taken as they are. `clipped`, when given, counts the samples
// beyond full scale.
QByteArray quantise_8bit(const std::vector<float>& x, double gain, quint32 dither_seed,
                         qint64* clipped = nullptr);
