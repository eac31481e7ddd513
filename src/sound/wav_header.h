#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QIODevice;

// The few WAV header fields the module cares about, read at the fixed offsets of a WAV file
// whose format chunk follows the RIFF header directly.
enum class WavFault {
    None,
    NotRiff, // does not begin with "RIFF"
    Invalid, // no "data" tag in the window, too short for the fields, or a truncated data chunk
    NotMono,
    BadRate,
    BadBits,
};

struct WavHeader {
    WavFault fault = WavFault::None;
    quint32 channels = 0;
    quint32 sample_rate = 0;
    quint32 bits = 0;
    qint64 data_offset = 0; // file offset of the first sample
    qint64 data_size = 0;   // the data chunk's size field

    bool accepted() const { return fault == WavFault::None; }
};

// Both the analysis and the builder look for the "data" tag in this many leading bytes, so
// that every admitted file is copied from its own samples.
inline constexpr int wav_header_window = 200;
// Bytes to read from the start of a file: the window plus the size field of a tag at its end.
inline constexpr int wav_header_read = wav_header_window + 8;

// `head` holds the file's first bytes (up to wav_header_read of them), `file_size` the size
// of the whole file. Never looks at a byte beyond either.
WavHeader parse_wav_header(const QByteArray& head, qint64 file_size);

// Reads the head of an open device and parses it; the device's position is left undefined.
WavHeader read_wav_header(QIODevice& device);

bool is_admitted_sample_rate(quint32 rate);
