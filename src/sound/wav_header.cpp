/*
 * Checks the head of a WAV file against what the module plays: a RIFF tag, a data tag within the
 * first 200 bytes, mono, an admitted rate, 8 bits, and a data chunk that fits in the file. Fields
 * are read at fixed offsets, and the first failed check sets the fault.
 */
#include "sound/wav_header.h"

#include <QIODevice>

namespace {

quint32 le16(const QByteArray& b, qint64 at) {
    // Little-endian: bytes 0x22, 0x56 give 0x5622, which is 22050.
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8;
}

quint32 le32(const QByteArray& b, qint64 at) {
    return le16(b, at) | le16(b, at + 2) << 16;
}

// Offset of the first "data" tag (any case) within the window, or -1.
qint64 find_data_tag(const QByteArray& head) {
    // The tag may start at most 4 bytes before the window's end; its size field then lies in the 8
    // extra bytes that wav_header_read fetches.
    const qint64 end = qMin<qint64>(head.size(), wav_header_window) - 4;
    for (qint64 p = 0; p <= end; ++p) {
        // OR-ing 0x20 lowercases ASCII letters, so DATA and data both match.
        if ((head[p] | 0x20) == 'd' && (head[p + 1] | 0x20) == 'a' && (head[p + 2] | 0x20) == 't' &&
            (head[p + 3] | 0x20) == 'a')
            return p;
    }
    return -1;
}

constexpr qint64 fields_end = 36; // the bits-per-sample field ends here

} // namespace

bool is_admitted_sample_rate(quint32 rate) {
    return rate == 11025 || rate == 22050;
}

WavHeader parse_wav_header(const QByteArray& head, qint64 file_size) {
    WavHeader h;
    if (head.size() < 4 || head.left(4).toLower() != "riff") {
        h.fault = WavFault::NotRiff;
        return h;
    }
    const qint64 available = qMin<qint64>(head.size(), file_size);
    const qint64 p = find_data_tag(head);
    if (available < fields_end || p < 0 || p + 8 > available) {
        h.fault = WavFault::Invalid;
        return h;
    }
    h.channels = le16(head, 22);
    h.sample_rate = le32(head, 24);
    h.bits = le16(head, 34);
    // For a plain 44-byte header the tag sits at 36, so the samples start at 44.
    h.data_offset = p + 8;
    h.data_size = le32(head, p + 4);
    if (h.channels != 1)
        h.fault = WavFault::NotMono;
    else if (!is_admitted_sample_rate(h.sample_rate))
        h.fault = WavFault::BadRate;
    else if (h.bits != 8)
        h.fault = WavFault::BadBits;
    else if (h.data_size > file_size - h.data_offset)
        h.fault = WavFault::Invalid;
    return h;
}

WavHeader read_wav_header(QIODevice& device) {
    const qint64 size = device.size();
    device.seek(0);
    return parse_wav_header(device.read(wav_header_read), size);
}
