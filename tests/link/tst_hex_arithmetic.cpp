/*
 * Checks the byte-string arithmetic that turns hex text into big-endian byte vectors and back, and
 * that adds, subtracts, multiplies and exponentiates modulo a modulus. It also checks a word-sized
 * variant against it, with hex_modexp's digits as the reference. Each modexp row and each random
 * round runs WordModExp::make and pow on the same operands, after packing the base bytes into one
 * word, and the word result must print to the same digits. Unreduced bases and a zero modulus are
 * covered too; there the byte routines' own wrap-around fixes the answer.
 */
#include "link/hex_arithmetic.h"
#include "link/word_modexp.h"

#include <QRandomGenerator>
#include <QTest>

Q_DECLARE_METATYPE(HexBytes)

namespace {

HexBytes bytes(std::initializer_list<int> values) {
    HexBytes b;
    for (int v : values)
        b.push_back(std::uint8_t(v));
    return b;
}

// Prints the low n bytes of w as big-endian hex, so the word result has the same width as the byte
// result; for example w = 0x118 and n = 3 give bytes 00 01 18 and "000118".
QString word_hex(WordModExp::Word w, int n) {
    HexBytes b(std::size_t(n), 0);
    for (int i = n - 1; i >= 0; --i, w >>= 8)
        b[std::size_t(i)] = std::uint8_t(w & 0xFF);
    return bytes_to_hex(b);
}

} // namespace

class TestHexArithmetic : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hex_digits_to_bytes_data() {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<HexBytes>("expected");
        // The rows expect one leading zero byte before the ceil(digits/2) bytes of the value, so
        // "7" gives two bytes and the empty string gives one.
        QTest::newRow("one digit") << "7" << bytes({0x00, 0x07});
        QTest::newRow("mixed case") << "aBcDeF" << bytes({0x00, 0xAB, 0xCD, 0xEF});
        // Odd digit counts pair from the right: "1x2" reads as "01" and "x2". Conversion stops at
        // the stray pair and leaves the remaining byte zero, but the full length is kept.
        QTest::newRow("stops at stray character") << "1x2" << bytes({0x00, 0x01, 0x00});
        QTest::newRow("stray in the first pair") << "x1234" << bytes({0x00, 0x00, 0x00, 0x00});
        QTest::newRow("empty") << "" << bytes({0x00});
    }
    void hex_digits_to_bytes() {
        QFETCH(QString, hex);
        QFETCH(HexBytes, expected);
        QCOMPARE(hex_to_bytes(hex), expected);
    }

    void bytes_to_hex_keeps_every_digit() {
        QCOMPARE(bytes_to_hex(bytes({0x00, 0x0A})), QStringLiteral("000A"));
        QCOMPARE(bytes_to_hex(bytes({0xFF, 0x00, 0x5C})), QStringLiteral("FF005C"));
    }

    void pad_to_keeps_the_value() {
        QCOMPARE(pad_to(bytes({0x00, 0x12}), 4), bytes({0x00, 0x00, 0x00, 0x12}));
        QCOMPARE(pad_to(bytes({0x01, 0x02}), 2), bytes({0x01, 0x02}));
    }

    void byte_routines() {
        HexBytes a = bytes({0x01, 0x00});
        // Shifts the whole big-endian number by one bit: 0x0100 becomes 0x0080.
        shift_right(a);
        QCOMPARE(a, bytes({0x00, 0x80}));
        QVERIFY(!is_zero(a, 2));
        // Only the first n bytes are examined, so the trailing 0x07 beyond n = 2 does not count.
        QVERIFY(is_zero(bytes({0x00, 0x00, 0x07}), 2));

        HexBytes s = bytes({0x01, 0x00});
        subtract(s, bytes({0x00, 0x01}), 2);
        QCOMPARE(s, bytes({0x00, 0xFF}));
        HexBytes wrap = bytes({0x00, 0x00});
        // 0x0000 minus 1 wraps to 0xFFFF without any error.
        subtract(wrap, bytes({0x00, 0x01}), 2);
        QCOMPARE(wrap, bytes({0xFF, 0xFF}));

        // Equal in all but the last byte: the last byte decides.
        HexBytes e = bytes({0x00, 0x03, 0xE0});
        // 0x03E0 + 0x08 = 0x03E8, which equals the modulus and so reduces to zero.
        add_mod(e, bytes({0x00, 0x00, 0x08}), bytes({0x00, 0x03, 0xE8}), 3);
        QCOMPARE(e, bytes({0x00, 0x00, 0x00}));
        // A carry out of byte 0 is dropped.
        HexBytes c = bytes({0xFF, 0xFF});
        // 0xFFFF + 0x0002 = 0x10001; dropping the carry leaves 0x0001, which is already below the
        // modulus 0xFFFF.
        add_mod(c, bytes({0x00, 0x02}), bytes({0xFF, 0xFF}), 2);
        QCOMPARE(c, bytes({0x00, 0x01}));

        // 7 × 9 = 63, and 63 mod 10 = 3.
        QCOMPARE(mul_mod(bytes({0x00, 0x07}), bytes({0x00, 0x09}), bytes({0x00, 0x0A}), 2),
                 bytes({0x00, 0x03}));
    }

    // The expected digits of unreduced bases and of a zero modulus follow the byte arithmetic
    // (worked out independently), not true modular arithmetic.
    void modexp_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("exponent");
        QTest::addColumn<QString>("modulus");
        QTest::addColumn<QString>("expected");
        // 2^10 = 1024, and 1024 mod 1000 = 24 = 0x18. In every row the result has one byte more
        // than the wider of base and modulus: here three bytes, six digits.
        QTest::newRow("2^10 mod 1000") << "2"
                                       << "A"
                                       << "3E8"
                                       << "000018";
        QTest::newRow("exponent zero") << "1234"
                                       << "0"
                                       << "9999"
                                       << "000001";
        QTest::newRow("firmware block") << "0012345678ABCDEF"
                                        << "B"
                                        << "9DEF2306837021"
                                        << "00005CC1A2A15C691A";
        QTest::newRow("base above modulus") << "0123456789ABCDEF"
                                            << "B"
                                            << "9DEF2306837021"
                                            << "C5E0AD512642ACBA0E";
        QTest::newRow("all ones") << "FFFFFFFFFFFFFFFF"
                                  << "B"
                                  << "9DEF2306837021"
                                  << "FCFF6210DCF97C8FDE";
        QTest::newRow("zero modulus wraps") << "FFFF"
                                            << "FF"
                                            << "0"
                                            << "FEFFFF";
    }
    void modexp() {
        QFETCH(QString, base);
        QFETCH(QString, exponent);
        QFETCH(QString, modulus);
        QFETCH(QString, expected);
        int yields = 0;
        QCOMPARE(hex_modexp(base, exponent, modulus, [&] { ++yields; }), expected);
        // Bounds the progress callbacks by eight per result digit; for the first row that means
        // fewer than 48.
        QVERIFY(yields < 8 * expected.size());

        // make receives the base's digit count so the word width can match the byte routine's
        // width, which the next check confirms.
        const auto word = WordModExp::make(exponent, modulus, int(base.size()));
        QVERIFY(word);
        QCOMPARE(word->width() * 2, expected.size());
        const auto b = hex_to_bytes(base);
        WordModExp::Word w = 0;
        // Packs the big-endian base bytes into one word, most significant first, including the
        // leading zero byte.
        for (auto x : b)
            w = (w << 8) | x;
        QCOMPARE(word_hex(word->pow(w), word->width()), expected);
    }

    void pow_mod_yields_between_rounds() {
        int yields = 0;
        hex_modexp(QStringLiteral("3"), QStringLiteral("FF"), QStringLiteral("3E8"),
                   [&] { ++yields; });
        QCOMPARE(yields, 7); // eight exponent bits, no yield after the last
    }

    // The word arithmetic must give the reference digits for any operands, reduced or not.
    void word_matches_reference() {
        // The fixed seed makes all 400 rounds the same on every run, so a failing round
        // reproduces.
        QRandomGenerator rng(4711);
        for (int round = 0; round < 400; ++round) {
            // Modulus and base lengths are drawn independently, so bases above the modulus and
            // all-zero moduli both occur; QString::number gives lower-case digits.
            const int modulus_digits = 1 + int(rng.bounded(28));
            const int base_digits = 1 + int(rng.bounded(30));
            auto digits = [&](int count) {
                QString s;
                for (int i = 0; i < count; ++i)
                    s += QString::number(rng.bounded(16), 16);
                return s;
            };
            const QString modulus = digits(modulus_digits);
            const QString base = digits(base_digits);
            const QString exponent = digits(1 + int(rng.bounded(3)));
            const auto word = WordModExp::make(exponent, modulus, base_digits);
            QVERIFY(word);
            const QString expected = hex_modexp(base, exponent, modulus);
            const auto b = hex_to_bytes(base);
            WordModExp::Word w = 0;
            for (auto x : b)
                w = (w << 8) | x;
            QCOMPARE(word_hex(word->pow(w), word->width()), expected);
        }
    }

    void word_refuses_wide_operands() {
        // With a 16-digit base, a 32-digit modulus is refused and a 30-digit one is accepted.
        QVERIFY(!WordModExp::make(QStringLiteral("B"), QString(32, QLatin1Char('F')), 16));
        QVERIFY(WordModExp::make(QStringLiteral("B"), QString(30, QLatin1Char('F')), 16));
    }
};

QTEST_GUILESS_MAIN(TestHexArithmetic)
#include "tst_hex_arithmetic.moc"
