/*
 * Writes a project of sine recordings once, then runs tonlotse-cli render on it and checks the WAV
 * against what the library renders from the same file read back. initTestCase must come first: it
 * fills skp_, which every other slot uses, and write_project needs the texte_ table. The refused
 * rows and an unwritable output check exit codes and that nothing is written.
 */
#include "core/new_project.h"
#include "core/project.h"
#include "core/project_commands.h"
#include "core/project_file_writer.h"
#include "core/settings.h"
#include "sound/drive_preview.h"
#include "sound/sine_project.h"
#include "sound/wav_writer.h"
#include "support/cli_run.h"
#include "support/fake_frontend.h"
#include "text/text_table.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

// `tonlotse-cli render`, run as the real program on a project of sine recordings.
class TestCliPreview : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    TextTable texte_;
    QString skp_;

    QString in_dir(const QString& name) const { return dir_.filePath(name); }
    CliRun cli(const QStringList& args) { return run_tonlotse_cli(dir_.path(), args); }

private slots:
    void initTestCase() {
        Project p = sine_project::make(dir_.path());
        FakeFrontend frontend;
        skp_ = in_dir(QStringLiteral("sines.skp"));
        // If the project cannot be written the whole case fails here, since every later slot reads
        // skp_.
        QVERIFY(write_project(p, skp_, frontend, texte_));
    }

    // The WAV holds what the library renders for the project as the file gives it back.
    void renders_the_trajectory() {
        // Pairs of time and throttle value; the last point, at 5, makes the render five seconds
        // long.
        const QString throttle = QStringLiteral("0:128,2:200,3:200,4:255,5:128");
        const CliRun run = cli({"render", skp_, in_dir("out.wav"), "--throttle", throttle});
        QCOMPARE(run.exit_code, 0);

        QFile f(in_dir("out.wav"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray wav = f.readAll();
        const auto* h = reinterpret_cast<const uchar*>(wav.constData());
        QCOMPARE(wav.left(4), QByteArray("RIFF"));
        QCOMPARE(qFromLittleEndian<quint16>(h + 22), quint16(1));     // mono
        QCOMPARE(qFromLittleEndian<quint32>(h + 24), quint32(22050)); // rate
        QCOMPARE(qFromLittleEndian<quint16>(h + 34), quint16(16));    // bits
        // Canonical header offsets: channels at 22, rate at 24, bits at 34, data size at 40; five
        // seconds of 16-bit mono at 22050 Hz is 5 × 22050 × 2 = 220500 bytes.
        QCOMPARE(qFromLittleEndian<quint32>(h + 40), quint32(5 * 22050 * 2));

        Project back;
        new_project(back);
        Settings settings;
        FileDialogState dialog;
        FakeFrontend frontend;
        // The project is read back from skp_ rather than taken from p, so the comparison covers
        // what the file keeps.
        ProjectCommands(back, settings, dialog, frontend, texte_).read_project(skp_);
        const std::vector<qint16> expected = render_drive(back, *parse_throttle(throttle));
        // Only the sample data after the 44-byte header is compared, byte for byte.
        QCOMPARE(wav.mid(44), wav_16bit_mono(expected, 22050).mid(44));
        // Not silence: held at 200, gear 4 plays at the table's speed.
        const StepTables t = compute_step_tables(back);
        // The window starts at sample 55125, 2.5 s in, where the throttle is held at 200 between
        // the points at 2 and 3.
        const double hz = sine_project::frequency(expected, 22050 * 5 / 2, 22050 * 3);
        // The measured pitch must lie within 0.5 % of the one the step tables give for throttle
        // 200.
        QVERIFY(std::abs(hz / (sine_project::hz_of(t.sound[200]) * 135.0 / t.rate[200]) - 1) <
                0.005);
    }

    void refused_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exit");
        const QString out = in_dir("x.wav");
        QTest::newRow("no throttle") << QStringList{"render", "P", out} << 64;
        QTest::newRow("throttle without value")
            << QStringList{"render", "P", out, "--throttle"} << 64;
        QTest::newRow("bad throttle")
            << QStringList{"render", "P", out, "--throttle", "1:2:3"} << 64;
        // Malformed arguments give 64; a project that cannot be read gives 1.
        QTest::newRow("no output") << QStringList{"render", "P", "--throttle", "0:128"} << 64;
        QTest::newRow("missing project")
            << QStringList{"render", in_dir("none.skp"), out, "--throttle", "0:128"} << 1;
    }
    void refused() {
        QFETCH(QStringList, args);
        QFETCH(int, exit);
        // Each argument "P" becomes the project written in initTestCase, so every row reaches a
        // real project and only the argument under test differs.
        for (QString& a : args) {
            if (a == QStringLiteral("P"))
                a = skp_;
        }
        QCOMPARE(cli(args).exit_code, exit);
        // No row may leave x.wav behind.
        QVERIFY(!QFile::exists(in_dir("x.wav")));
    }

    // An output that cannot be written: exit 1, and the message names the file and why.
    void unwritable_output() {
        const QString out = in_dir("no-such-folder/out.wav");
        // The points at 0 and 0.1 keep the render short; the output's folder does not exist.
        const CliRun run = cli({"render", skp_, out, "--throttle", "0:128,0.1:128"});
        QCOMPARE(run.exit_code, 1);
        QVERIFY2(run.err.contains(out), qPrintable(run.err));
    }
};

QTEST_GUILESS_MAIN(TestCliPreview)
#include "tst_cli_preview.moc"
