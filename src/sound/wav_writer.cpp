/*
 * Serialises PCM mono WAV files, a 44-byte RIFF header followed by the samples, both for 8-bit
 * module recordings and for 16-bit output.
 */
#include "sound/wav_writer.h"

namespace {

// 0x80 is the midpoint of unsigned 8-bit PCM.
constexpr char silence_8bit = char(0x80);

void put_le(QByteArray& out, quint32 v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

// RIFF header and format chunk of PCM mono, then the data chunk's tag and size.
QByteArray pcm_mono_header(int rate, int bits, quint32 data_size, quint32 riff_extra) {
    const quint32 block = quint32(bits / 8);
    QByteArray out;
    out.reserve(44 + qsizetype(data_size) + 1);
    out += "RIFF";
    // The 36 covers WAVE, the format chunk and the data tag and size; riff_extra adds a pad byte.
    put_le(out, 36 + data_size + riff_extra, 4);
    out += "WAVEfmt ";
    put_le(out, 16, 4);
    put_le(out, 1, 2); // PCM
    put_le(out, 1, 2); // mono
    put_le(out, quint32(rate), 4);
    put_le(out, quint32(rate) * block, 4); // bytes per second
    put_le(out, block, 2);                 // block align
    put_le(out, quint32(bits), 2);
    out += "data";
    put_le(out, data_size, 4);
    return out;
}

} // namespace

QByteArray module_wav_bytes_followed(const QByteArray& samples8bit, int sample_rate,
                                     char following_byte) {
    const auto n = quint32(samples8bit.size());
    // An odd data size gets a pad byte counted in the RIFF size; e.g. 1001 samples give 44 + 1001
    // + 1 = 1046 bytes. An even size with the default following byte gets no extra byte (1000
    // samples give 1044), and any other following byte is appended without being counted.
    const bool pad = n % 2 != 0;
    QByteArray out = pcm_mono_header(sample_rate, 8, n, pad ? 1 : 0);
    out.append(samples8bit);
    if (pad || following_byte != silence_8bit)
        out.append(following_byte);
    return out;
}

QByteArray module_wav_bytes(const QByteArray& samples8bit, int sample_rate) {
    return module_wav_bytes_followed(samples8bit, sample_rate, silence_8bit);
}

QByteArray wav_16bit_mono(const std::vector<qint16>& samples, int sample_rate) {
    // 16-bit data always has an even size, so no pad byte is needed.
    const auto data_size = quint32(samples.size() * 2);
    QByteArray out = pcm_mono_header(sample_rate, 16, data_size, 0);
    for (qint16 s : samples)
        put_le(out, quint16(s), 2);
    return out;
}
