#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <vector>

// The one place that writes WAV files: the module's 8-bit mono form and the preview's 16-bit.

// The canonical 44-byte-header RIFF/WAVE file of 8-bit unsigned mono samples; an odd data
// chunk is padded with silence (0x80), as RIFF chunks end on an even offset.
QByteArray module_wav_bytes(const QByteArray& samples8bit, int sample_rate);

// The same, with `following_byte` after the data chunk instead of the pad: the flash builder
// copies the byte after the data too, so a backup keeps the one the module held. The byte
// is left out only when the data is even and it is silence.
QByteArray module_wav_bytes_followed(const QByteArray& samples8bit, int sample_rate,
                                     char following_byte);

// A 16-bit signed mono PCM WAV file.
QByteArray wav_16bit_mono(const std::vector<qint16>& samples, int sample_rate);
