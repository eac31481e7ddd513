/*
 * Checks the WAV header reader in two ways: read_wav_header on real recordings from the fixture
 * folder, and parse_wav_header on byte arrays built with test_wav, each made to show one fault.
 * parse_wav_header gets only the first wav_header_read bytes plus the total file size, so it must
 * judge chunk lengths against the size it is told. read_wav_header must reach the same verdict
 * from a QIODevice. Each expected result is a WavFault naming the first bad field, along with the
 * data offset, size and sample rate.
 */
#include "sound/test_wav.h"
#include "sound/wav_header.h"

#include <QFile>
#include <QtTest>

// Registers WavFault so that it can serve as a QTest data column.
Q_DECLARE_METATYPE(WavFault)

// The few header fields of a WAV file, read from the recordings of other tools and from
// headers made to show one fault each.
class TestWavHeader : public QObject {
    Q_OBJECT

private slots:
    void real_recordings_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<WavFault>("fault");
        QTest::addColumn<quint32>("rate");
        QTest::addColumn<qint64>("data_offset");
        QTest::addColumn<qint64>("data_size");
        QTest::newRow("11 kHz") << "horn-11k.wav" << WavFault::None << 11025u << 44LL << 8820LL;
        QTest::newRow("22 kHz") << "engine-idle-22k.wav" << WavFault::None << 22050u << 44LL
                                << 33075LL;
        QTest::newRow("comment") << "with-comment-22k.wav" << WavFault::None << 22050u << 44LL
                                 << 6615LL;
        // The tag lies beyond the first 100 bytes: found all the same.
        QTest::newRow("LIST chunk")
            << "list-chunk-22k.wav" << WavFault::None << 22050u << 164LL << 5512LL;
        // Faulty files still report their rate, offset and size; stereo, for instance, gives 44100
        // Hz and 88200 bytes alongside NotMono.
        QTest::newRow("stereo") << "cd-quality-stereo.wav" << WavFault::NotMono << 44100u << 44LL
                                << 88200LL;
        QTest::newRow("16 bit") << "mono-16bit-22k.wav" << WavFault::BadBits << 22050u << 44LL
                                << 22050LL;
        QTest::newRow("8 kHz") << "mono-8bit-8k.wav" << WavFault::BadRate << 8000u << 44LL
                               << 4000LL;
    }
    void real_recordings() {
        QFETCH(QString, file);
        QFile f(QStringLiteral(TONLOTSE_FIXTURES_DIR "/wav/") + file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const WavHeader h = read_wav_header(f);
        QTEST(h.fault, "fault");
        QTEST(h.sample_rate, "rate");
        QTEST(h.data_offset, "data_offset");
        QTEST(h.data_size, "data_size");
    }

    void made_headers_data() {
        using namespace test_wav;
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<WavFault>("fault");
        QTest::addColumn<qint64>("data_size");
        const QByteArray samples = pattern(100);
        Spec plain;
        QTest::newRow("plain") << bytes(plain, samples) << WavFault::None << 100LL;

        QByteArray lower = bytes(plain, samples);
        // The RIFF magic is matched without regard to case.
        lower.replace(0, 4, "riff");
        QTest::newRow("riff in lower case") << lower << WavFault::None << 100LL;
        QByteArray rifx = bytes(plain, samples);
        rifx.replace(0, 4, "RIFX");
        // RIFX is a different magic and is refused.
        QTest::newRow("not RIFF") << rifx << WavFault::NotRiff << 0LL;
        // Three bytes cannot hold the four-byte magic.
        QTest::newRow("three bytes") << QByteArray("RIF") << WavFault::NotRiff << 0LL;

        Spec upper = plain;
        // The data tag is also matched without regard to case.
        upper.tag = "DaTa";
        QTest::newRow("tag in mixed case") << bytes(upper, samples) << WavFault::None << 100LL;
        Spec none = plain;
        none.tag = "dat_";
        QTest::newRow("no data tag") << bytes(none, samples) << WavFault::Invalid << 0LL;

        // An extra chunk pushes the tag to offset 36 + len: 196 is the last place inside
        // the 200-byte window, 197 lies across its end.
        Spec at196 = plain;
        // 4 + 4 + 152 = 160 extra bytes move the tag from 36 to 196, so its four bytes end exactly
        // at the window's 200th byte. With 153 the tag moves to 197 and is cut.
        at196.extra_chunk = "junk" + le32(152) + QByteArray(152, 'x');
        QTest::newRow("tag at 196") << bytes(at196, samples) << WavFault::None << 100LL;
        Spec at197 = plain;
        at197.extra_chunk = "junk" + le32(153) + QByteArray(153, 'x');
        QTest::newRow("tag at 197") << bytes(at197, samples) << WavFault::Invalid << 0LL;

        QTest::newRow("shorter than the fields")
            << bytes(plain, samples).left(30) << WavFault::Invalid << 0LL;
        // The data tag sits at 36 and its size field at 40, so cutting at 42 leaves the size only
        // half there.
        QTest::newRow("size field cut off")
            << bytes(plain, samples).left(42) << WavFault::Invalid << 0LL;

        for (qint64 size : {0LL, 100LL, 101LL, 0x7FFFFFFFLL, 0xFFFFFFFFLL}) {
            Spec s = plain;
            s.size_field = size;
            // Only size fields up to the 100 bytes present fit. 101, 0x7FFFFFFF and 0xFFFFFFFF all
            // claim data past the end, and the largest must not be taken as a small value.
            const bool fits = size <= 100;
            QTest::addRow("data size %lld", size)
                << bytes(s, samples) << (fits ? WavFault::None : WavFault::Invalid)
                << (fits ? size : 0LL);
        }

        Spec stereo = plain;
        stereo.channels = 2;
        stereo.bits = 16;
        // With two faults at once, the channel count is checked first, so NotMono wins over
        // BadBits.
        QTest::newRow("stereo 16 bit: channels first")
            << bytes(stereo, samples) << WavFault::NotMono << 0LL;
        Spec fast = plain;
        fast.rate = 44100;
        QTest::newRow("44100 Hz") << bytes(fast, samples) << WavFault::BadRate << 0LL;
        Spec wide = plain;
        wide.bits = 16;
        QTest::newRow("16 bit") << bytes(wide, samples) << WavFault::BadBits << 0LL;
        // A truncated chunk of an otherwise bad file names the bad field.
        Spec fast_cut = fast;
        fast_cut.size_field = 5000;
        // A bad rate is still named when the data size also runs past the end.
        QTest::newRow("44100 Hz, truncated")
            << bytes(fast_cut, samples) << WavFault::BadRate << 0LL;
    }
    void made_headers() {
        QFETCH(QByteArray, content);
        QFETCH(WavFault, fault);
        // Only the first wav_header_read bytes are passed, together with the full length for the
        // size check.
        const WavHeader h = parse_wav_header(content.left(wav_header_read), content.size());
        QCOMPARE(h.fault, fault);
        if (fault == WavFault::None)
            QTEST(h.data_size, "data_size");
        // The same from a device.
        QBuffer buffer(&content);
        // A QBuffer over the same bytes checks that the device path gives the same fault.
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QCOMPARE(read_wav_header(buffer).fault, fault);
    }
};

// Runs the slots under a QCoreApplication; no GUI is needed.
QTEST_GUILESS_MAIN(TestWavHeader)
#include "tst_wav_header.moc"
