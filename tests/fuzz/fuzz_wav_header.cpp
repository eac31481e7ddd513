// The WAV header reader and the copy of a recording's samples, on arbitrary bytes: nothing is
// read past the input, and the copy never writes outside the bytes it is given.

#include "sound/sound_area.h"
#include "sound/wav_header.h"

#include <QBuffer>
#include <QByteArray>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
constexpr int guard = 16;
constexpr char guard_byte = char(0xA5);
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const WavHeader h = parse_wav_header(bytes.left(wav_header_read), bytes.size());
    if (!h.accepted())
        return 0;
    // An admitted file holds every sample its data chunk claims.
    if (h.data_offset < 8 || h.data_offset > wav_header_window + 8 ||
        h.data_offset + h.data_size > qint64(size) || h.channels != 1 || h.bits != 8 ||
        !is_admitted_sample_rate(h.sample_rate))
        std::abort();

    // Copy as the builder does, into a slot surrounded by guard bytes; also claim a longer
    // chunk than the file holds, as a file that changed after the analysis would.
    for (qint64 claimed : {h.data_size, h.data_size + 3}) {
        const qint64 count = claimed + 1;
        QByteArray dest(count + 2 * guard, guard_byte);
        QBuffer device;
        device.setData(bytes);
        if (!device.open(QIODevice::ReadOnly))
            std::abort();
        copy_recording(device, claimed, dest.data() + guard, count);
        for (int i = 0; i < guard; ++i) {
            if (dest[i] != guard_byte || dest[dest.size() - 1 - i] != guard_byte)
                std::abort();
        }
        if (std::memcmp(dest.constData() + guard, bytes.constData() + h.data_offset,
                        size_t(qMin(count, qint64(size) - h.data_offset))) != 0)
            std::abort();
    }
    return 0;
}
