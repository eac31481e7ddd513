// Stopping transfers of tonlotse-cli against the kora8-sim program: Ctrl-C in the middle of
// each long transfer (exit 130, the module left so that the next upload completes), and an
// upload cut by the module going away that the next `upload --resume` finishes.

#include "core/new_project.h"
#include "core/project.h"
#include "core/project_file_writer.h"
#include "sound/test_wav.h"
#include "support/fake_frontend.h"
#include "support/sim_process.h"
#include "text/text_table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

const QString cli_program = QStringLiteral(TONLOTSE_BIN_DIR "/tonlotse-cli");
constexpr int config_address = 0x3FE000;

// A project of `recordings` recordings of `samples` bytes each.
QString write_test_project(const QTemporaryDir& dir, int recordings, qint64 samples) {
    Project p;
    new_project(p);
    // Slots that take a recording of any length in a new project.
    static const int slot_numbers[] = {1, 40, 41, 42};
    for (int i = 0; i < recordings; ++i) {
        const QString wav = dir.filePath(QStringLiteral("s%1.wav").arg(i));
        if (!test_wav::write_mono(wav, samples, 22050, i))
            return {};
        p.slot(slot_numbers[i]).filename = wav;
    }
    // The change points of unused gears as every build writes them: both builds of an upload
    // give the same block.
    for (int k = 1; k <= 4; ++k) {
        p.set_txt_cv(225 + k, 255);
        p.set_txt_cv(229 + k, 0);
    }
    FakeFrontend frontend;
    TextTable texte;
    const QString path = dir.filePath(QStringLiteral("p.skp"));
    return write_project(p, path, frontend, texte) ? path : QString();
}

// The sound bytes the module received in data blocks.
qint64 block_bytes(const QStringList& frames) {
    qint64 n = 0;
    for (const QString& line : frames)
        if (line.startsWith(QLatin1String("block: ")))
            n += (line.size() - 6) / 3;
    return n;
}

// tonlotse-cli started in `folder` (its settings and the upload record live there), stopped with
// SIGINT once standard error shows `marker`.
CliRun run_interrupted(const QString& folder, const QStringList& args, const QString& marker) {
    const QString settings = QDir(folder).filePath(QStringLiteral("soundmodul.ini"));
    if (!QFileInfo::exists(settings) && !test_wav::write(settings, {}))
        return {};
    QProcess cli;
    cli.setReadChannel(QProcess::StandardError);
    cli.setWorkingDirectory(folder);
    cli.start(cli_program, QStringList{QStringLiteral("--settings"), settings,
                                       QStringLiteral("--lang"), QStringLiteral("en")} +
                               args);
    QString err;
    bool sent = false;
    while (cli.state() != QProcess::NotRunning && cli.waitForReadyRead(20000)) {
        err += QString::fromUtf8(cli.readAllStandardError());
        if (!sent && err.contains(marker)) {
            ::kill(pid_t(cli.processId()), SIGINT);
            sent = true;
        }
    }
    if (cli.state() != QProcess::NotRunning && !cli.waitForFinished(20000))
        return {};
    err += QString::fromUtf8(cli.readAllStandardError());
    return {cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1,
            cli.readAllStandardOutput(), err};
}

} // namespace

class TestTransferStopE2e : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    int images_ = 0;

    // sound.bin and config.bin of `tonlotse-cli image`.
    std::pair<QByteArray, QByteArray> image_of(const QString& project) {
        const QString out = dir_.filePath(QStringLiteral("image%1").arg(++images_));
        const CliRun run = run_tonlotse_cli(dir_.path(), {QStringLiteral("image"), project, out});
        if (run.exit_code != 0)
            qWarning() << run.err;
        return {test_files::read_bytes(out + QStringLiteral("/sound.bin")),
                test_files::read_bytes(out + QStringLiteral("/config.bin"))};
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // Ctrl-C in the middle of each long transfer: exit 130, the end command where the transfer
    // has one, the port let go; then the same project uploads completely on the same module.
    void ctrl_c_data() {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("ends_transfer");
        QTest::newRow("upload") << QStringList{"upload"} << "Uploading sound data"
                                << "Upload cancelled: sounds partly written" << true;
        QTest::newRow("verify") << QStringList{"upload", "--verify"} << "Verifying sound data"
                                << "Upload cancelled: everything written, but not verified" << true;
        QTest::newRow("backup") << QStringList{"backup"} << "Reading sound data"
                                << "Backup cancelled" << false;
    }
    void ctrl_c() {
        QFETCH(QStringList, command);
        QFETCH(QString, marker);
        QFETCH(QString, status);
        QFETCH(bool, ends_transfer);
        QTemporaryDir work;
        const QString project = write_test_project(work, 2, 30000);
        QVERIFY(!project.isEmpty());
        const auto [sound, config] = image_of(project);
        QVERIFY(sound.size() > 50000);
        QTemporaryDir sim_dir;
        // About twenty times the real line: each transfer of the 60 KB takes about 0.3 s, long
        // after the line that marks its start.
        LoggingSim sim(sim_dir, {QStringLiteral("--byte-rate"), QStringLiteral("200000")});
        QVERIFY(!sim.device().isEmpty());
        if (command.first() == QLatin1String("backup")) {
            const CliRun up =
                run_tonlotse_cli(work.path(), {QStringLiteral("upload"), project,
                                               QStringLiteral("--port"), sim.device()});
            QVERIFY2(up.exit_code == 0, qPrintable(up.err));
            command << work.filePath(QStringLiteral("out"));
        } else {
            command.insert(1, project);
        }
        command << QStringLiteral("--port") << sim.device();
        const qsizetype frames_before = sim.frames().size();

        const CliRun run = run_interrupted(work.path(), command, marker);
        QVERIFY2(run.exit_code == 130, qPrintable(run.err));
        QVERIFY2(run.err.contains(status), qPrintable(run.err));
        const QStringList frames = sim.frames().mid(frames_before);
        if (ends_transfer)
            QCOMPARE(frames.last(), QStringLiteral("AA 08 01"));
        else
            QVERIFY(!QFileInfo::exists(work.filePath(QStringLiteral("out/backup.skp"))));

        // The port was let go, and the module takes the next upload as a whole.
        const CliRun again =
            run_tonlotse_cli(work.path(), {QStringLiteral("upload"), project,
                                           QStringLiteral("--port"), sim.device()});
        QVERIFY2(again.exit_code == 0, qPrintable(again.err));
        sim.stop();
        const QByteArray flash = sim.flash();
        QVERIFY(flash.left(sound.size()) == sound);
        QCOMPARE(flash.mid(config_address, 1536), config);
    }

    // An upload of about 480 KB cut at about 60 % by the module going away, 25 KB into its fifth
    // 64 KB sector; the module comes back with the same flash; `upload --resume` completes it
    // from the start of that sector, sending less than half again.
    void resume_after_the_module_went_away() {
        QTemporaryDir work;
        const QString project = write_test_project(work, 4, 120000);
        QVERIFY(!project.isEmpty());
        const auto [sound, config] = image_of(project);
        QVERIFY(sound.size() > 480000);
        const qint64 blocks = (sound.size() + 999) / 1000;
        const QString settings_folder = work.path();
        const QString record = work.filePath(QStringLiteral("upload-resume.ini"));

        QTemporaryDir first_dir;
        QByteArray cut_flash;
        {
            LoggingSim sim(first_dir, {QStringLiteral("--fault"),
                                       QStringLiteral("block:%1:close").arg(blocks * 6 / 10)});
            QVERIFY(!sim.device().isEmpty());
            const CliRun run =
                run_tonlotse_cli(settings_folder, {QStringLiteral("upload"), project,
                                                   QStringLiteral("--port"), sim.device()});
            QCOMPARE(run.exit_code, 2);
            sim.stop();
            cut_flash = sim.flash();
        }
        QVERIFY(QFileInfo::exists(record));
        QVERIFY(cut_flash.left(sound.size()) != sound);

        const QString kept = first_dir.filePath(QStringLiteral("kept.bin"));
        QVERIFY(test_wav::write(kept, cut_flash));
        QTemporaryDir second_dir;
        LoggingSim sim(second_dir, {QStringLiteral("--load"), kept});
        QVERIFY(!sim.device().isEmpty());
        const CliRun run = run_tonlotse_cli(
            settings_folder,
            {QStringLiteral("upload"), project, QStringLiteral("--port"), sim.device(),
             QStringLiteral("--resume"), QStringLiteral("--verify")});
        QVERIFY2(run.exit_code == 0, qPrintable(run.err));
        const QStringList frames = sim.frames();
        sim.stop();
        const QByteArray flash = sim.flash();
        QVERIFY(flash.left(sound.size()) == sound);
        QCOMPARE(flash.mid(config_address, 1536), config);
        const qint64 sent_again = block_bytes(frames);
        QVERIFY2(sent_again * 2 < sound.size(),
                 qPrintable(QStringLiteral("%1 of %2").arg(sent_again).arg(sound.size())));
        QVERIFY(!QFileInfo::exists(record));

        // Nothing left to resume: refused before anything is written.
        LoggingSim third(second_dir, {QStringLiteral("--load"), kept});
        const CliRun nothing = run_cli_program(
            cli_program, QDir(settings_folder).filePath(QStringLiteral("soundmodul.ini")),
            {QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("upload"), project,
             QStringLiteral("--port"), third.device(), QStringLiteral("--resume")});
        QCOMPARE(nothing.exit_code, 1);
        QVERIFY2(nothing.err.contains(QStringLiteral("nothing to resume")),
                 qPrintable(nothing.err));
        QVERIFY(!third.frames().contains(QStringLiteral("AA 08 00")));
    }
};

QTEST_GUILESS_MAIN(TestTransferStopE2e)
#include "tst_transfer_stop_e2e.moc"
