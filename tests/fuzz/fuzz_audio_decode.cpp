// Decoding any bytes as a recording and converting what decodes: a fault or a result, never a
// crash, and every result is a file the analysis admits with the length it announced.

#include "sound/audio_convert.h"
#include "sound/wav_header.h"
#include "sound/wav_writer.h"

#include <QByteArray>
#include <cmath>
#include <cstdint>
#include <cstdlib>

// Leaks inside the system's codec libraries on broken streams are theirs, not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libvorbis.so\nleak:libogg.so\nleak:libopus.so\nleak:libFLAC.so\n"
           "leak:libmpg123.so\nleak:libsndfile.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const DecodeResult d = decode_audio(bytes);
    if (d.fault != ConvertFault::None) {
        if (!d.audio.mono.empty() && d.fault != ConvertFault::Truncated)
            std::abort();
        return 0;
    }
    const SourceAudio& a = d.audio;
    if (a.mono.empty() || a.info.channels < 1 || a.info.channels > max_source_channels ||
        a.info.sample_rate < 1000 || a.info.sample_rate > max_source_rate)
        std::abort();
    for (float v : a.mono) {
        if (!std::isfinite(v))
            std::abort();
    }
    // Long results only cost time in the resampler; the decoder has been exercised.
    if (a.mono.size() > 200000)
        return 0;
    ConvertOptions options;
    options.rate = size % 2 ? 11025 : 22050;
    options.trim = size % 3 == 0;
    options.normalize = size % 5 == 0 ? Normalize::Loudness : Normalize::Peak;
    const ConvertResult r = convert_audio(a, options);
    if (r.fault == ConvertFault::Silent ||
        (r.fault == ConvertFault::Empty && converted_length(a, options) == 0))
        return 0;
    if (r.fault != ConvertFault::None || r.samples.size() != converted_length(a, options))
        std::abort();
    const QByteArray wav = module_wav_bytes(r.samples, r.rate);
    const WavHeader h = parse_wav_header(wav.left(wav_header_read), wav.size());
    if (!h.accepted() || h.data_offset != 44 || h.data_size != r.samples.size())
        std::abort();
    return 0;
}
