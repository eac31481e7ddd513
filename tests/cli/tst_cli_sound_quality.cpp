/*
 * Runs `tonlotse-cli convert`, `loops` and `loudness` as a separate process on test signals and
 * projects in one temporary folder. `initTestCase` writes two 16-bit signals, `engine.wav` and
 * `wind.wav`, at `loop_signals::rate`; the `convert` and `loops` tests start from these.
 * `save_project` stores slot file names and can set the looping mode. `rows` turns tab-separated
 * stdout into a table that the tests index by row and column. Argument errors must end with exit
 * status 64; completed runs end with 0, even when stderr reports clipping or a lowered target.
 */
#include "core/new_project.h"
#include "core/project.h"
#include "core/project_file_writer.h"
#include "sound/audio_signals.h"
#include "sound/drive_preview.h"
#include "sound/loop_signals.h"
#include "sound/test_wav.h"
#include "support/cli_run.h"
#include "support/fake_frontend.h"
#include "support/file_bytes.h"
#include "text/text_table.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// `tonlotse-cli convert --loop`, `loops` and `loudness`, run as the real program.
class TestCliSoundQuality : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Passed to `write_project` for each saved project.
    TextTable texte_;

    QString path(const QString& name) const { return dir_.filePath(name); }
    CliRun cli(const QStringList& args) { return run_tonlotse_cli(dir_.path(), args); }

    void write_mono(const QString& name, const std::vector<float>& x, int format) {
        // A QVERIFY failure here marks the test failed but returns only from this helper.
        QVERIFY(audio_signals::write(path(name), format, loop_signals::rate, 1, x));
    }

    QString save_project(const QString& name, const QList<QPair<int, QString>>& files,
                         const QList<int>& looping_modes = {}) {
        Project p;
        new_project(p);
        // Names are relative to the temporary folder; the project stores full paths.
        for (const auto& [slot, file] : files)
            p.slot(slot).filename = path(file);
        for (int slot : looping_modes)
            p.slot(slot).mode = 2;
        FakeFrontend frontend;
        const QString skp = path(name);
        // Returns an empty string on failure, which callers check before running the CLI.
        return write_project(p, skp, frontend, texte_) ? skp : QString();
    }

    static QList<QByteArrayList> rows(const QByteArray& out) {
        QList<QByteArrayList> table;
        // Drops empty lines, such as the one after the final newline, so the row count equals the
        // number of printed lines.
        for (const QByteArray& line : out.split('\n')) {
            if (!line.isEmpty())
                table << line.split('\t');
        }
        return table;
    }

private slots:
    void initTestCase() {
        // Both signals are later read by `convert` and reused by `loops` through `engine.wav`.
        constexpr int pcm16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        write_mono(QStringLiteral("engine.wav"), loop_signals::engine(3.0), pcm16);
        write_mono(QStringLiteral("wind.wav"), loop_signals::wind(2.0), pcm16);
    }

    // The line says what was done: periods and their length, or no period.
    void convert_loop_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("pattern");
        // The engine signal must be found periodic, with a period of 47.3 ms.
        QTest::newRow("engine")
            << "engine.wav"
            << R"(^loop (\d+\.\d\d) s = (\d+) periods of 47\.3 ms, crossfade 47 ms$)";
        // The wind signal has no period and falls back to a 50 ms crossfade.
        QTest::newRow("wind") << "wind.wav"
                              << R"(^no period: loop (\d+\.\d\d) s, crossfade 50 ms$)";
    }
    void convert_loop() {
        QFETCH(QString, input);
        QFETCH(QString, pattern);
        const CliRun run = cli({"convert", path(input), path("loop-" + input), "--loop"});
        QCOMPARE(run.exit_code, 0);
        // Only the first stdout line is matched; anything printed after it is ignored.
        const QString first = QString::fromUtf8(run.out.split('\n').first());
        QVERIFY2(QRegularExpression(pattern).match(first).hasMatch(), qPrintable(first));
    }

    // One line per looping slot: the raw recording has a seam, the loop is clean; the
    // fixed word stays, the reason is in the asked language. Slots that play once are left out.
    void loops_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("reason");
        QTest::newRow("de") << "de"
                            << "Nahtstelle";
        QTest::newRow("en") << "en"
                            << "at the wrap";
        QTest::newRow("fr") << "fr"
                            << "jonction";
    }
    void loops() {
        QFETCH(QString, lang);
        QFETCH(QString, reason);
        // The raw and looped copies are made once and shared by all three language rows.
        if (!QFile::exists(path("raw.wav"))) {
            QCOMPARE(cli({"convert", path("engine.wav"), path("raw.wav")}).exit_code, 0);
            QCOMPARE(cli({"convert", path("engine.wav"), path("loop.wav"), "--loop"}).exit_code, 0);
        }
        const QString skp = save_project(
            QStringLiteral("loops.skp"),
            {{2, "raw.wav"}, {20, "loop.wav"}, {39, "loop.wav"}, {53, "raw.wav"}}, {20});
        QVERIFY(!skp.isEmpty());
        const CliRun run = cli({"--lang", lang, "loops", skp});
        QCOMPARE(run.exit_code, 0);
        const auto table = rows(run.out);
        // The third column is the same English word in every language; only the fourth column, the
        // reason, is translated.
        QCOMPARE(table.size(), 3);
        QCOMPARE(table[0].mid(0, 3), (QByteArrayList{"2", "raw.wav", "seam"}));
        QVERIFY2(QString::fromUtf8(table[0].value(3)).contains(reason),
                 table[0].value(3).constData());
        // A clean loop has an empty reason column, not a missing one.
        QCOMPARE(table[1], (QByteArrayList{"20", "loop.wav", "clean", ""}));
        QCOMPARE(table[2], (QByteArrayList{"39", "loop.wav", "clean", ""}));
    }

    // The driving sounds come to one loudness, as loud as the peaks allow; copies carry the
    // change, an existing copy's name is not reused, and the originals stay byte for byte.
    void loudness_match() {
        // Three sine waves at amplitudes 0.15, 0.5 and 0.9 and at 100 + slot Hz, as unsigned 8-bit
        // samples around 128. Slot 53's recording is only 4000 samples long.
        const std::vector<std::pair<int, double>> levels{{2, 0.15}, {39, 0.5}, {53, 0.9}};
        QList<QPair<int, QString>> files;
        QMap<QString, QByteArray> originals;
        for (const auto& [slot, amplitude] : levels) {
            const QString name = QStringLiteral("lvl%1.wav").arg(slot);
            const int n = slot == 53 ? 4000 : 22050;
            QByteArray b(n, '\0');
            for (int i = 0; i < n; ++i)
                b[i] = char(128 + std::lround(127 * amplitude *
                                              std::sin(2 * M_PI * (100 + slot) * i / 22050.0)));
            originals[name] = test_wav::bytes({}, b);
            test_wav::write(path(name), originals[name]);
            files << qMakePair(slot, name);
        }
        // Occupies the obvious copy name for slot 2, so the copy must become `lvl2-matched-2.wav`
        // and this file must remain unchanged.
        test_files::write_bytes(path("lvl2-matched.wav"), "not mine");
        const QString skp = save_project(QStringLiteral("levels.skp"), files);

        // Without `--match`, one row per recording and no copies.
        const CliRun before = cli({"loudness", skp});
        QCOMPARE(before.exit_code, 0);
        QCOMPARE(rows(before.out).size(), 3);

        // Asking for −3 cannot be met within the peak limit; stderr must say the target was
        // lowered.
        const CliRun run = cli({"--lang", "en", "loudness", skp, "--match", "-3"});
        QCOMPARE(run.exit_code, 0);
        QVERIFY2(run.err.contains(QStringLiteral("was lowered to")), qPrintable(run.err));
        const auto table = rows(run.out);
        // Three slot rows plus a final row whose second column starts with the common level.
        QCOMPARE(table.size(), 4);
        QCOMPARE(table[0][1], QByteArray("lvl2-matched-2.wav"));
        QCOMPARE(test_files::read_bytes(path("lvl2-matched.wav")), QByteArray("not mine"));
        const double level = table[3][1].split(' ').first().toDouble();
        double loudest_peak = -100;
        for (int r = 0; r < 3; ++r) {
            const double lufs = table[r][2].split(' ').first().toDouble();
            const double peak = table[r][3].split(' ')[1].toDouble();
            // Each copy must be within 0.5 of the common level and peak at −1.0 or below.
            QVERIFY2(std::abs(lufs - level) <= 0.5, table[r].join(' ').constData());
            QVERIFY(peak <= -1.0);
            loudest_peak = std::max(loudest_peak, peak);
            const auto rec = load_preview_recording(path(QString::fromUtf8(table[r][1])));
            QVERIFY(rec);
            for (float v : rec->samples)
                QVERIFY(v > -1.0f && v < 127.0f / 128.0f);
        }
        // At least one copy must peak above −1.5, so the level was not set lower than needed.
        QVERIFY2(loudest_peak > -1.5, "as loud as the peaks allow");
        for (auto it = originals.begin(); it != originals.end(); ++it)
            QCOMPARE(test_files::read_bytes(path(it.key())), it.value());
        // The saved project names the copies.
        const QByteArray saved = test_files::read_bytes(skp);
        QVERIFY(saved.contains("lvl39-matched.wav"));
        QVERIFY(saved.contains("lvl2-matched-2.wav"));
    }

    // Bad `loudness` and `loops` argument combinations, each expected to end with usage status 64.
    void loudness_usage_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no project") << QStringList{"loudness"};
        QTest::newRow("slots without match") << QStringList{"loudness", "x.skp", "--slots", "2"};
        QTest::newRow("bad slot list")
            << QStringList{"loudness", "x.skp", "--match", "--slots", "0-3"};
        QTest::newRow("positive target") << QStringList{"loudness", "x.skp", "--match", "3"};
        QTest::newRow("loops with two") << QStringList{"loops", "a.skp", "b.skp"};
    }
    void loudness_usage() {
        QFETCH(QStringList, args);
        QCOMPARE(cli(args).exit_code, 64);
    }

    // A module-ready file at the asked rate comes out byte for byte unless normalising is
    // asked for; an extra chunk is kept too.
    void module_ready_left_alone() {
        // 3001 samples, an odd count, with a byte after the data and an extra `LIST` chunk in the
        // file.
        QByteArray samples(3001, '\0');
        for (int i = 0; i < samples.size(); ++i)
            samples[i] = char(128 + std::lround(90 * std::sin(i * 0.05)));
        test_wav::Spec spec;
        spec.extra_chunk = QByteArray("LIST") + test_wav::le32(4) + "INFO";
        spec.after_data = QByteArray(1, char(0x80));
        const QByteArray in = test_wav::bytes(spec, samples);
        test_files::write_bytes(path("ready.wav"), in);
        // With no options, the output must match the input byte for byte, chunks included.
        QCOMPARE(cli({"convert", path("ready.wav"), path("same.wav")}).exit_code, 0);
        QCOMPARE(test_files::read_bytes(path("same.wav")), in);
        QCOMPARE(
            cli({"convert", path("ready.wav"), path("peak.wav"), "--normalize", "peak"}).exit_code,
            0);
        // This only asserts that the bytes after the first 44 differ from the input samples.
        QVERIFY(test_files::read_bytes(path("peak.wav")).mid(44) != samples);
    }

    // --normalize off: what lies beyond full scale is counted on stderr; still exit 0.
    void counts_clipped_samples() {
        // 10^(4/20) ≈ 1.585, so the sine peaks 4 dB above full scale.
        const double over = std::pow(10.0, 4.0 / 20.0);
        std::vector<float> x(22050);
        qint64 expected = 0;
        for (size_t i = 0; i < x.size(); ++i) {
            x[i] = float(over * std::sin(2 * M_PI * 50 * double(i) / 22050));
            // The 8-bit grid reaches -128 but only +127.
            expected += x[i] * 128.0f > 127.5f || x[i] * 128.0f < -128.5f ? 1 : 0;
        }
        write_mono(QStringLiteral("hot.wav"), x, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
        const CliRun run = cli(
            {"--lang", "en", "convert", path("hot.wav"), path("hot8.wav"), "--normalize", "off"});
        QCOMPARE(run.exit_code, 0);
        QVERIFY2(run.err.contains(QStringLiteral("%1 samples clipped").arg(expected)),
                 qPrintable(run.err));
        // With the default normalising, the same input gives no clipping message.
        QVERIFY(cli({"convert", path("hot.wav"), path("hot9.wav")}).err.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCliSoundQuality)
#include "tst_cli_sound_quality.moc"
