#pragma once

#include "sound/audio_decode.h"
#include "sound/audio_dsp.h"
#include "sound/seamless_loop.h"

#include <QByteArray>
#include <QString>

class TextTable;

// Turning any recording libsndfile reads into the module's 8-bit mono WAV: decode, mix down,
// resample (libsoxr), trim, loop, normalise (peak or libebur128 loudness), TPDF dither, write.

enum class Normalize { Off, Peak, Loudness };

struct ConvertOptions {
    int rate = 22050; // 22,050 or 11,025
    Normalize normalize = Normalize::Peak;
    double loudness_target = -16.0; // LUFS, with Normalize::Loudness
    // The user chose the normalising: a module-ready source at the asked rate is otherwise
    // taken at its own level, its samples unchanged.
    bool normalize_asked = false;
    bool trim = false;
    bool loop = false; // make an endless loop with a seamless wrap
    quint32 dither_seed = 0x4b8a3c1du;
};

inline constexpr double peak_target_dbfs = -1.0;

struct ConvertResult {
    ConvertFault fault = ConvertFault::None;
    QString detail;
    QByteArray samples; // 8-bit unsigned, 0x80 = silence
    int rate = 0;
    double peak_dbfs = 0;          // of the result before quantising
    double loudness_lufs = 0;      // of the result before quantising; -inf when not measurable
    bool loudness_limited = false; // the loudness target would have clipped; stopped at the peak
    bool antiphase_fallback = false;
    qint64 clipped = 0; // samples beyond full scale (only with Normalize::Off)
    LoopPlan loop;      // with ConvertOptions::loop
    double duration() const { return rate > 0 ? double(samples.size()) / rate : 0.0; }
};

// Frames the converted copy will hold (the result's length, before any processing runs); a
// loop is shorter.
qint64 converted_length(const SourceAudio& source, const ConvertOptions& options);

ConvertResult convert_audio(const SourceAudio& source, const ConvertOptions& options,
                            const ConvertProgress& progress = {});

// Decode, convert and write `out_path` whole; nothing is written when any step fails. A
// module-ready WAV at the asked rate that needs no processing is copied byte for byte.
ConvertResult convert_file(const QString& in_path, const QString& out_path,
                           const ConvertOptions& options, const ConvertProgress& progress = {});

// `n` with `group` between each three digits: "44,100".
QString grouped_digits(qint64 n, QChar group);

// "stereo, 44,100 Hz, 16 bit" in the table's language; `group` separates thousands.
QString describe_source(const TextTable& texte, const SourceInfo& info, QChar group);

// The reason a conversion failed, in the table's language.
QString convert_fault_text(const TextTable& texte, ConvertFault fault, const QString& detail);
