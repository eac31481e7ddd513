/*
 * Runs the built tonlotse-cli on the convert command and checks both the report it prints and the
 * WAV it writes. The data-driven converts slot pairs option lists with the expected start of the
 * four-line report, and usage feeds argument lists that must be refused with exit 64. The other
 * slots cover an antiphase input made on the spot and inputs that are refused or missing. Every
 * run shares dir_, the temporary folder that outputs go into and that the CLI helper is given.
 */
#include "sound/wav_header.h"
#include "support/cli_run.h"

#include <QTemporaryDir>
#include <QtTest>

// `tonlotse-cli convert`, run as the real program.
class TestCliConvert : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    static QString fixture(const char* name) {
        // The fixtures folder comes from a compile-time definition joined to the literal, so the
        // path does not depend on where the test runs.
        return QStringLiteral(TONLOTSE_FIXTURES_DIR "/audio/") + QLatin1String(name);
    }
    CliRun cli(const QStringList& args) { return run_tonlotse_cli(dir_.path(), args); }

private slots:
    // Tab-separated lines of duration, rate, peak and loudness; the file is one the analysis
    // admits.
    void converts_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("line");
        // Each expected text is only a prefix of the report; the first two rows stop at the
        // loudness label and leave its value unchecked.
        QTest::newRow("defaults") << QStringList{}
                                  << "duration_s\t0.500\nrate_hz\t22050\npeak_dbfs\t-1.0\n"
                                     "loudness_lufs\t";
        QTest::newRow("11025, off") << QStringList{"--rate", "11025", "--normalize", "off"}
                                    << "duration_s\t0.500\nrate_hz\t11025\npeak_dbfs\t-6.0\n"
                                       "loudness_lufs\t";
        // This row stops after the minus sign of the peak, since trimming and loudness
        // normalization leave the exact peak open; the loudness itself is checked at the end of
        // converts.
        QTest::newRow("loudness, trim") << QStringList{"--normalize", "-20", "--trim"}
                                        << "duration_s\t0.500\nrate_hz\t22050\npeak_dbfs\t-";
    }
    void converts() {
        QFETCH(QStringList, options);
        QFETCH(QString, line);
        const QString out = dir_.filePath(QStringLiteral("out.wav"));
        const CliRun run =
            cli(QStringList{"convert", fixture("tone1k-44k-stereo.flac"), out} + options);
        QCOMPARE(run.exit_code, 0);
        QVERIFY2(run.out.startsWith(line.toUtf8()), run.out.constData());
        // Exactly four newline characters, so the report has no line beyond its four, whatever the
        // options.
        QCOMPARE(run.out.count('\n'), 4);
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The written file must pass the program's own header check, given its first
        // wav_header_read bytes and its full size.
        QVERIFY(parse_wav_header(bytes.left(wav_header_read), bytes.size()).accepted());
        if (options.contains(QStringLiteral("-20")))
            QVERIFY(run.out.endsWith("loudness_lufs\t-20.0\n"));
    }

    void antiphase_note() {
        // The left-only fixture, with its right channel the left one inverted, is made here.
        QFile in(fixture("left-only-44k.wav"));
        QVERIFY(in.open(QIODevice::ReadOnly));
        QByteArray wav = in.readAll();
        // Samples start after the 44-byte header, and each frame takes 4 bytes: left, then right,
        // 16 bits each, low byte first; only the right half is overwritten.
        for (qsizetype i = 44; i + 3 < wav.size(); i += 4) {
            const qint16 left = qint16(quint8(wav[i]) | quint8(wav[i + 1]) << 8);
            // Clamping to -32767 keeps the negation inside qint16: a left sample of -32768 becomes
            // 32767, and 1000 becomes -1000, stored as 0xFC18 with the low byte 0x18 first.
            const auto right = quint16(qint16(-std::max<int>(left, -32767)));
            wav[i + 2] = char(right & 0xFF);
            wav[i + 3] = char(right >> 8);
        }
        const QString path = dir_.filePath(QStringLiteral("antiphase.wav"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(wav);
        f.close();
        const CliRun run = cli({"--lang", "en", "convert", path, dir_.filePath("a.wav")});
        QCOMPARE(run.exit_code, 0);
        QVERIFY2(run.err.contains(QStringLiteral("the louder channel was taken alone")),
                 qPrintable(run.err));
    }

    void refused_input_writes_nothing() {
        const QString out = dir_.filePath(QStringLiteral("never.wav"));
        const CliRun run = cli({"--lang", "en", "convert", fixture("README.md"), out});
        QCOMPARE(run.exit_code, 1);
        QVERIFY2(run.err.contains(QStringLiteral("not a recording the program can read")),
                 qPrintable(run.err));
        // The refused input leaves no output; the run on a file that does not exist must also name
        // its path and create nothing.
        QVERIFY(!QFile::exists(out));
        const CliRun missing = cli({"--lang", "en", "convert", dir_.filePath("missing.wav"), out});
        QCOMPARE(missing.exit_code, 1);
        QVERIFY2(missing.err.contains("The file is missing: " + dir_.filePath("missing.wav")),
                 qPrintable(missing.err));
        QVERIFY(!QFile::exists(out));
    }

    void usage_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no files") << QStringList{"convert"};
        QTest::newRow("one file") << QStringList{"convert", "in.wav"};
        QTest::newRow("three files") << QStringList{"convert", "a", "b", "c"};
        QTest::newRow("rate 44100") << QStringList{"convert", "a", "b", "--rate", "44100"};
        QTest::newRow("rate missing") << QStringList{"convert", "a", "b", "--rate"};
        QTest::newRow("normalize positive") << QStringList{"convert", "a", "b", "--normalize", "6"};
        QTest::newRow("normalize word") << QStringList{"convert", "a", "b", "--normalize", "loud"};
        QTest::newRow("unknown option") << QStringList{"convert", "a", "b", "--fast"};
    }
    void usage() {
        QFETCH(QStringList, args);
        const CliRun run = cli(args);
        // Argument lists that are rejected outright exit with 64, apart from the 1 of a run that
        // failed, and the usage line is printed with it.
        QCOMPARE(run.exit_code, 64);
        QVERIFY(run.err.contains(QStringLiteral("convert IN OUT.wav")));
    }
};

QTEST_GUILESS_MAIN(TestCliConvert)
#include "tst_cli_convert.moc"
