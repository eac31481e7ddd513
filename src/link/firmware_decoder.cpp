/*
 * Turns an encoded firmware file into the image sent to the module. Each 8-byte block is read
 * big-endian and raised to the key's exponent modulo its modulus. The low four bytes of the result
 * are stored big-endian, using word arithmetic when WordModExp accepts the key and hex-string
 * arithmetic otherwise. The check bytes then confirm the decoded image.
 */
#include "link/firmware_decoder.h"

#include "core/safe_file.h"
#include "link/hex_arithmetic.h"
#include "link/word_modexp.h"

#include <QFile>

#include <optional>

FirmwareKey FirmwareKey::from_settings(const Settings& settings) {
    FirmwareKey key;
    key.exponent = settings.key_exponent;
    key.modulus = settings.key_modulus;
    // Only exactly four check bytes replace the defaults; any other length keeps them.
    if (settings.check_bytes.size() == int(key.check.size())) {
        for (std::size_t i = 0; i < key.check.size(); ++i)
            key.check[i] = std::uint8_t(settings.check_bytes[qsizetype(i)]);
    }
    return key;
}

QByteArray read_firmware_file(const QString& path) {
    QFile file(path);
    if (!open_regular_file(file))
        return {};
    return file.read(firmware::file_bytes);
}

namespace {

quint64 block_at(const QByteArray& file, int block) {
    quint64 value = 0;
    for (int i = 0; i < firmware::block_bytes; ++i)
        value = (value << 8) | quint8(file[block * firmware::block_bytes + i]);
    return value;
}

quint32 decode_block_slow(quint64 block, const FirmwareKey& key) {
    // Zero-padded to 16 hex digits; the last eight digits of the result form the 32-bit word.
    const QString base = QStringLiteral("%1").arg(block, 16, 16, QLatin1Char('0'));
    const QString result = hex_modexp(base, key.exponent, key.modulus);
    return result.right(8).toUInt(nullptr, 16);
}

} // namespace

QByteArray decode_firmware(const QByteArray& file, const FirmwareKey& key,
                           const std::function<void(int)>& after_block) {
    if (file.size() < firmware::file_bytes)
        return {};
    const std::optional<WordModExp> fast = WordModExp::make(key.exponent, key.modulus, 16);
    QByteArray image(firmware::image_bytes, '\0');
    for (int i = 0; i < firmware::block_count; ++i) {
        const quint64 block = block_at(file, i);
        const quint32 word = fast ? quint32(fast->pow(block)) : decode_block_slow(block, key);
        // Word 0x11223344 fills image bytes 4i to 4i+3 with 11 22 33 44.
        for (int k = 0; k < 4; ++k)
            image[4 * i + k] = char(word >> (24 - 8 * k));
        if (after_block)
            after_block(i);
    }
    return image;
}

bool firmware_check_ok(const QByteArray& image, const FirmwareKey& key) {
    // An image too short to hold bytes 3 to 6 fails the check.
    if (image.size() < firmware::check_offset + 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        if (quint8(image[firmware::check_offset + i]) != key.check[std::size_t(i)])
            return false;
    }
    return true;
}
