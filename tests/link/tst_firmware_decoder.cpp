/*
 * Tests the firmware file reader, the decoder and the image check against a fixture file and
 * against files built here. The fixture, decoded with the default key, must give an image whose
 * SHA-256 is fixed, and the file's length decides whether it is decoded at all. The helper encode
 * builds a file with the tests' private exponent, so a key read from the settings with exponent 7
 * must turn it back into the exact image. The remaining tests flip single bytes to find which ones
 * the check reads, and give check bytes of the wrong length.
 */
#include "core/settings.h"
#include "link/firmware_decoder.h"
#include "link/word_modexp.h"
#include "support/file_bytes.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

using test_files::read_bytes;
using test_files::write_bytes;

// TONLOTSE_FIXTURES_DIR is a string macro, so the path is joined at compile time.
const QString fixture = QStringLiteral(TONLOTSE_FIXTURES_DIR "/Firmware-Update.bin");
// Lowercase hex, as QByteArray::toHex gives it, so it compares directly with the hash of the
// decoded image.
const QByteArray fixture_sha256 =
    "f1b2fe5f609caf0b27c7929259aaea4a6ed08064172a71630c602ee5916965a9";

// A key pair of the tests' own: modulus 0xB4B9B5D * 0xFF15053, exponent 7, and the exponent
// that undoes it.
const QString test_modulus = QStringLiteral("B413D2FF9D6F27");
const QString test_exponent = QStringLiteral("7");
const QString test_private_exponent = QStringLiteral("405039086B9CAB");

// Encodes a 28,672-byte image as a firmware file for the test key: each 4-byte word w
// becomes the 8-byte block w ^ d mod m.
QByteArray encode(const QByteArray& image) {
    const auto enc = WordModExp::make(test_private_exponent, test_modulus, 8);
    QByteArray file;
    // The image size must be a multiple of 4: 28,672 bytes give 7,168 words, then 7,168 eight-byte
    // blocks, or 57,344 bytes, the size checked after encoding.
    for (qsizetype i = 0; i < image.size(); i += 4) {
        quint32 word = 0;
        for (int k = 0; k < 4; ++k)
            word = (word << 8) | quint8(image[i + k]);
        // Words are read big-endian (bytes 01 02 03 04 give 0x01020304), and each block is written
        // with its most significant byte first.
        const quint64 block = quint64(enc->pow(word));
        for (int k = 7; k >= 0; --k)
            file.append(char(block >> (8 * k)));
    }
    return file;
}

// A fixed, non-repeating pattern with chosen check bytes; for example byte 300 is (300·37 +
// 300/256) & 0xFF = 11101 & 0xFF = 93.
QByteArray sample_image(const QByteArray& check) {
    QByteArray image(firmware::image_bytes, '\0');
    for (int i = 0; i < image.size(); ++i)
        image[i] = char((i * 37 + i / 256) & 0xFF);
    image.replace(firmware::check_offset, 4, check);
    return image;
}

} // namespace

class TestFirmwareDecoder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decodes_the_fixture() {
        const QByteArray file = read_firmware_file(fixture);
        QCOMPARE(file.size(), firmware::file_bytes);
        int calls = 0, last = -1;
        // FirmwareKey{} is the built-in key; the callback gets each block's index from 0, so
        // 57,344 / 8 = 7,168 calls end at 7,167.
        const QByteArray image = decode_firmware(file, FirmwareKey{}, [&](int block) {
            ++calls;
            last = block;
        });
        QCOMPARE(image.size(), 28672);
        QCOMPARE(calls, 7168);
        QCOMPARE(last, 7167);
        QVERIFY(firmware_check_ok(image, FirmwareKey{}));
        // These four bytes are the check bytes the default key expects at offsets 3 to 6.
        QCOMPARE(image.mid(3, 4), QByteArray("\x4B\x38\x46\x57"));
        QCOMPARE(QCryptographicHash::hash(image, QCryptographicHash::Sha256).toHex(),
                 fixture_sha256);
    }

    // Bytes after the first 57,344 are ignored; a shorter file is never decoded.
    void file_length_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("decoded");
        QTest::newRow("empty") << 0 << false;
        QTest::newRow("one block") << 8 << false;
        QTest::newRow("one byte short") << firmware::file_bytes - 1 << false;
        QTest::newRow("exact") << firmware::file_bytes << true;
        QTest::newRow("longer") << firmware::file_bytes + 1000 << true;
    }
    // resize either cuts the fixture or pads it with 0x5A; read_firmware_file keeps at most
    // file_bytes, so the longer file still decodes to the fixture's hash.
    void file_length() {
        QFETCH(int, length);
        QFETCH(bool, decoded);
        QByteArray bytes = read_bytes(fixture);
        bytes.resize(length, char(0x5A));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("fw.bin"));
        QVERIFY(write_bytes(path, bytes));

        const QByteArray file = read_firmware_file(path);
        QCOMPARE(file.size(), qMin(length, firmware::file_bytes));
        int calls = 0;
        const QByteArray image = decode_firmware(file, FirmwareKey{}, [&](int) { ++calls; });
        // A file that is too short gives an empty image and no progress calls, and an empty image
        // never passes the check.
        QCOMPARE(!image.isEmpty(), decoded);
        QCOMPARE(calls, decoded ? firmware::block_count : 0);
        QCOMPARE(firmware_check_ok(image, FirmwareKey{}), decoded);
        if (decoded) {
            QCOMPARE(QCryptographicHash::hash(image, QCryptographicHash::Sha256).toHex(),
                     fixture_sha256);
        }
    }

    void missing_file_reads_nothing() {
        QVERIFY(read_firmware_file(QStringLiteral("/nonexistent/Firmware-Update.bin")).isEmpty());
    }

    // The key and the check bytes come from the settings; the built-in key then refuses.
    void key_from_the_settings() {
        // Built by encode with the private exponent, the file only decodes back to the image under
        // the settings key with exponent 7; the built-in key decodes it to other bytes whose check
        // fails.
        const QByteArray check("\x11\x22\x33\x44", 4);
        const QByteArray image = sample_image(check);
        Settings settings;
        settings.key_exponent = test_exponent;
        settings.key_modulus = test_modulus;
        settings.check_bytes = check;
        const FirmwareKey key = FirmwareKey::from_settings(settings);

        const QByteArray file = encode(image);
        QCOMPARE(file.size(), firmware::file_bytes);
        QCOMPARE(decode_firmware(file, key), image);
        QVERIFY(firmware_check_ok(decode_firmware(file, key), key));
        QVERIFY(!firmware_check_ok(decode_firmware(file, FirmwareKey{}), FirmwareKey{}));
    }

    void every_check_byte_counts() {
        const FirmwareKey key;
        QByteArray image = sample_image(QByteArray("\x4B\x38\x46\x57", 4));
        QVERIFY(firmware_check_ok(image, key));
        // Flips the lowest bit of each of bytes 3 to 6 in turn; a change to any single one of them
        // must fail the check.
        for (int offset = 3; offset <= 6; ++offset) {
            QByteArray changed = image;
            changed[offset] = char(changed[offset] ^ 0x01);
            QVERIFY2(!firmware_check_ok(changed, key), qPrintable(QString::number(offset)));
        }
        // Bytes 2 and 7 are no check bytes.
        image[2] = char(0xEE);
        image[7] = char(0xEE);
        QVERIFY(firmware_check_ok(image, key));
        QVERIFY(!firmware_check_ok(QByteArray(), key));
    }

    void check_bytes_of_another_length_are_not_taken() {
        Settings settings;
        // Three bytes instead of four: from_settings keeps the default check bytes rather than
        // take them.
        settings.check_bytes = QByteArray("\x01\x02\x03", 3);
        QCOMPARE(FirmwareKey::from_settings(settings).check, FirmwareKey{}.check);
    }
};

// A QCoreApplication main that needs no display.
QTEST_GUILESS_MAIN(TestFirmwareDecoder)
#include "tst_firmware_decoder.moc"
