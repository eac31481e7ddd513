/*
 * Provides the level, resampling, loudness and 8-bit quantising steps of conversion.
 * StreamResampler wraps one libsoxr object: push is called for each piece in order, then finish
 * once with the total input count, which flushes the filter and cuts or pads the output to the
 * exact resampled length. resample_mono drives it over a whole buffer in 65,536-sample chunks, and
 * quantise_8bit adds TPDF dither and maps floats onto unsigned bytes.
 */
#include "sound/audio_dsp.h"

#include <QByteArray>

#include <ebur128.h>
#include <soxr.h>

#include <algorithm>
#include <cmath>

std::pair<qint64, qint64> audible_range(const std::vector<float>& mono) {
    auto loud = [](float v) { return std::fabs(v) >= silence_threshold; };
    const auto first = std::find_if(mono.begin(), mono.end(), loud);
    if (first == mono.end())
        return {0, 0};
    const auto last = std::find_if(mono.rbegin(), mono.rend(), loud);
    // mono.rend() - last converts the reverse iterator to one past the last loud index: for [0,
    // 0.5, 0, 0.2, 0] the range is {1, 4}.
    return {qint64(first - mono.begin()), qint64(mono.rend() - last)};
}

qint64 resampled_length(qint64 frames, double from, double to) {
    // llround rounds halves away from zero: 3 frames from 44,100 to 22,050 Hz give 1.5, so 2.
    return from == to ? frames : qint64(std::llround(double(frames) * to / from));
}

StreamResampler::StreamResampler(double from_rate, double to_rate)
    : from_(from_rate), to_(to_rate) {
    // With equal rates no libsoxr object is made, and push copies its input unchanged.
    if (from_ == to_)
        return;
    soxr_error_t error = nullptr;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    soxr_ = soxr_create(from_rate, to_rate, 1, &error, &io, &quality, nullptr);
    // An error reported alongside a created object still counts as failure.
    if (error && soxr_) {
        soxr_delete(soxr_);
        soxr_ = nullptr;
    }
    failed_ = soxr_ == nullptr;
}

StreamResampler::~StreamResampler() {
    if (soxr_)
        soxr_delete(soxr_);
}

bool StreamResampler::push(const float* in, size_t count, std::vector<float>& out) {
    if (failed_)
        return false;
    if (!soxr_) {
        out.insert(out.end(), in, in + count);
        return true;
    }
    size_t done = 0;
    while (done < count) {
        const size_t at = out.size();
        // Room is the expected output plus 64 spare samples; the vector is then cut back to what
        // libsoxr made.
        const auto room = size_t(double(count - done) * to_ / from_) + 64;
        out.resize(at + room);
        size_t used = 0;
        size_t made = 0;
        const soxr_error_t error =
            soxr_process(soxr_, in + done, count - done, &used, out.data() + at, room, &made);
        out.resize(at + made);
        done += used;
        if (error || (used == 0 && made == 0)) {
            failed_ = error != nullptr;
            return !failed_;
        }
    }
    return true;
}

bool StreamResampler::finish(qint64 in_total, std::vector<float>& out) {
    if (failed_)
        return false;
    // For equal rates this is simply the count pushed, so the resize below changes nothing.
    const auto wanted = size_t(resampled_length(in_total, from_, to_));
    // A null input tells libsoxr to flush its filter.
    while (soxr_ && out.size() < wanted) {
        const size_t at = out.size();
        out.resize(wanted + 64);
        size_t made = 0;
        const soxr_error_t error =
            soxr_process(soxr_, nullptr, 0, nullptr, out.data() + at, out.size() - at, &made);
        out.resize(at + made);
        if (error)
            return false;
        if (made == 0)
            break;
    }
    out.resize(wanted); // a short flush leaves zeros, which is the filter's own tail
    return true;
}

std::vector<float> resample_mono(const std::vector<float>& in, double from_rate, double to_rate,
                                 const ConvertProgress& progress) {
    if (from_rate == to_rate)
        return in;
    StreamResampler resampler(from_rate, to_rate);
    std::vector<float> out;
    out.reserve(size_t(resampled_length(qint64(in.size()), from_rate, to_rate)) + 64);
    constexpr size_t chunk = 1 << 16;
    for (size_t done = 0; done < in.size(); done += chunk) {
        const size_t n = std::min(chunk, in.size() - done);
        if (!resampler.push(in.data() + done, n, out) ||
            (progress && !progress(double(done + n) / double(in.size()))))
            return {};
    }
    if (!resampler.finish(qint64(in.size()), out))
        return {};
    return out;
}

double to_db(double amplitude) {
    return amplitude > 0 ? 20.0 * std::log10(amplitude) : -HUGE_VAL;
}

double loudness_lufs(const std::vector<float>& x, int rate) {
    if (x.empty())
        return -HUGE_VAL;
    ebur128_state* st = ebur128_init(1, unsigned(rate), EBUR128_MODE_I);
    if (!st)
        return -HUGE_VAL;
    // For example, 4,410 samples at 22,050 Hz make 200 ms, so the window covers the whole clip;
    // under 1 ms nothing is measured and the result stays -inf.
    const auto ms = (unsigned long)(1000.0 * double(x.size()) / rate);
    const bool short_clip = ms < 400;
    if (short_clip && ms > 0)
        ebur128_set_max_window(st, ms);
    ebur128_add_frames_float(st, x.data(), x.size());
    double out = -HUGE_VAL;
    if (short_clip) {
        if (ms > 0)
            ebur128_loudness_window(st, ms, &out);
    } else {
        ebur128_loudness_global(st, &out);
    }
    ebur128_destroy(&st);
    return out;
}

float sample_peak(const std::vector<float>& x) {
    float peak = 0;
    for (float v : x)
        peak = std::max(peak, std::fabs(v));
    return peak;
}

QByteArray quantise_8bit(const std::vector<float>& x, double gain, quint32 dither_seed,
                         qint64* clipped) {
    // Samples already on the 8-bit grid (an 8-bit source left as it is) need no dither:
    // there is no rounding error to spread.
    const bool on_grid = gain == 1.0 && std::all_of(x.begin(), x.end(), [](float v) {
                             const float s = v * 128.0f;
                             return s == std::nearbyint(s);
                         });
    Dither dither(dither_seed);
    QByteArray samples(qsizetype(x.size()), Qt::Uninitialized);
    char* out = samples.data();
    qint64 over = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        const double scaled = double(x[i]) * gain * 128.0;
        // Values that would round beyond the byte range are counted, then clamped to 127 or -128;
        // the inner clamp keeps lround in range for huge gains.
        over += scaled > 127.5 || scaled < -128.5 ? 1 : 0;
        const double v = scaled + (on_grid ? 0.0 : dither.next());
        const long q = std::clamp(std::lround(std::clamp(v, -1e6, 1e6)), -128L, 127L);
        // Adding 128 turns the signed level into the unsigned byte, so 0 becomes 0x80.
        out[i] = char(q + 128);
    }
    if (clipped)
        *clipped = over;
    return samples;
}
