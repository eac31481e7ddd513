// tonlotse-cli decode and firmware against the real kora8-sim program, over its
// pseudo-terminal.

#include "support/file_bytes.h"
#include "support/firmware_frames.h"
#include "support/sim_process.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

using test_files::read_bytes;
using test_files::write_bytes;

// The directory comes from a build-time macro, so the test runs the binaries it was built with.
const QString bin_dir = QStringLiteral(TONLOTSE_BIN_DIR);
const QString fixture = QStringLiteral(TONLOTSE_FIXTURES_DIR "/Firmware-Update.bin");
// The SHA-256 of the decoded fixture, compared in hex against the output of every successful
// decode.
const QByteArray fixture_sha256 =
    "f1b2fe5f609caf0b27c7929259aaea4a6ed08064172a71630c602ee5916965a9";
// The flash address where the simulator is expected to hold the installed image.
constexpr int staging = 0x3F0000;
// This is one byte less than the 28672 that decode writes. The byte right after it must still read
// 0xFF.
constexpr int staged_bytes = 28671;

// Runs tonlotse-cli with an empty settings file of its own (the built-in key).
CliRun run_cli(const QTemporaryDir& dir, const QStringList& args,
               const QProcessEnvironment& environment = {}) {
    const QString settings = dir.filePath(QStringLiteral("soundmodul.ini"));
    // The settings file is created only once per directory, so later runs in the same directory
    // reuse it.
    if (!QFile::exists(settings))
        write_bytes(settings, QByteArray());
    return run_cli_program(bin_dir + QStringLiteral("/tonlotse-cli"), settings, args, {},
                           environment);
}

} // namespace

class TestFirmwareE2e : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decode_data() {
        QTest::addColumn<int>("length"); // bytes of the fixture taken, the rest zeros
        QTest::addColumn<bool>("zeros"); // a file of zeros
        QTest::addColumn<int>("exit_code");
        QTest::addColumn<bool>("written");
        // The input must be 57344 bytes, twice the decoded size. Extra bytes are accepted; one
        // byte fewer fails without any output.
        QTest::newRow("fixture") << 57344 << false << 0 << true;
        QTest::newRow("fixture and more") << 70000 << false << 0 << true;
        // A file of zeros fails its check yet still leaves an output file behind.
        QTest::newRow("check bytes differ") << 57344 << true << 1 << true;
        QTest::newRow("one byte short") << 57343 << false << 1 << false;
    }
    void decode() {
        QFETCH(int, length);
        QFETCH(bool, zeros);
        QFETCH(int, exit_code);
        QFETCH(bool, written);
        QTemporaryDir dir;
        QByteArray bytes = zeros ? QByteArray(length, '\0') : read_bytes(fixture);
        // `resize` pads the input with zeros or truncates it to exactly `length` bytes.
        bytes.resize(length, '\0');
        const QString in = dir.filePath(QStringLiteral("in.bin"));
        const QString out = dir.filePath(QStringLiteral("out.bin"));
        QVERIFY(write_bytes(in, bytes));

        const CliRun run = run_cli(dir, {QStringLiteral("decode"), in, out});
        QCOMPARE(run.exit_code, exit_code);
        QCOMPARE(QFile::exists(out), written);
        // Whenever an output file exists, it has the full decoded size, even after a failed check.
        if (written)
            QCOMPARE(QFile(out).size(), 28672);
        if (exit_code == 0) {
            QCOMPARE(QCryptographicHash::hash(read_bytes(out), QCryptographicHash::Sha256).toHex(),
                     fixture_sha256);
        } else {
            QVERIFY2(run.err.contains(QStringLiteral("Die Firmwaredatei ist nicht ok!")),
                     qPrintable(run.err));
        }
    }

    void firmware_installs() {
        QTemporaryDir dir;
        const QString image_path = dir.filePath(QStringLiteral("image.bin"));
        // Decoding first gives the image that the frame log and the flash are compared against.
        QCOMPARE(run_cli(dir, {QStringLiteral("decode"), fixture, image_path}).exit_code, 0);
        LoggingSim sim(dir, {QStringLiteral("--firmware"), QStringLiteral("109")});
        QVERIFY(!sim.device().isEmpty());

        const CliRun run =
            run_cli(dir, {QStringLiteral("firmware"), fixture, QStringLiteral("--port"),
                          sim.device(), QStringLiteral("--yes")});
        QVERIFY2(run.exit_code == 0, qPrintable(run.err));
        QVERIFY(run.err.contains(QStringLiteral("Firmware-Update erfolgreich durchgeführt")));
        sim.stop();

        const QByteArray image = read_bytes(image_path);
        // The entire frame log of the simulator must match the frames expected for this image.
        QCOMPARE(sim.frames(), firmware_update_frames(image));

        const QByteArray flash = sim.flash();
        QCOMPARE(flash.mid(staging, staged_bytes), image.left(staged_bytes));
        // The byte after the staged bytes must stay 0xFF, so nothing is written past them.
        QCOMPARE(quint8(flash.at(staging + staged_bytes)), quint8(0xFF));
    }

    // Without --yes the question is answered No: only begin and the identification are sent,
    // and the command fails, so that a script does not take the update for done.
    void firmware_declined() {
        QTemporaryDir dir;
        LoggingSim sim(dir, {});
        QVERIFY(!sim.device().isEmpty());
        const CliRun run = run_cli(
            dir, {QStringLiteral("firmware"), fixture, QStringLiteral("--port"), sim.device()});
        QCOMPARE(run.exit_code, 1);
        QVERIFY(run.err.contains(QStringLiteral("Firmwareupdate abgebrochen")));
        QVERIFY(run.err.contains(QStringLiteral("--yes")));
        sim.stop();
        QCOMPARE(sim.frames(), (QStringList{"AA 08 00", "AA 01"}));
    }

    // A transfer error exits 2 after one error report; the image is never installed.
    void firmware_faults_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("last_frame");
        // The fault strings are passed unchanged to the simulator's `--fault` option.
        QTest::newRow("read-back differs") << "read:3:checksum"
                                           << "Fehler beim Überprüfen des Firmwareupdates"
                                           << "AA 07 3F 00 7E 3F";
        QTest::newRow("line closed while writing") << "write:10:close"
                                                   << "Timeout"
                                                   << "AA 05 3F 02 0A 3A";
    }
    void firmware_faults() {
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        QFETCH(QString, last_frame);
        QTemporaryDir dir;
        LoggingSim sim(dir, {QStringLiteral("--fault"), fault});
        QVERIFY(!sim.device().isEmpty());
        const CliRun run =
            run_cli(dir, {QStringLiteral("firmware"), fixture, QStringLiteral("--port"),
                          sim.device(), QStringLiteral("--yes")});
        QCOMPARE(run.exit_code, 2);
        // A failed transfer must produce exactly one error report.
        QCOMPARE(run.err.count(QStringLiteral("USB-Übertragungsfehler: ")), 1);
        QVERIFY2(run.err.contains(reason), qPrintable(run.err));
        sim.stop();
        const QStringList frames = sim.frames();
        // The last logged frame shows where the transfer stopped. `startsWith` is used because the
        // frame carries further bytes.
        QVERIFY(frames.last().startsWith(last_frame));
        // The absence of this frame is how the test checks that nothing was installed.
        QVERIFY(!frames.contains(QStringLiteral("AA 09")));
    }

    void usage_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("firmware without port") << QStringList{"firmware", "x.bin"};
        QTest::newRow("firmware without file") << QStringList{"firmware", "--port", "/dev/null"};
        QTest::newRow("decode with one path") << QStringList{"decode", "x.bin"};
    }
    void usage() {
        QFETCH(QStringList, args);
        QTemporaryDir dir;
        // 64 is the conventional usage-error exit code from `sysexits`.
        QCOMPARE(run_cli(dir, args).exit_code, 64);
    }
};

// No GUI is needed, since the test only drives external processes.
QTEST_GUILESS_MAIN(TestFirmwareE2e)
#include "tst_firmware_e2e.moc"
