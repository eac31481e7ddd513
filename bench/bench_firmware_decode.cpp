// Decoding the firmware file: 7,168 modular exponentiations on the UI thread. Measures the
// machine-word arithmetic the decoder uses, the byte-array routines it is checked against,
// and the cost of yielding to the event loop after every block, as the update does.

#include "link/firmware_decoder.h"
#include "link/hex_arithmetic.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

double decode_ms(const QByteArray& file, const std::function<void(int)>& after_block, int rounds) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i) {
        if (decode_firmware(file, FirmwareKey{}, after_block).size() != firmware::image_bytes)
            return -1;
    }
    return double(timer.nsecsElapsed()) / 1e6 / rounds;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QByteArray file =
        read_firmware_file(QStringLiteral(TONLOTSE_FIXTURES_DIR "/Firmware-Update.bin"));
    if (file.size() != firmware::file_bytes) {
        std::fprintf(stderr, "fixture missing\n");
        return 1;
    }

    const double word_ms = decode_ms(file, {}, 20);
    const double yielding_ms = decode_ms(
        file, [](int) { QCoreApplication::processEvents(); }, 20);

    // The byte-array routines on a sample of blocks, scaled to the whole file.
    constexpr int sample = 512;
    const FirmwareKey key;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < sample; ++i) {
        const QString base = QString::fromLatin1(file.mid(i * 8, 8).toHex());
        hex_modexp(base, key.exponent, key.modulus);
    }
    const double bytes_ms = double(timer.nsecsElapsed()) / 1e6 * firmware::block_count / sample;

    std::printf("firmware decode, 7168 blocks (57,344 bytes in, 28,672 out)\n");
    std::printf("  word arithmetic:                 %8.2f ms  (%.0f blocks/s)\n", word_ms,
                firmware::block_count / word_ms * 1000.0);
    std::printf("  word arithmetic, yield per block:%8.2f ms\n", yielding_ms);
    std::printf("  byte-array routines (estimated): %8.2f ms  (%.1fx the word arithmetic)\n",
                bytes_ms, bytes_ms / word_ms);
    return 0;
}
