#include "sound/audio_convert.h"

#include "core/safe_file.h"
#include "text/text_table.h"
#include "text/texts_convert.h"

#include <QStringList>

#include <ebur128.h>
#include <sndfile.h>
#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// libsndfile reads from memory through these, so a file and the fuzzer's bytes take one path.
struct MemoryFile {
    const QByteArray* bytes;
    sf_count_t pos = 0;
};

sf_count_t mem_length(void* user) {
    return static_cast<MemoryFile*>(user)->bytes->size();
}

sf_count_t mem_seek(sf_count_t offset, int whence, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    const sf_count_t size = f->bytes->size();
    sf_count_t to = offset;
    if (whence == SEEK_CUR)
        to = f->pos + offset;
    else if (whence == SEEK_END)
        to = size + offset;
    if (to < 0 || to > size)
        return -1;
    f->pos = to;
    return to;
}

sf_count_t mem_read(void* ptr, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    const sf_count_t n = std::clamp<sf_count_t>(f->bytes->size() - f->pos, 0, count);
    if (n > 0)
        std::memcpy(ptr, f->bytes->constData() + f->pos, size_t(n));
    f->pos += n;
    return n;
}

sf_count_t mem_write(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t mem_tell(void* user) {
    return static_cast<MemoryFile*>(user)->pos;
}

struct SndfileCloser {
    void operator()(SNDFILE* f) const { sf_close(f); }
};
using Sndfile = std::unique_ptr<SNDFILE, SndfileCloser>;

QString format_name(int format) {
    switch (format & SF_FORMAT_TYPEMASK) {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX:
    case SF_FORMAT_RF64:
        return QStringLiteral("WAV");
    case SF_FORMAT_AIFF:
        return QStringLiteral("AIFF");
    case SF_FORMAT_FLAC:
        return QStringLiteral("FLAC");
    case SF_FORMAT_OGG:
        return (format & SF_FORMAT_SUBMASK) == SF_FORMAT_OPUS ? QStringLiteral("Opus")
                                                              : QStringLiteral("Ogg Vorbis");
    case SF_FORMAT_MPEG:
        return QStringLiteral("MP3");
    default:
        break;
    }
    SF_FORMAT_INFO info{};
    info.format = format & SF_FORMAT_TYPEMASK;
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) == 0 && info.name)
        return QString::fromUtf8(info.name);
    return {};
}

void fill_sample_kind(SourceInfo& info, int format) {
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
        info.bits = 8;
        break;
    case SF_FORMAT_PCM_16:
        info.bits = 16;
        break;
    case SF_FORMAT_PCM_24:
        info.bits = 24;
        break;
    case SF_FORMAT_PCM_32:
        info.bits = 32;
        break;
    case SF_FORMAT_FLOAT:
        info.bits = 32;
        info.is_float = true;
        break;
    case SF_FORMAT_DOUBLE:
        info.bits = 64;
        info.is_float = true;
        break;
    default:
        break;
    }
    const int major = format & SF_FORMAT_TYPEMASK;
    info.wav_8bit = (major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX) &&
                    (format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_U8;
}

// Reads every frame; `pick` < 0 mixes all channels down, else takes that channel alone.
// Also measures each channel's energy and the mix's, for the antiphase check.
struct ReadPass {
    ConvertFault fault = ConvertFault::None;
    std::vector<double> channel_energy;
    double mix_energy = 0;
};

ReadPass read_frames(SNDFILE* sf, const SF_INFO& info, int pick, std::vector<float>& mono,
                     const ConvertProgress& progress, double progress_from, double progress_span) {
    ReadPass pass;
    const int channels = info.channels;
    pass.channel_energy.assign(size_t(channels), 0.0);
    const auto limit =
        std::min(sf_count_t(max_source_seconds * info.samplerate), sf_count_t(max_source_frames));
    constexpr sf_count_t chunk = 8192;
    std::vector<float> buffer(size_t(chunk * channels));
    mono.clear();
    // A header's frame count is only a claim: reserve no more than a minute's worth on it.
    if (info.frames > 0)
        mono.reserve(size_t(std::min<sf_count_t>({info.frames, limit, 60 * 48000})));
    for (;;) {
        const sf_count_t got = sf_readf_float(sf, buffer.data(), chunk);
        if (got <= 0)
            break;
        if (sf_count_t(mono.size()) + got > limit) {
            pass.fault = ConvertFault::TooLong;
            return pass;
        }
        for (sf_count_t i = 0; i < got; ++i) {
            const float* frame = buffer.data() + i * channels;
            double sum = 0;
            for (int c = 0; c < channels; ++c) {
                // A float file may hold NaN or infinity; neither may reach the filters.
                const float v = std::isfinite(frame[c]) ? frame[c] : 0.0f;
                pass.channel_energy[size_t(c)] += double(v) * v;
                sum += v;
            }
            const double mixed = sum / channels;
            pass.mix_energy += mixed * mixed;
            const float s =
                pick < 0 ? float(mixed) : (std::isfinite(frame[pick]) ? frame[pick] : 0.0f);
            mono.push_back(s);
        }
        if (progress && info.frames > 0 &&
            !progress(progress_from +
                      progress_span * std::min(1.0, double(mono.size()) / double(info.frames)))) {
            pass.fault = ConvertFault::Cancelled;
            return pass;
        }
    }
    // An MP3's frame count may be an estimate from its bit rate: only a clear shortfall counts.
    const bool estimated = (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG;
    const auto expected = estimated ? info.frames - info.frames / 50 : info.frames;
    if (sf_error(sf) != SF_ERR_NO_ERROR || (info.frames > 0 && sf_count_t(mono.size()) < expected))
        pass.fault = ConvertFault::Truncated;
    return pass;
}

// A WAV or AIFF whose sample chunk claims more bytes than the file holds: libsndfile plays what
// is there and says so only in its log ("data : 88200 (should be 39956)").
bool log_says_truncated(SNDFILE* sf) {
    char log[8192] = {};
    sf_command(sf, SFC_GET_LOG_INFO, log, sizeof log);
    const QList<QByteArray> lines = QByteArray(log).split('\n');
    return std::any_of(lines.begin(), lines.end(), [](const QByteArray& line) {
        return (line.startsWith("data :") || line.startsWith("SSND :")) &&
               line.contains("(should be");
    });
}

// Mix energy this far below the loudest channel's means the channels cancel each other.
constexpr double antiphase_ratio = 0.01;

class Dither {
public:
    explicit Dither(quint32 seed) : state_(seed ? seed : 1u) {}
    // Triangular between -1 and +1 LSB: the sum of two uniform values of ±0.5.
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

double to_db(double amplitude) {
    return amplitude > 0 ? 20.0 * std::log10(amplitude) : -HUGE_VAL;
}

// Integrated loudness of a mono signal; a clip shorter than one gating block is measured over
// its whole length instead.
double loudness_lufs(const std::vector<float>& x, int rate) {
    if (x.empty())
        return -HUGE_VAL;
    ebur128_state* st = ebur128_init(1, unsigned(rate), EBUR128_MODE_I);
    if (!st)
        return -HUGE_VAL;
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

} // namespace

bool SourceInfo::module_ready() const {
    return wav_8bit && channels == 1 && (sample_rate == 11025 || sample_rate == 22050);
}

DecodeResult decode_audio(const QByteArray& bytes, const ConvertProgress& progress) {
    DecodeResult result;
    if (bytes.isEmpty()) {
        result.fault = ConvertFault::Empty;
        return result;
    }
    MemoryFile mem{&bytes};
    SF_VIRTUAL_IO io{mem_length, mem_seek, mem_read, mem_write, mem_tell};
    SF_INFO info{};
    Sndfile sf(sf_open_virtual(&io, SFM_READ, &info, &mem));
    if (!sf) {
        result.fault = ConvertFault::NotAudio;
        result.detail = QString::fromUtf8(sf_strerror(nullptr));
        return result;
    }
    SourceInfo& src = result.audio.info;
    src.channels = info.channels;
    src.sample_rate = info.samplerate;
    src.format = format_name(info.format);
    fill_sample_kind(src, info.format);
    if (info.channels < 1 || info.channels > max_source_channels) {
        result.fault = ConvertFault::BadChannels;
        return result;
    }
    if (info.samplerate < 1000 || info.samplerate > max_source_rate) {
        result.fault = ConvertFault::BadRate;
        return result;
    }
    // Scaled so that a float file's full scale is 1.0 as an integer file's is.
    sf_command(sf.get(), SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);

    std::vector<float>& mono = result.audio.mono;
    ReadPass pass = read_frames(sf.get(), info, -1, mono, progress, 0.0, 1.0);
    if (pass.fault == ConvertFault::None && log_says_truncated(sf.get()))
        pass.fault = ConvertFault::Truncated;
    if (pass.fault != ConvertFault::None) {
        result.fault = pass.fault;
        result.detail = QString::fromUtf8(sf_strerror(sf.get()));
        mono = {};
        return result;
    }
    if (mono.empty()) {
        result.fault = ConvertFault::Empty;
        return result;
    }
    src.frames = qint64(mono.size());

    if (info.channels > 1) {
        const auto loudest =
            std::max_element(pass.channel_energy.begin(), pass.channel_energy.end());
        if (*loudest > 0 && pass.mix_energy < antiphase_ratio * *loudest &&
            sf_seek(sf.get(), 0, SEEK_SET) == 0) {
            const int pick = int(loudest - pass.channel_energy.begin());
            if (read_frames(sf.get(), info, pick, mono, {}, 0, 0).fault == ConvertFault::None &&
                qint64(mono.size()) == src.frames)
                result.audio.antiphase_fallback = true;
            else
                result.fault = ConvertFault::Truncated;
        }
    }
    return result;
}

DecodeResult decode_audio_file(const QString& path, const ConvertProgress& progress) {
    QString reason;
    const std::optional<QByteArray> bytes = read_regular_file(path, max_source_bytes, &reason);
    if (!bytes) {
        DecodeResult result;
        result.fault = ConvertFault::Unreadable;
        result.detail = reason;
        return result;
    }
    return decode_audio(*bytes, progress);
}

std::pair<qint64, qint64> audible_range(const std::vector<float>& mono) {
    auto loud = [](float v) { return std::fabs(v) >= silence_threshold; };
    const auto first = std::find_if(mono.begin(), mono.end(), loud);
    if (first == mono.end())
        return {0, 0};
    const auto last = std::find_if(mono.rbegin(), mono.rend(), loud);
    return {qint64(first - mono.begin()), qint64(mono.rend() - last)};
}

namespace {

qint64 resampled_length(qint64 frames, double from, double to) {
    return from == to ? frames : qint64(std::llround(double(frames) * to / from));
}

} // namespace

qint64 converted_length(const SourceAudio& source, const ConvertOptions& options) {
    qint64 frames = qint64(source.mono.size());
    if (options.trim) {
        const auto [from, to] = audible_range(source.mono);
        frames = to - from;
    }
    return resampled_length(frames, source.info.sample_rate, options.rate);
}

std::vector<float> resample_mono(const std::vector<float>& in, double from_rate, double to_rate,
                                 const ConvertProgress& progress) {
    if (from_rate == to_rate)
        return in;
    const auto wanted = size_t(resampled_length(qint64(in.size()), from_rate, to_rate));
    soxr_error_t error = nullptr;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    soxr_t soxr = soxr_create(from_rate, to_rate, 1, &error, &io, &quality, nullptr);
    if (!soxr || error)
        return {};
    std::vector<float> out(wanted + 64);
    size_t done_in = 0;
    size_t done_out = 0;
    constexpr size_t chunk = 1 << 16;
    bool cancelled = false;
    while (done_out < wanted) {
        const size_t n_in = std::min(chunk, in.size() - done_in);
        size_t used = 0;
        size_t made = 0;
        // No input left: a null input tells libsoxr to flush its filter.
        error = soxr_process(soxr, n_in ? in.data() + done_in : nullptr, n_in, &used,
                             out.data() + done_out, out.size() - done_out, &made);
        done_in += used;
        done_out += made;
        if (error || (n_in == 0 && made == 0))
            break;
        if (progress && !progress(in.empty() ? 1.0 : double(done_in) / double(in.size()))) {
            cancelled = true;
            break;
        }
    }
    soxr_delete(soxr);
    if (cancelled || error)
        return {};
    out.resize(wanted); // a short flush leaves zeros, which is the filter's own tail
    return out;
}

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

    float peak = 0;
    for (float v : x)
        peak = std::max(peak, std::fabs(v));
    const double loudness = loudness_lufs(x, options.rate);
    const double peak_limit = std::pow(10.0, peak_target_dbfs / 20.0) / peak;
    double gain = 1.0;
    // What the resampler left of a recording above its new Nyquist frequency is its own
    // residue: normalising would raise it from silence into noise.
    const bool audible = peak >= silence_threshold;
    if (audible && options.normalize == Normalize::Peak) {
        gain = peak_limit;
    } else if (audible && options.normalize == Normalize::Loudness && std::isfinite(loudness)) {
        gain = std::pow(10.0, (options.loudness_target - loudness) / 20.0);
        if (gain > peak_limit) {
            gain = peak_limit;
            result.loudness_limited = true;
        }
    }
    result.peak_dbfs = to_db(peak * gain);
    result.loudness_lufs = std::isfinite(loudness) ? loudness + to_db(gain) : loudness;

    // Samples already on the 8-bit grid (an 8-bit source left as it is) need no dither:
    // there is no rounding error to spread.
    const bool on_grid = gain == 1.0 && std::all_of(x.begin(), x.end(), [](float v) {
                             const float s = v * 128.0f;
                             return s == std::nearbyint(s);
                         });
    Dither dither(options.dither_seed);
    result.samples.resize(qsizetype(x.size()));
    char* out = result.samples.data();
    for (size_t i = 0; i < x.size(); ++i) {
        const double v = double(x[i]) * gain * 128.0 + (on_grid ? 0.0 : dither.next());
        const long q = std::clamp(std::lround(std::clamp(v, -1e6, 1e6)), -128L, 127L);
        out[i] = char(q + 128);
    }
    return result;
}

QByteArray wav_file_bytes(const QByteArray& samples, int rate) {
    const auto data_size = quint32(samples.size());
    const quint32 pad = data_size & 1u;
    QByteArray out;
    out.reserve(44 + samples.size() + pad);
    auto u32 = [&out](quint32 v) {
        for (int i = 0; i < 4; ++i)
            out.append(char((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&out](quint32 v) {
        out.append(char(v & 0xFF));
        out.append(char((v >> 8) & 0xFF));
    };
    out.append("RIFF");
    u32(36 + data_size + pad);
    out.append("WAVEfmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(quint32(rate));
    u32(quint32(rate)); // bytes per second: one byte per sample
    u16(1);             // block align
    u16(8);
    out.append("data");
    u32(data_size);
    out.append(samples);
    if (pad)
        out.append(char(0x80)); // RIFF chunks end on an even offset
    return out;
}

ConvertResult convert_file(const QString& in_path, const QString& out_path,
                           const ConvertOptions& options, const ConvertProgress& progress) {
    auto part = [&progress](double from, double span) -> ConvertProgress {
        if (!progress)
            return {};
        return [&progress, from, span](double p) { return progress(from + span * p); };
    };
    DecodeResult decoded = decode_audio_file(in_path, part(0.0, 0.3));
    if (decoded.fault != ConvertFault::None) {
        ConvertResult failed;
        failed.fault = decoded.fault;
        failed.detail = decoded.detail;
        return failed;
    }
    ConvertResult result = convert_audio(decoded.audio, options, part(0.3, 0.7));
    if (result.fault != ConvertFault::None)
        return result;
    const QString reason = write_file_whole(out_path, wav_file_bytes(result.samples, result.rate));
    if (!reason.isEmpty()) {
        result.fault = ConvertFault::WriteFailed;
        result.detail = reason;
    }
    return result;
}

QString grouped_digits(qint64 n, QChar group) {
    QString s = QString::number(n);
    for (qsizetype at = s.size() - 3; at > (n < 0 ? 1 : 0); at -= 3)
        s.insert(at, group);
    return s;
}

QString describe_source(const TextTable& texte, const SourceInfo& info, QChar group) {
    QStringList parts;
    if (!info.format.isEmpty() && info.format != QLatin1String("WAV"))
        parts << info.format;
    if (info.channels == 1)
        parts << texte(conv_mono);
    else if (info.channels == 2)
        parts << texte(conv_stereo);
    else
        parts << texte(conv_channels).arg(info.channels);
    parts << grouped_digits(info.sample_rate, group) + QStringLiteral(" Hz");
    if (info.is_float)
        parts << texte(conv_float);
    else if (info.bits > 0)
        parts << texte(conv_bits).arg(info.bits);
    else
        parts << texte(conv_compressed);
    return parts.join(QStringLiteral(", "));
}

QString convert_fault_text(const TextTable& texte, ConvertFault fault, const QString& detail) {
    switch (fault) {
    case ConvertFault::None:
        return {};
    case ConvertFault::Unreadable:
        return texte(conv_unreadable) + detail;
    case ConvertFault::NotAudio:
        return texte(conv_not_audio) +
               (detail.isEmpty() ? QString() : QStringLiteral(" (") + detail + QLatin1Char(')'));
    case ConvertFault::BadChannels:
        return texte(conv_bad_channels);
    case ConvertFault::BadRate:
        return texte(conv_bad_rate);
    case ConvertFault::Truncated:
        return texte(conv_truncated);
    case ConvertFault::Empty:
        return texte(conv_empty);
    case ConvertFault::TooLong:
        return texte(conv_too_long);
    case ConvertFault::Silent:
        return texte(conv_silent);
    case ConvertFault::Cancelled:
        return texte(conv_cancelled);
    case ConvertFault::WriteFailed:
        return texte(conv_write_failed) + detail;
    }
    return {};
}
