// Arbitrary firmware files, and arbitrary keys as the settings could hold them, into the
// decoder: no crash, no read past the file's end (ASan), an image of 28,672 bytes or none,
// and the fast word arithmetic giving the digits of the byte-array routines.

#include "link/firmware_decoder.h"
#include "link/hex_arithmetic.h"
#include "link/word_modexp.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

void check_decode(const QByteArray& file, const FirmwareKey& key) {
    int blocks = 0;
    const QByteArray image = decode_firmware(file, key, [&](int) { ++blocks; });
    if (file.size() < firmware::file_bytes) {
        require(image.isEmpty() && blocks == 0);
        return;
    }
    require(image.size() == firmware::image_bytes && blocks == firmware::block_count);
    firmware_check_ok(image, key);
}

// A key from the input's first bytes: one or two exponent characters and up to 28 modulus
// characters, any bytes at all (the conversion stops at the first that is no hex digit).
FirmwareKey key_from(const uint8_t*& data, size_t& size) {
    FirmwareKey key;
    if (size < 2)
        return key;
    const size_t e_len = data[0] % 2 + 1;
    const size_t m_len = data[1] % 28 + 1;
    data += 2;
    size -= 2;
    if (size < e_len + m_len)
        return key;
    key.exponent = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(e_len));
    key.modulus =
        QString::fromLatin1(reinterpret_cast<const char*>(data + e_len), qsizetype(m_len));
    data += e_len + m_len;
    size -= e_len + m_len;
    return key;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Short files: refused without a read past their end.
    if (size < size_t(firmware::file_bytes)) {
        check_decode(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)),
                     FirmwareKey{});
    }

    const FirmwareKey key = key_from(data, size);
    const QByteArray rest(reinterpret_cast<const char*>(data), qsizetype(size));
    // A whole decoding is slow under the sanitizers: one per input at most.
    check_decode(rest, key);

    // The first blocks through both arithmetics.
    const qsizetype blocks = qMin<qsizetype>(rest.size() / firmware::block_bytes, 8);
    for (qsizetype i = 0; i < blocks; ++i) {
        const QString base =
            QString::fromLatin1(rest.mid(i * firmware::block_bytes, firmware::block_bytes).toHex());
        const auto word = WordModExp::make(key.exponent, key.modulus, int(base.size()));
        require(word.has_value());
        WordModExp::Word w = 0;
        for (uint8_t b : hex_to_bytes(base))
            w = (w << 8) | b;
        HexBytes digits(size_t(word->width()), 0);
        WordModExp::Word r = word->pow(w);
        for (size_t k = digits.size(); k-- > 0; r >>= 8)
            digits[k] = uint8_t(r & 0xFF);
        require(bytes_to_hex(digits) == hex_modexp(base, key.exponent, key.modulus));
    }
    return 0;
}
