#pragma once

// Small WAV files made on the spot for the sound and CLI tests.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

namespace test_wav {

inline QByteArray le16(int v) {
    QByteArray b(2, '\0');
    qToLittleEndian<quint16>(quint16(v), b.data());
    return b;
}

inline QByteArray le32(quint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian<quint32>(v, b.data());
    return b;
}

// Samples whose every byte tells its position, so a shifted copy shows.
inline QByteArray pattern(qint64 count, int seed = 0) {
    QByteArray b(count, '\0');
    for (qint64 i = 0; i < count; ++i)
        b[i] = char((i * 7 + seed) & 0xFF);
    return b;
}

struct Spec {
    int channels = 1;
    quint32 rate = 22050;
    int bits = 8;
    QByteArray extra_chunk; // placed between the format chunk and the data chunk
    qint64 size_field = -1; // the data chunk's size field; -1 = the samples' count
    QByteArray after_data;  // bytes that follow the samples (pad byte, other chunks)
    QByteArray tag = "data";
};

// A WAV file whose format chunk follows the RIFF header directly.
inline QByteArray bytes(const Spec& s, const QByteArray& samples) {
    const quint32 size =
        s.size_field < 0 ? quint32(samples.size()) : quint32(quint64(s.size_field));
    QByteArray body = "WAVEfmt " + le32(16) + le16(1) + le16(s.channels) + le32(s.rate) +
                      le32(s.rate * quint32(s.channels * s.bits / 8)) +
                      le16(s.channels * s.bits / 8) + le16(s.bits) + s.extra_chunk + s.tag +
                      le32(size) + samples + s.after_data;
    return "RIFF" + le32(quint32(body.size())) + body;
}

inline bool write(const QString& path, const QByteArray& content) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(content) == content.size();
}

// A playable 8-bit mono file of `count` pattern samples with one pad byte 0xEE after them.
inline bool write_mono(const QString& path, qint64 count, quint32 rate = 22050, int seed = 0) {
    Spec s;
    s.rate = rate;
    s.after_data = QByteArray(1, char(0xEE));
    return write(path, bytes(s, pattern(count, seed)));
}

} // namespace test_wav
