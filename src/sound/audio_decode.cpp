/*
 * Decodes a recording through libsndfile into one mono float channel at its own rate, either from
 * bytes held in memory through virtual I/O callbacks or from a file descriptor as it streams. Both
 * paths open the file and hand it to decode_open, which checks channels and rate, then runs
 * read_frames to mix every frame down into a MonoSink while summing each channel's energy and the
 * mix's. When the mix is far quieter than the loudest channel, the file is rewound and read again
 * taking that channel alone, so the sink sees restart twice. Every fault returns at once, carrying
 * whatever source info was filled so far.
 */
#include "sound/audio_decode.h"

#include "core/safe_file.h"

#include <QFile>
#include <QList>

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// libsndfile reads from memory through these, so a file and the fuzzer's bytes take one path.
struct MemoryFile {
    // Points at bytes the caller keeps alive for the whole decode; pos is the byte offset the next
    // read starts from.
    const QByteArray* bytes;
    sf_count_t pos = 0;
};

sf_count_t mem_length(void* user) {
    return static_cast<MemoryFile*>(user)->bytes->size();
}

// SEEK_SET falls through with `to = offset`; any target before the start or past the end is
// refused with -1 and pos left as it was. For example, with 100 bytes, SEEK_END by -10 gives 90.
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
    // Copies at most what is left after pos; at the end n is 0, which libsndfile takes as end of
    // file.
    const sf_count_t n = std::clamp<sf_count_t>(f->bytes->size() - f->pos, 0, count);
    if (n > 0)
        std::memcpy(ptr, f->bytes->constData() + f->pos, size_t(n));
    f->pos += n;
    return n;
}

// The file is only ever opened for reading, so every write reports nothing written.
sf_count_t mem_write(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t mem_tell(void* user) {
    return static_cast<MemoryFile*>(user)->pos;
}

// Lets each early return in the decoders close the libsndfile handle.
struct SndfileCloser {
    void operator()(SNDFILE* f) const { sf_close(f); }
};
using Sndfile = std::unique_ptr<SNDFILE, SndfileCloser>;

// WAVEX and RF64 are reported as plain WAV, and Ogg is split by its codec subtype; any other major
// type gets libsndfile's own name, or an empty string when it has none.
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

// bits stays 0 for any subtype not listed, such as compressed ones; wav_8bit needs a RIFF WAV or
// WAVEX container (not RF64) holding unsigned 8-bit PCM.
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
    qint64 frames = 0;
    std::vector<double> channel_energy;
    double mix_energy = 0;
};

ReadPass read_frames(SNDFILE* sf, const SF_INFO& info, int pick, MonoSink& sink,
                     const ConvertProgress& progress, double progress_from, double progress_span) {
    ReadPass pass;
    const int channels = info.channels;
    pass.channel_energy.assign(size_t(channels), 0.0);
    // The tighter of the two caps applies: at 44,100 Hz, 600 s gives 26,460,000 frames, under the
    // 28,800,000 cap; at 96,000 Hz it would be 57,600,000, so the frame cap binds.
    const auto limit =
        std::min(sf_count_t(max_source_seconds * info.samplerate), sf_count_t(max_source_frames));
    constexpr sf_count_t chunk = 8192;
    std::vector<float> buffer(size_t(chunk * channels));
    std::vector<float> mono(static_cast<size_t>(chunk));
    sf_count_t frames = 0;
    for (;;) {
        const sf_count_t got = sf_readf_float(sf, buffer.data(), chunk);
        if (got <= 0)
            break;
        // Checked before the chunk reaches the sink, so the sink never receives more than the
        // limit.
        if (frames + got > limit) {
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
            // The mix is the plain average, so two channels in opposite phase sum to nearly zero
            // and their mix energy collapses.
            const double mixed = sum / channels;
            pass.mix_energy += mixed * mixed;
            // Energies are still measured over all channels when one channel is picked; only the
            // sample handed on changes.
            mono[size_t(i)] =
                pick < 0 ? float(mixed) : (std::isfinite(frame[pick]) ? frame[pick] : 0.0f);
        }
        frames += got;
        // Progress is reported only when the header claims a frame count, and the fraction is
        // capped at 1 because the real count may exceed the claim.
        if (!sink.take(mono.data(), got) ||
            (progress && info.frames > 0 &&
             !progress(progress_from +
                       progress_span * std::min(1.0, double(frames) / double(info.frames))))) {
            pass.fault = ConvertFault::Cancelled;
            return pass;
        }
    }
    pass.frames = frames;
    // An MP3's frame count may be an estimate from its bit rate: only a clear shortfall counts.
    const bool estimated = (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG;
    // An MP3 may come up to 2% short: a claim of 100,000 frames accepts 98,000 and calls 97,999
    // truncated. Other formats must reach their claimed count.
    const auto expected = estimated ? info.frames - info.frames / 50 : info.frames;
    if (sf_error(sf) != SF_ERR_NO_ERROR || (info.frames > 0 && frames < expected))
        pass.fault = ConvertFault::Truncated;
    return pass;
}

// A WAV or AIFF whose sample chunk claims more bytes than the file holds: libsndfile plays what
// is there and says so only in its log ("data : 88200 (should be 39956)").
bool log_says_truncated(SNDFILE* sf) {
    // Reads libsndfile's log for this handle into a fixed buffer and looks for a data or SSND
    // chunk line that carries a correction.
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

} // namespace

// All three conditions must hold; the rates are exact, so 22,000 Hz is not ready.
bool SourceInfo::module_ready() const {
    return wav_8bit && channels == 1 && (sample_rate == 11025 || sample_rate == 22050);
}

namespace {

// Collects the samples in memory.
class VectorSink : public MonoSink {
public:
    // Holds a reference, so the vector must outlive the sink.
    explicit VectorSink(std::vector<float>& out) : out_(out) {}
    void restart(const SourceInfo& info) override {
        out_.clear();
        // A header's frame count is only a claim: reserve no more than a minute's worth on it.
        if (info.frames > 0)
            out_.reserve(size_t(std::min<qint64>(info.frames, 60 * 48000)));
    }
    bool take(const float* samples, qint64 count) override {
        out_.insert(out_.end(), samples, samples + count);
        return true;
    }

private:
    std::vector<float>& out_;
};

// Everything after opening, for a file in memory and one read as it streams.
DecodeResult decode_open(SNDFILE* sf, SF_INFO& info, MonoSink& sink,
                         const ConvertProgress& progress) {
    DecodeResult result;
    SourceInfo& src = result.audio.info;
    src.channels = info.channels;
    src.sample_rate = info.samplerate;
    src.format = format_name(info.format);
    fill_sample_kind(src, info.format);
    // The checks come after src is filled, so even a refused file reports its format, channels and
    // rate.
    if (info.channels < 1 || info.channels > max_source_channels) {
        result.fault = ConvertFault::BadChannels;
        return result;
    }
    if (info.samplerate < 1000 || info.samplerate > max_source_rate) {
        result.fault = ConvertFault::BadRate;
        return result;
    }
    // Scaled so that a float file's full scale is 1.0 as an integer file's is.
    sf_command(sf, SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);

    src.frames = info.frames; // a claim until the pass has counted them
    sink.restart(src);
    // The first pass mixes all channels and carries the whole 0..1 progress range.
    ReadPass pass = read_frames(sf, info, -1, sink, progress, 0.0, 1.0);
    // The log is consulted only when the pass itself found nothing wrong.
    if (pass.fault == ConvertFault::None && log_says_truncated(sf))
        pass.fault = ConvertFault::Truncated;
    if (pass.fault != ConvertFault::None) {
        result.fault = pass.fault;
        result.detail = QString::fromUtf8(sf_strerror(sf));
        return result;
    }
    src.frames = pass.frames;
    // A header that claims frames while none decode still ends as Empty.
    if (pass.frames == 0) {
        result.fault = ConvertFault::Empty;
        return result;
    }

    // For example, left energy 10, right 10, mix 0.05: 0.05 < 0.01 × 10, so the left channel is
    // read again alone. If rewinding fails, the mix is kept as it is.
    if (info.channels > 1) {
        const auto loudest =
            std::max_element(pass.channel_energy.begin(), pass.channel_energy.end());
        if (*loudest > 0 && pass.mix_energy < antiphase_ratio * *loudest &&
            sf_seek(sf, 0, SEEK_SET) == 0) {
            // max_element returns the first of equal maxima, so a tie picks the lower channel.
            const int pick = int(loudest - pass.channel_energy.begin());
            sink.restart(src);
            // The second pass runs without progress; any fault or a frame count that differs from
            // the first pass marks the result Truncated.
            const ReadPass again = read_frames(sf, info, pick, sink, {}, 0, 0);
            if (again.fault == ConvertFault::None && again.frames == src.frames)
                result.audio.antiphase_fallback = true;
            else
                result.fault = ConvertFault::Truncated;
        }
    }
    return result;
}

} // namespace

DecodeResult decode_audio(const QByteArray& bytes, const ConvertProgress& progress) {
    // An empty buffer is refused before libsndfile sees it.
    if (bytes.isEmpty()) {
        DecodeResult result;
        result.fault = ConvertFault::Empty;
        return result;
    }
    MemoryFile mem{&bytes};
    SF_VIRTUAL_IO io{mem_length, mem_seek, mem_read, mem_write, mem_tell};
    SF_INFO info{};
    Sndfile sf(sf_open_virtual(&io, SFM_READ, &info, &mem));
    if (!sf) {
        DecodeResult result;
        result.fault = ConvertFault::NotAudio;
        // With a null handle libsndfile reports why the last open failed.
        result.detail = QString::fromUtf8(sf_strerror(nullptr));
        return result;
    }
    std::vector<float> mono;
    VectorSink sink(mono);
    DecodeResult result = decode_open(sf.get(), info, sink, progress);
    // Samples move into the result only on success, so a failed decode leaves mono empty.
    if (result.fault == ConvertFault::None)
        result.audio.mono = std::move(mono);
    return result;
}

DecodeResult decode_audio_stream(const QString& path, MonoSink& sink,
                                 const ConvertProgress& progress) {
    DecodeResult result;
    QFile file(path);
    if (!open_regular_file(file, &result.detail)) {
        result.fault = ConvertFault::Unreadable;
        return result;
    }
    if (file.size() == 0) {
        result.fault = ConvertFault::Empty;
        return result;
    }
    // The size cap is checked before libsndfile opens anything, and is reported as a
    // file-too-large reason.
    if (file.size() > max_source_bytes) {
        result.fault = ConvertFault::Unreadable;
        result.detail = path + QStringLiteral(": ") + system_reason(EFBIG);
        return result;
    }
    SF_INFO info{};
    // SF_FALSE keeps the descriptor open when sf closes; sf is declared after file, so it is
    // destroyed first and QFile closes the descriptor afterwards.
    Sndfile sf(sf_open_fd(file.handle(), SFM_READ, &info, SF_FALSE));
    if (!sf) {
        result.fault = ConvertFault::NotAudio;
        result.detail = QString::fromUtf8(sf_strerror(nullptr));
        return result;
    }
    return decode_open(sf.get(), info, sink, progress);
}

DecodeResult decode_audio_file(const QString& path, const ConvertProgress& progress) {
    QString reason;
    // Reads the whole file, up to max_source_bytes, and decodes it from memory.
    const std::optional<QByteArray> bytes = read_regular_file(path, max_source_bytes, &reason);
    if (!bytes) {
        DecodeResult result;
        result.fault = ConvertFault::Unreadable;
        result.detail = reason;
        return result;
    }
    return decode_audio(*bytes, progress);
}
