#pragma once

#include "sound/audio_dsp.h"

#include <QByteArray>
#include <QString>

#include <vector>

// Decoding any recording libsndfile reads into one channel of floats at its own rate.

enum class ConvertFault {
    None,
    Unreadable,      // not a file, too large, or cannot be read
    NotAudio,        // libsndfile does not recognise it
    BadChannels,     // no channels or more than the limit
    BadRate,         // sample rate outside what any recording uses
    Truncated,       // the decoder stopped before the end the file announces
    Empty,           // no samples at all
    TooLong,         // longer than max_source_seconds or max_source_frames
    Silent,          // nothing above the silence threshold
    Cancelled,       // the progress callback asked to stop
    TooShortForLoop, // too little sound to hold a loop and its crossfade
    WriteFailed,     // the output could not be written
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

inline constexpr int max_source_rate = 768000;
inline constexpr int max_source_channels = 64;
inline constexpr qint64 max_source_bytes = qint64(1) << 30;
// Ten minutes, and never more samples than ten minutes at 48,000 Hz: far more than the
// module holds, and a bound on the memory a file can make the decoder fill.
inline constexpr double max_source_seconds = 600.0;
inline constexpr qint64 max_source_frames = 600 * 48000;

// Receives the mono samples of a decoding pass in order.
class MonoSink {
public:
    virtual ~MonoSink() = default;
    // A pass begins; a second one follows when the channels cancel (the louder one alone).
    virtual void restart(const SourceInfo& info) = 0;
    // False stops the decoding as cancelled.
    virtual bool take(const float* samples, qint64 count) = 0;
};

// Decodes the file at `path` into `sink` as it reads it, holding neither the file nor the
// samples; `audio.mono` of the result stays empty, all else is as decode_audio_file gives it.
DecodeResult decode_audio_stream(const QString& path, MonoSink& sink,
                                 const ConvertProgress& progress = {});

// Decodes `bytes` (a whole file) or the file at `path`.
DecodeResult decode_audio(const QByteArray& bytes, const ConvertProgress& progress = {});
DecodeResult decode_audio_file(const QString& path, const ConvertProgress& progress = {});
