#include "sound/sound_area.h"

#include "sound/flash_image.h"
#include "sound/wav_header.h"

#include <QIODevice>
#include <cstring>

bool copy_recording(QIODevice& file, qint64 data_length, char* dest, qint64 count) {
    const WavHeader header = read_wav_header(file);
    qint64 copied = 0;
    const bool same = header.accepted() && header.data_size == data_length;
    if (header.fault == WavFault::None || header.fault == WavFault::Invalid) {
        // Even a changed file is copied from its samples as far as it reaches.
        if (header.data_offset > 0 && file.seek(header.data_offset)) {
            const qint64 got = file.read(dest, count);
            copied = got > 0 ? got : 0;
        }
    }
    if (copied < count)
        std::memset(dest + copied, fill_byte, size_t(count - copied));
    // The byte after the chunk may legitimately be missing; the samples may not.
    return same && copied >= qMin(count, data_length);
}
