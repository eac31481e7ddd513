#include "sound/audio_convert.h"

#include "core/safe_file.h"
#include "sound/wav_header.h"
#include "sound/wav_writer.h"

#include <algorithm>
#include <cmath>

qint64 converted_length(const SourceAudio& source, const ConvertOptions& options) {
    qint64 frames = qint64(source.mono.size());
    if (options.trim) {
        const auto [from, to] = audible_range(source.mono);
        frames = to - from;
    }
    return resampled_length(frames, source.info.sample_rate, options.rate);
}

namespace {
// Loop, level and quantising of the resampled samples.
void finish_conversion(std::vector<float> x, const SourceInfo& info, const ConvertOptions& options,
                       ConvertResult& result);
} // namespace

ConvertResult convert_audio(const SourceAudio& source, const ConvertOptions& options,
                            const ConvertProgress& progress) {
    ConvertResult result;
    result.rate = options.rate;
    result.antiphase_fallback = source.antiphase_fallback;
    const auto [first, last] = audible_range(source.mono);
    if (last <= first) {
        result.fault = source.mono.empty() ? ConvertFault::Empty : ConvertFault::Silent;
        return result;
    }
    std::vector<float> part =
        options.trim ? std::vector<float>(source.mono.begin() + first, source.mono.begin() + last)
                     : source.mono;
    // A blip too short to leave one sample at the module's rate is no recording.
    if (resampled_length(qint64(part.size()), source.info.sample_rate, options.rate) == 0) {
        result.fault = ConvertFault::Empty;
        return result;
    }
    std::vector<float> x = resample_mono(part, source.info.sample_rate, options.rate, progress);
    if (x.empty()) {
        result.fault = ConvertFault::Cancelled;
        return result;
    }
    part = {};
    finish_conversion(std::move(x), source.info, options, result);
    return result;
}

namespace {

void finish_conversion(std::vector<float> x, const SourceInfo& info, const ConvertOptions& options,
                       ConvertResult& result) {
    if (options.loop) {
        result.loop = plan_loop(x, options.rate);
        x = render_loop(x, result.loop);
        if (x.empty()) {
            result.fault = ConvertFault::TooShortForLoop;
            return;
        }
    }

    const float peak = sample_peak(x);
    const double loudness = loudness_lufs(x, options.rate);
    const double peak_limit = std::pow(10.0, peak_target_dbfs / 20.0) / peak;
    double gain = 1.0;
    // What the resampler left of a recording above its new Nyquist frequency is its own
    // residue: normalising would raise it from silence into noise.
    const bool audible = peak >= silence_threshold;
    // A file the module plays as it is keeps its level: a small gain would only re-dither it.
    const bool keep_level =
        info.module_ready() && info.sample_rate == options.rate && !options.normalize_asked;
    if (keep_level || !audible) {
        // gain stays 1
    } else if (options.normalize == Normalize::Peak) {
        gain = peak_limit;
    } else if (options.normalize == Normalize::Loudness && std::isfinite(loudness)) {
        gain = std::pow(10.0, (options.loudness_target - loudness) / 20.0);
        if (gain > peak_limit) {
            gain = peak_limit;
            result.loudness_limited = true;
        }
    }
    result.peak_dbfs = to_db(peak * gain);
    result.loudness_lufs = std::isfinite(loudness) ? loudness + to_db(gain) : loudness;
    result.samples = quantise_8bit(x, gain, options.dither_seed, &result.clipped);
}

// Resamples the decoded samples as they come, so neither the file nor the source's samples
// are ever held whole.
class ResamplingSink : public MonoSink {
public:
    explicit ResamplingSink(int to_rate) : to_rate_(to_rate) {}

    void restart(const SourceInfo& info) override {
        resampler_ = std::make_unique<StreamResampler>(info.sample_rate, to_rate_);
        out.clear();
        in_count = 0;
        audible = false;
        if (info.frames > 0)
            out.reserve(size_t(std::min<qint64>(
                resampled_length(info.frames, info.sample_rate, to_rate_), 600 * to_rate_)));
    }
    bool take(const float* samples, qint64 count) override {
        in_count += count;
        for (qint64 i = 0; i < count && !audible; ++i)
            audible = std::fabs(samples[i]) >= silence_threshold;
        return resampler_->push(samples, size_t(count), out);
    }
    bool finish() { return resampler_ && resampler_->finish(in_count, out); }

    std::vector<float> out;
    qint64 in_count = 0;
    bool audible = false;

private:
    int to_rate_;
    std::unique_ptr<StreamResampler> resampler_;
};

// Trimming looks at the whole recording before resampling: that path decodes it into memory.
ConvertResult convert_in_memory(const QString& in_path, const ConvertOptions& options,
                                const std::function<ConvertProgress(double, double)>& part,
                                SourceInfo& info) {
    DecodeResult decoded = decode_audio_file(in_path, part(0.0, 0.3));
    info = decoded.audio.info;
    if (decoded.fault != ConvertFault::None) {
        ConvertResult failed;
        failed.fault = decoded.fault;
        failed.detail = decoded.detail;
        return failed;
    }
    return convert_audio(decoded.audio, options, part(0.3, 0.7));
}

ConvertResult convert_streaming(const QString& in_path, const ConvertOptions& options,
                                const std::function<ConvertProgress(double, double)>& part,
                                SourceInfo& info) {
    ConvertResult result;
    result.rate = options.rate;
    ResamplingSink sink(options.rate);
    const DecodeResult decoded = decode_audio_stream(in_path, sink, part(0.0, 0.9));
    info = decoded.audio.info;
    result.antiphase_fallback = decoded.audio.antiphase_fallback;
    if (decoded.fault != ConvertFault::None) {
        result.fault = decoded.fault;
        result.detail = decoded.detail;
        return result;
    }
    if (!sink.audible) {
        result.fault = ConvertFault::Silent;
        return result;
    }
    if (!sink.finish()) {
        result.fault = ConvertFault::Cancelled;
        return result;
    }
    // A blip too short to leave one sample at the module's rate is no recording.
    if (sink.out.empty()) {
        result.fault = ConvertFault::Empty;
        return result;
    }
    finish_conversion(std::move(sink.out), info, options, result);
    return result;
}

// The source needs nothing done to it: the module plays the file as it is, and its data
// chunk ends on an even offset as RIFF asks (else the samples get a well-formed file).
bool copy_as_is(const QByteArray& bytes, const SourceInfo& info, const ConvertOptions& options) {
    if (!info.module_ready() || info.sample_rate != options.rate || options.normalize_asked ||
        options.trim || options.loop)
        return false;
    const WavHeader h = parse_wav_header(bytes.left(wav_header_read), bytes.size());
    const qint64 end = h.data_offset + h.data_size;
    return h.accepted() && end + (end % 2) <= bytes.size();
}

} // namespace

ConvertResult convert_file(const QString& in_path, const QString& out_path,
                           const ConvertOptions& options, const ConvertProgress& progress) {
    auto part = [&progress](double from, double span) -> ConvertProgress {
        if (!progress)
            return {};
        return [&progress, from, span](double p) { return progress(from + span * p); };
    };
    SourceInfo info;
    ConvertResult result = options.trim ? convert_in_memory(in_path, options, part, info)
                                        : convert_streaming(in_path, options, part, info);
    if (result.fault != ConvertFault::None)
        return result;
    // Only a file the module plays as it is is read whole, to be copied as it is.
    std::optional<QByteArray> bytes;
    if (info.module_ready())
        bytes = read_regular_file(in_path, max_source_bytes);
    const bool as_is = bytes && copy_as_is(*bytes, info, options);
    const QString reason =
        write_file_whole(out_path, as_is ? *bytes : module_wav_bytes(result.samples, result.rate));
    if (!reason.isEmpty()) {
        result.fault = ConvertFault::WriteFailed;
        result.detail = reason;
    }
    return result;
}
