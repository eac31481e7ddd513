#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class TextTable;

// Turning any recording libsndfile reads into the module's 8-bit mono WAV: decode, mix down,
// resample (libsoxr), trim, normalise (peak or libebur128 loudness), TPDF dither, write.

enum class ConvertFault {
    None,
    Unreadable,  // not a file, too large, or cannot be read
    NotAudio,    // libsndfile does not recognise it
    BadChannels, // no channels or more than the limit
    BadRate,     // sample rate outside what any recording uses
    Truncated,   // the decoder stopped before the end the file announces
    Empty,       // no samples at all
    TooLong,     // longer than max_source_seconds or max_source_frames
    Silent,      // nothing above the silence threshold
    Cancelled,   // the progress callback asked to stop
    WriteFailed, // the output could not be written
};

// What the source is, as far as the module cares.
struct SourceInfo {
    int channels = 0;
    int sample_rate = 0;
    int bits = 0;          // 0 for compressed or float formats
    bool is_float = false; // 32- or 64-bit float samples
    QString format;        // "WAV", "FLAC", "Ogg Vorbis", "MP3"...
    qint64 frames = 0;     // decoded frames (per channel)
    bool wav_8bit = false; // 8-bit unsigned PCM in a RIFF/WAVE file
    // Mono, 8-bit WAV at 11,025 or 22,050 Hz: the module plays it as it is.
    bool module_ready() const;
};

// A decoded recording, mixed down to one channel at its own rate, full scale = 1.0.
struct SourceAudio {
    SourceInfo info;
    std::vector<float> mono;
    bool antiphase_fallback = false; // the channels cancelled; the louder one was taken
};

struct DecodeResult {
    ConvertFault fault = ConvertFault::None;
    QString detail; // the decoder's own words where it gave any
    SourceAudio audio;
};

// Progress 0..1; returning false cancels. May be called from a worker thread.
using ConvertProgress = std::function<bool(double)>;

inline constexpr int max_source_rate = 768000;
inline constexpr int max_source_channels = 64;
inline constexpr qint64 max_source_bytes = qint64(1) << 30;
// Ten minutes, and never more samples than ten minutes at 48,000 Hz: far more than the
// module holds, and a bound on the memory a file can make the decoder fill.
inline constexpr double max_source_seconds = 600.0;
inline constexpr qint64 max_source_frames = 600 * 48000;

// Decodes `bytes` (a whole file) or the file at `path`.
DecodeResult decode_audio(const QByteArray& bytes, const ConvertProgress& progress = {});
DecodeResult decode_audio_file(const QString& path, const ConvertProgress& progress = {});

enum class Normalize { Off, Peak, Loudness };

struct ConvertOptions {
    int rate = 22050; // 22,050 or 11,025
    Normalize normalize = Normalize::Peak;
    double loudness_target = -16.0; // LUFS, with Normalize::Loudness
    bool trim = false;
    quint32 dither_seed = 0x4b8a3c1du;
};

inline constexpr double peak_target_dbfs = -1.0;
// Samples below this (about -60 dBFS) count as silence when trimming.
inline constexpr float silence_threshold = 0.001f;

struct ConvertResult {
    ConvertFault fault = ConvertFault::None;
    QString detail;
    QByteArray samples; // 8-bit unsigned, 0x80 = silence
    int rate = 0;
    double peak_dbfs = 0;          // of the result before quantising
    double loudness_lufs = 0;      // of the result before quantising; -inf when not measurable
    bool loudness_limited = false; // the loudness target would have clipped; stopped at the peak
    bool antiphase_fallback = false;
    double duration() const { return rate > 0 ? double(samples.size()) / rate : 0.0; }
};

// First and one-past-last sample above the silence threshold; {0, 0} when all is silent.
std::pair<qint64, qint64> audible_range(const std::vector<float>& mono);

// Frames the converted copy will hold (the result's length, before any processing runs).
qint64 converted_length(const SourceAudio& source, const ConvertOptions& options);

// Resamples a mono signal with libsoxr at high quality.
std::vector<float> resample_mono(const std::vector<float>& in, double from_rate, double to_rate,
                                 const ConvertProgress& progress = {});

ConvertResult convert_audio(const SourceAudio& source, const ConvertOptions& options,
                            const ConvertProgress& progress = {});

// The canonical 44-byte-header RIFF/WAVE file of 8-bit mono `samples`.
QByteArray wav_file_bytes(const QByteArray& samples, int rate);

// Decode, convert and write `out_path` whole; nothing is written when any step fails.
ConvertResult convert_file(const QString& in_path, const QString& out_path,
                           const ConvertOptions& options, const ConvertProgress& progress = {});

// `n` with `group` between each three digits: "44,100".
QString grouped_digits(qint64 n, QChar group);

// "stereo, 44,100 Hz, 16 bit" in the table's language; `group` separates thousands.
QString describe_source(const TextTable& texte, const SourceInfo& info, QChar group);

// The reason a conversion failed, in the table's language.
QString convert_fault_text(const TextTable& texte, ConvertFault fault, const QString& detail);
