// tonlotse-cli upload, config and search against the kora8-sim program over its
// pseudo-terminal, and the module search through QSerialPort against modules in-process.

#include "core/new_project.h"
#include "core/project.h"
#include "core/project_file_writer.h"
#include "link/module_link.h"
#include "link/module_search.h"
#include "link/qt_serial_port.h"
#include "sim/lib/kora8_sim.h"
#include "sound/test_wav.h"
#include "support/fake_frontend.h"
#include "support/file_bytes.h"
#include "support/sim_process.h"
#include "text/text_table.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Folder of the built programs; run_cli starts tonlotse-cli from here, and step_log_location
// copies it from here into a folder of its own.
const QString bin_dir = QStringLiteral(TONLOTSE_BIN_DIR);
// Flash address of the 1536-byte configuration block: hex24 gives "3F E0 00", the sector that
// config_frames erases, and the tests compare flash.mid(config_address, 1536) against config.bin.
constexpr int config_address = 0x3FE000;

// tonlotse-cli with a settings file of its own in `dir` (empty unless `settings` is given).
CliRun run_cli(const QTemporaryDir& dir, const QStringList& args, const QByteArray& settings = {},
               const QProcessEnvironment& environment = {}) {
    // The settings file sits beside the test's other files in `dir`, and `--settings` makes the
    // program use it rather than the user's own settings.
    const QString path = dir.filePath(QStringLiteral("soundmodul.ini"));
    QFile file(path);
    // The file is rewritten on every call, so settings from an earlier run in the same folder
    // never carry over. A failed open or a short write gives a default CliRun without starting the
    // program.
    if (!file.open(QIODevice::WriteOnly) || file.write(settings) != settings.size())
        return {};
    file.close();
    return run_cli_program(bin_dir + QStringLiteral("/tonlotse-cli"), path, args, {}, environment);
}

// The frames with their data bytes cut off: "AA 05 3F E5 E4 1C +28", "block +1000".
QStringList headers(const QStringList& frames) {
    // Each logged frame is a line of space-separated hex bytes. Data blocks carry a "block:"
    // prefix instead of a frame header.
    QStringList out;
    for (const QString& line : frames) {
        const QStringList bytes = line.split(QLatin1Char(' '));
        qsizetype keep = bytes.size();
        // A data block keeps only its prefix: "block: " followed by 1000 bytes becomes "block
        // +1000". A write frame keeps AA, 05, three address bytes and the count, so 28 data bytes
        // after "3F E5 E4 1C" give "+28". Every other frame stays whole.
        if (line.startsWith(QLatin1String("block:")))
            keep = 1;
        else if (line.startsWith(QLatin1String("AA 05 ")))
            keep = 6;
        QString head = bytes.mid(0, keep).join(QLatin1Char(' '));
        if (bytes.size() > keep)
            head += QStringLiteral(" +%1").arg(bytes.size() - keep);
        // Dropping the colon makes the header match the "block +N" lines that sound_frames builds.
        out.append(head.replace(QLatin1String("block:"), QLatin1String("block")));
    }
    return out;
}

// Big-endian 24-bit address as three uppercase two-digit hex bytes, e.g. 0x3FE000 gives "3F E0
// 00".
QString hex24(qint64 a) {
    return QStringLiteral("%1 %2 %3")
        .arg(a >> 16, 2, 16, QLatin1Char('0'))
        .arg((a >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg(a & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}

// One byte as two uppercase hex digits, e.g. 58 gives "3A", and 999 >> 8 gives "03".
QString count_byte(qint64 n) {
    return QStringLiteral("%1").arg(n, 2, 16, QLatin1Char('0')).toUpper();
}

// What the module receives for `size` sound bytes, from the erase of sector 0 to the last
// sound frame: blocks of 1,000 (new firmware) or write frames of 58 bytes.
QStringList sound_frames(qint64 size, bool blocks) {
    QStringList lines;
    // One erase per 64 KiB boundary up to and including `size`, so 3000 bytes give one erase at 0,
    // while exactly 65536 bytes give erases at 0 and 65536.
    for (qint64 a = 0; a <= size; a += 65536)
        lines.append(QStringLiteral("AA 03 ") + hex24(a));
    const qint64 piece = blocks ? 1000 : 58;
    for (qint64 off = 0; off < size; off += piece) {
        const qint64 n = qMin(piece, size - off);
        // Each block is announced with its offset and its length minus one, high byte first. The
        // second block (offset 1000, 1000 bytes) is "AA 0A 00 03 E8 03 E7", then "block +1000".
        // The last piece may be shorter.
        if (blocks) {
            lines.append(
                QStringLiteral("AA 0A %1 %2 %3")
                    .arg(hex24(off), count_byte((n - 1) >> 8), count_byte((n - 1) & 0xFF)));
            lines.append(QStringLiteral("block +%1").arg(n));
        } else {
            // Old firmware takes write frames that carry the plain byte count, e.g. the fifth
            // frame is "AA 05 00 00 E8 3A +58" (offset 232 = 4 × 58).
            lines.append(QStringLiteral("AA 05 %1 %2 +%3").arg(hex24(off), count_byte(n)).arg(n));
        }
    }
    return lines;
}

QStringList config_frames() {
    // Erases the configuration sector, then writes 1536 bytes in 58-byte frames: 26 full frames
    // (1508 bytes) and a last frame of 28 at 0x3FE5E4, "AA 05 3F E5 E4 1C +28".
    QStringList lines{QStringLiteral("AA 03 3F E0 00")};
    for (int off = 0; off < 1536; off += 58) {
        const int n = qMin(58, 1536 - off);
        lines.append(QStringLiteral("AA 05 %1 %2 +%3")
                         .arg(hex24(config_address + off), count_byte(n))
                         .arg(n));
    }
    return lines;
}

} // namespace

// Each test runs tonlotse-cli or ModuleLink against a simulated module. It then checks the exit
// code, the error text, the flash the module ends with and the frames it logged.
class TestUploadE2e : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Project file written once in initTestCase and shared by every test that does not need a
    // project of its own.
    QString project_;
    // V1.30 image of project_. Its size drives the expected frame lists, and config_bin_ is
    // compared with the flash after `config`.
    QByteArray sound_bin_;
    QByteArray config_bin_;

    // sound.bin and config.bin of `tonlotse-cli image` for a firmware version.
    std::pair<QByteArray, QByteArray> image(int firmware) {
        // Output folder named by firmware, so a second call for the same version writes into the
        // same folder again. A failed run only warns; the empty arrays it then returns make the
        // callers' comparisons fail.
        const QString out = dir_.filePath(QStringLiteral("image%1").arg(firmware));
        const CliRun run =
            run_cli(dir_, {QStringLiteral("image"), project_, out,
                           QStringLiteral("--firmware-version"), QString::number(firmware)});
        if (run.exit_code != 0)
            qWarning() << run.err;
        return {test_files::read_bytes(out + QStringLiteral("/sound.bin")),
                test_files::read_bytes(out + QStringLiteral("/config.bin"))};
    }

private Q_SLOTS:
    // One project for all: two recordings; its image as `tonlotse-cli image` writes it. The
    // change points of the gears not in use already hold what every build writes into them,
    // so that the second build of an upload (for the configuration) gives the same block.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        test_wav::write_mono(dir_.filePath(QStringLiteral("a.wav")), 2500, 22050);
        test_wav::write_mono(dir_.filePath(QStringLiteral("b.wav")), 700, 11025);
        Project p;
        new_project(p);
        p.slot(1).filename = dir_.filePath(QStringLiteral("a.wav"));
        p.slot(40).filename = dir_.filePath(QStringLiteral("b.wav"));
        for (int k = 1; k <= 4; ++k) {
            p.set_txt_cv(225 + k, 255);
            p.set_txt_cv(229 + k, 0);
        }
        FakeFrontend frontend;
        TextTable texte;
        project_ = dir_.filePath(QStringLiteral("p.skp"));
        QVERIFY(write_project(p, project_, frontend, texte));
        // Reference image for V1.30. upload builds the image for its own firmware again and
        // compares the flash with that.
        std::tie(sound_bin_, config_bin_) = image(130);
        // The sound image must be larger than the recordings' raw samples. The configuration block
        // is always the full 1536 bytes.
        QVERIFY(sound_bin_.size() > 2000);
        QCOMPARE(config_bin_.size(), 1536);
    }

    void upload_data() {
        QTest::addColumn<int>("firmware");
        QTest::newRow("V1.30") << 130;
        QTest::newRow("V1.09") << 109;
    }
    void upload() {
        QFETCH(int, firmware);
        QTemporaryDir dir;
        LoggingSim sim(dir, {QStringLiteral("--firmware"), QString::number(firmware)});
        QVERIFY(!sim.device().isEmpty());
        const CliRun run = run_cli(
            dir, {QStringLiteral("upload"), project_, QStringLiteral("--port"), sim.device()});
        QVERIFY2(run.exit_code == 0, qPrintable(run.err));
        // "Fertig" on standard error marks a completed upload. The dropped-recordings test also
        // checks for it.
        QVERIFY(run.err.contains(QStringLiteral("Fertig")));
        sim.stop();

        const auto [sound_bin, config_bin] = image(firmware);
        const QByteArray flash = sim.flash();
        QCOMPARE(flash.left(sound_bin.size()), sound_bin);
        QCOMPARE(flash.mid(config_address, 1536), config_bin);

        // Firmware from V1.10 up takes 1000-byte blocks. Older firmware takes 58-byte write
        // frames.
        const bool blocks = firmware >= 110;
        const QStringList begin{QStringLiteral("AA 08 00")};
        const QStringList end{QStringLiteral("AA 08 01")};
        // After the identification, new firmware gets one begin/end session that holds both sound
        // and configuration. Old firmware gets two sessions, the sound in the first and the
        // configuration in the second.
        const QStringList expected =
            QStringList{QStringLiteral("AA 01")} +
            (blocks ? begin + sound_frames(sound_bin_.size(), true) + config_frames() + end
                    : begin + sound_frames(sound_bin_.size(), false) + end + begin +
                          config_frames() + end);
        QCOMPARE(headers(sim.frames()), expected);
    }

    // The trace of --trace: every frame the module logs, in its order, as sent; the replies
    // and the port's opening among them.
    void trace_shows_every_frame() {
        QTemporaryDir dir;
        LoggingSim sim(dir, {});
        QVERIFY(!sim.device().isEmpty());
        const CliRun run = run_cli(dir, {QStringLiteral("--trace"), QStringLiteral("upload"),
                                         project_, QStringLiteral("--port"), sim.device()});
        QVERIFY2(run.exit_code == 0, qPrintable(run.err));
        sim.stop();
        // Trace lines for sent frames look like "  12.345 > AA 01": seconds with three decimals,
        // then ">" and the bytes.
        static const QRegularExpression sent_line(QStringLiteral("^ *\\d+\\.\\d{3} > (.*)$"));
        QStringList sent;
        for (const QString& line : run.err.split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch m = sent_line.match(line);
            if (m.hasMatch())
                sent.append(m.captured(1));
        }
        // The module logs data blocks with a "block: " prefix that the trace does not show, so the
        // prefix is stripped before the two lists are compared line by line.
        QStringList logged = sim.frames();
        for (QString& line : logged)
            line.remove(QStringLiteral("block: "));
        QCOMPARE(sent, logged);
        QVERIFY(run.err.contains(QStringLiteral("* open ") + sim.device()));
        // A received line ("<") with the module's identification reply must be among the traced
        // lines.
        QVERIFY(run.err.contains(QStringLiteral(" < 01 4B 4F 52 41 2D 38")));
    }

    // Progress into a file (not a terminal): at most one line per tenth of each progress bar;
    // --quiet: none.
    void progress_lines_data() {
        QTest::addColumn<bool>("quiet");
        QTest::newRow("to a file") << false;
        QTest::newRow("quiet") << true;
    }
    void progress_lines() {
        QFETCH(bool, quiet);
        QTemporaryDir dir;
        LoggingSim sim(dir, {});
        QVERIFY(!sim.device().isEmpty());
        QStringList args{QStringLiteral("upload"), project_, QStringLiteral("--port"),
                         sim.device()};
        if (quiet)
            args << QStringLiteral("--quiet");
        const CliRun run = run_cli(dir, args);
        QVERIFY2(run.exit_code == 0, qPrintable(run.err));
        // Captures the number in front of " %" at the end of a progress line.
        static const QRegularExpression progress_line(QStringLiteral("^.* (\\d+) %$"));
        QList<int> percents;
        for (const QString& line : run.err.split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch m = progress_line.match(line);
            if (m.hasMatch())
                percents << m.captured(1).toInt();
        }
        // Output to a file must not redraw lines with carriage returns, even when progress lines
        // are shown.
        QVERIFY(!run.err.contains(QLatin1Char('\r')));
        if (quiet) {
            QVERIFY2(percents.isEmpty(), qPrintable(run.err));
            return;
        }
        QVERIFY2(!percents.isEmpty(), qPrintable(run.err));
        // For 0, 10, 25, then 3, each step passes: 3 is lower and so starts a new bar. A 27 after
        // 25 would fail, because both are in the third tenth.
        for (qsizetype i = 1; i < percents.size(); ++i) {
            // A new bar starts lower; within one bar each line is in a later tenth.
            QVERIFY2(percents[i] < percents[i - 1] || percents[i] / 10 > percents[i - 1] / 10,
                     qPrintable(run.err));
        }
    }

    // The program copied into a folder of its own: an upload writes fahrstufen.log into the
    // user's data folder and nothing beside the program, unless a soundmodul.ini lies there
    // (portable use).
    void step_log_location_data() {
        QTest::addColumn<bool>("portable");
        QTest::newRow("installed") << false;
        QTest::newRow("portable") << true;
    }
    void step_log_location() {
        QFETCH(bool, portable);
        QTemporaryDir dir;
        // A copy in a fresh folder, so anything written beside the program shows up in that
        // folder.
        const QString bin = dir.filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(bin));
        const QString program = bin + QStringLiteral("/tonlotse-cli");
        QVERIFY(QFile::copy(bin_dir + QStringLiteral("/tonlotse-cli"), program));
        // Opening a QFile for writing creates an empty soundmodul.ini. The temporary object closes
        // it at the end of the statement.
        if (portable)
            QVERIFY(QFile(bin + QStringLiteral("/soundmodul.ini")).open(QIODevice::WriteOnly));
        // Snapshot of the program folder, so the installed case can prove nothing was added.
        const QStringList before = QDir(bin).entryList(QDir::Files);
        LoggingSim sim(dir, {});
        QVERIFY(!sim.device().isEmpty());
        QProcess cli;
        // Pointing the XDG folders into the temporary folder keeps the user's real folders out of
        // the test and fixes where the step log must appear.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        cli.setProcessEnvironment(env);
        // Started without `--settings`, so the program finds its settings on its own. In the
        // portable case that is the soundmodul.ini beside it.
        cli.start(program, {QStringLiteral("upload"), project_, QStringLiteral("--port"),
                            sim.device(), QStringLiteral("--quiet")});
        QVERIFY(cli.waitForFinished(120000));
        QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());
        // Where the step log must land under the redirected XDG_DATA_HOME.
        const QString user_log =
            dir.filePath(QStringLiteral("data/Tonlotse/Tonlotse/fahrstufen.log"));
        if (portable) {
            QVERIFY(QFile::exists(bin + QStringLiteral("/fahrstufen.log")));
            QVERIFY(!QFile::exists(user_log));
        } else {
            QCOMPARE(QDir(bin).entryList(QDir::Files), before);
            QVERIFY(QFile::exists(user_log));
        }
    }

    // Recordings dropped before the upload (missing, refused, no room): what is left goes
    // up all the same, and the command still fails.
    void dropped_recordings_fail_the_upload_data() {
        QTest::addColumn<QString>("dropped");
        QTest::newRow("missing file") << "missing.wav";
        QTest::newRow("refused format") << "text.wav";
    }
    void dropped_recordings_fail_the_upload() {
        QFETCH(QString, dropped);
        QTemporaryDir dir;
        QVERIFY(test_wav::write_mono(dir.filePath(QStringLiteral("a.wav")), 2500, 22050));
        // A file named like a recording but holding plain text, for the "refused format" row. The
        // "missing.wav" row names a file that is never created.
        QFile text(dir.filePath(QStringLiteral("text.wav")));
        QVERIFY(text.open(QIODevice::WriteOnly) && text.write("not a recording") > 0);
        text.close();
        Project p;
        new_project(p);
        p.slot(1).filename = dir.filePath(QStringLiteral("a.wav"));
        p.slot(2).filename = dir.filePath(dropped);
        FakeFrontend frontend;
        TextTable texte;
        const QString project = dir.filePath(QStringLiteral("p.skp"));
        QVERIFY(write_project(p, project, frontend, texte));
        LoggingSim sim(dir, {});
        QVERIFY(!sim.device().isEmpty());
        const CliRun run = run_cli(
            dir, {QStringLiteral("upload"), project, QStringLiteral("--port"), sim.device()});
        // Exit 1, yet "Fertig" and a closing end command: the remaining recording went up, and
        // only the drop failed the command.
        QCOMPARE(run.exit_code, 1);
        QVERIFY2(run.err.contains(dropped) && run.err.contains(QStringLiteral("Fertig")),
                 qPrintable(run.err));
        sim.stop();
        QCOMPARE(sim.frames().last(), QStringLiteral("AA 08 01"));
    }

    void configuration() {
        QTemporaryDir dir;
        LoggingSim sim(dir, {});
        QVERIFY(!sim.device().isEmpty());
        const CliRun run = run_cli(
            dir, {QStringLiteral("config"), project_, QStringLiteral("--port"), sim.device()});
        QVERIFY2(run.exit_code == 0, qPrintable(run.err));
        sim.stop();
        QCOMPARE(sim.flash().mid(config_address, 1536), config_bin_);
        // `config` sends only the configuration, in a single session after the identification.
        QCOMPARE(headers(sim.frames()),
                 (QStringList{"AA 01", "AA 08 00"} + config_frames() + QStringList{"AA 08 01"}));
        // Checks the raw log, not its header form: the frame before the end command is the 28-byte
        // tail at 0x3FE5E4.
        QCOMPARE(sim.frames().at(sim.frames().size() - 2).left(17),
                 QStringLiteral("AA 05 3F E5 E4 1C"));
    }

    // A fault at one exchange: one error report with its reason, exit 2, and the failing
    // frame is the last the module receives. A closed line ends in the time-out path.
    void faults_data() {
        QTest::addColumn<int>("firmware");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("last_frame");
        const QString timeout = QStringLiteral("Timeout");
        const QString wrong = QStringLiteral("Falsches Zeichen empfangen");
        // Fault specs name the exchange, which occurrence of it fails and how. E.g.
        // "announce:2:silent" leaves the second announcement unanswered, so its frame "AA 0A 00 03
        // E8 03 E7" (offset 1000, length 999) is the last one logged.
        QTest::newRow("identification silent") << 130 << "ident:1:silent" << timeout << "AA 01";
        QTest::newRow("identification garbled")
            << 130 << "ident:1:checksum" << QStringLiteral("Kein Soundmodul an diesem Port")
            << "AA 01";
        QTest::newRow("begin wrong echo") << 130 << "begin:1:checksum" << wrong << "AA 08 00";
        QTest::newRow("erase line closed") << 130 << "erase:1:close" << timeout << "AA 03 00 00 00";
        QTest::newRow("announcement silent")
            << 130 << "announce:2:silent" << timeout << "AA 0A 00 03 E8 03 E7";
        QTest::newRow("block checksum") << 130 << "block:2:checksum"
                                        << "Fehler in empfangener Checksumme"
                                        << "block +1000";
        // With V1.30 the sound goes in blocks, so the third write frame is the third configuration
        // frame, at 0x3FE000 + 2 × 58 = 0x3FE074.
        QTest::newRow("configuration frame wrong")
            << 130 << "write:3:echo" << wrong << "AA 05 3F E0 74 3A +58";
        QTest::newRow("end silent") << 130 << "end:1:silent" << timeout << "AA 08 01";
        // With V1.09 the sound goes in write frames, so the fifth one (offset 232) is where the
        // line closes.
        QTest::newRow("old: frame line closed")
            << 109 << "write:5:close" << timeout << "AA 05 00 00 E8 3A +58";
    }
    void faults() {
        QFETCH(int, firmware);
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        QFETCH(QString, last_frame);
        QTemporaryDir dir;
        LoggingSim sim(dir, {QStringLiteral("--firmware"), QString::number(firmware),
                             QStringLiteral("--fault"), fault});
        QVERIFY(!sim.device().isEmpty());
        // Runs that wait for an answer that never comes get the environment from
        // unanswered_timeouts(); the other runs keep the default one.
        const bool never_answered = fault.endsWith(QLatin1String(":silent"));
        const CliRun run = run_cli(
            dir, {QStringLiteral("upload"), project_, QStringLiteral("--port"), sim.device()}, {},
            never_answered ? unanswered_timeouts() : QProcessEnvironment());
        QCOMPARE(run.exit_code, 2);
        // Exactly one error report, however many steps were still pending.
        QCOMPARE(run.err.count(QStringLiteral("USB-Übertragungsfehler: ")), 1);
        QVERIFY2(run.err.contains(QStringLiteral("Fehler bei Datenübertragung!\n\n") + reason),
                 qPrintable(run.err));
        sim.stop();
        QCOMPARE(headers(sim.frames()).last(), last_frame);
    }

    // Refused before any frame: a wrong command line (exit 64), a port that does not open (exit 2,
    // one report with text #264) and a project without recordings (exit 1, after the identification
    // only).
    void refusals() {
        QTemporaryDir dir;
        // Missing --port, a config without a project and a stray search argument are usage errors
        // (exit 64).
        QCOMPARE(run_cli(dir, {QStringLiteral("upload"), project_}).exit_code, 64);
        QCOMPARE(
            run_cli(dir, {QStringLiteral("config"), QStringLiteral("--port"), QStringLiteral("x")})
                .exit_code,
            64);
        QCOMPARE(run_cli(dir, {QStringLiteral("search"), QStringLiteral("x")}).exit_code, 64);
        // A path that does not exist, so opening the port fails.
        const QString missing = dir.filePath(QStringLiteral("no-such-tty"));
        const CliRun no_port =
            run_cli(dir, {QStringLiteral("upload"), project_, QStringLiteral("--port"), missing});
        QCOMPARE(no_port.exit_code, 2);
        QCOMPARE(no_port.err.count(
                     QStringLiteral("USB-Übertragungsfehler: Port konnte nicht geöffnet werden!")),
                 1);
        QVERIFY2(no_port.err.contains(QStringLiteral("Das Gerät gibt es nicht")),
                 qPrintable(no_port.err));

        TextTable texte;
        FakeFrontend frontend;
        Project empty;
        new_project(empty);
        const QString empty_project = dir.filePath(QStringLiteral("empty.skp"));
        QVERIFY(write_project(empty, empty_project, frontend, texte));
        LoggingSim sim(dir, {});
        QVERIFY(!sim.device().isEmpty());
        // With the empty project, both commands stop after the identification with the text pair
        // 287/288.
        for (const QString& command : {QStringLiteral("upload"), QStringLiteral("config")}) {
            const CliRun run =
                run_cli(dir, {command, empty_project, QStringLiteral("--port"), sim.device()});
            QCOMPARE(run.exit_code, 1);
            QVERIFY2(run.err.contains(texte[287] + QStringLiteral(": ") + texte[288]),
                     qPrintable(run.err));
        }
        sim.stop();
        // One identification per command and nothing more: no begin, erase or write ever reached
        // the module.
        QCOMPARE(sim.frames(), (QStringList{"AA 01", "AA 01"}));
    }

    void search_command_finds_the_device_of_the_settings() {
        QTemporaryDir dir;
        LoggingSim sim(dir, {QStringLiteral("--firmware"), QStringLiteral("109")});
        QVERIFY(!sim.device().isEmpty());
        // Settings with the sim's device under [RS232]/DEVICE and CRLF line ends, so the search
        // looks at that port.
        const CliRun run = run_cli(dir, {QStringLiteral("search")},
                                   "[RS232]\r\nDEVICE=" + sim.device().toLocal8Bit() + "\r\n");
        QCOMPARE(run.exit_code, 0);
        // Standard output lists the port found, a tab, then the firmware version the module
        // reported.
        QVERIFY(QString::fromUtf8(run.out).startsWith(sim.device() + QStringLiteral("\t109")));
        // The firmware offer is answered No.
        QVERIFY(run.err.contains(QStringLiteral("Soundmodul Firmware updaten: ")));
    }

    // Through QSerialPort: a device that answers something else, a device that does not
    // exist, then the module; the search goes from the highest number down.
    void search_through_qserialport() {
        Kora8Sim module;
        Kora8Sim other;
        // A second simulated device that answers the identification with a different text, so it
        // must not count as a module.
        other.set_identification("OTHER DEVICE ");
        QVERIFY(module.start());
        QVERIFY(other.start());
        QtSerialPort port;
        port.set_settings(QString::fromLatin1(ModuleLink::line_settings));
        FakeFrontend frontend;
        BusyState busy;
        TextTable texte;
        LinkSetup ports;
        // The module is the first candidate, so the search reaches it last, after the other device
        // and the missing path.
        ports.candidates = {module.device_path(), QStringLiteral("/dev/no-such-tty"),
                            other.device_path()};
        ModuleLink link(port, frontend, busy, texte, ports);
        mnu_schnittstelle_suchen_Click(link);
        // The module was found as port 1 with firmware V1.30, and the port was closed after the
        // search.
        QCOMPARE(link.module_port(), quint8(1));
        QCOMPARE(link.firmware_version(), 130);
        QVERIFY(!port.is_open());
        // Each device got exactly one identification, and nothing followed it.
        QCOMPARE(other.frame_lines(), QStringList{"AA 01"});
        QCOMPARE(module.frame_lines(), QStringList{"AA 01"});
    }
};

// No GUI application is needed. The .moc include supplies the meta-object code for the Q_OBJECT
// class defined in this file.
QTEST_GUILESS_MAIN(TestUploadE2e)
#include "tst_upload_e2e.moc"
