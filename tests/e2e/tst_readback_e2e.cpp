// Reading the module back through tonlotse-cli against the kora8-sim program: upload with
// --verify, read-config and backup.

#include "core/cv_catalogue.h"
#include "core/new_project.h"
#include "core/project.h"
#include "core/project_file_reader.h"
#include "core/project_file_writer.h"
#include "sound/test_wav.h"
#include "support/fake_frontend.h"
#include "support/sim_process.h"
#include "text/text_table.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

const QString bin_dir = QStringLiteral(TONLOTSE_BIN_DIR);
constexpr int config_address = 0x3FE000;
constexpr int config_read_frames = (1536 + 62) / 63;

CliRun cli(const QTemporaryDir& dir, const QStringList& args) {
    const QString settings = dir.filePath(QStringLiteral("soundmodul.ini"));
    QFile f(settings);
    if (!f.exists() && f.open(QIODevice::WriteOnly))
        f.close();
    return run_cli_program(bin_dir + QStringLiteral("/tonlotse-cli"), settings, args);
}

// The samples of a WAV file this tool wrote: 44 bytes of header, then the data chunk.
QByteArray samples_of(const QByteArray& wav) {
    const quint32 size = qFromLittleEndian<quint32>(wav.constData() + 40);
    return wav.mid(44, size);
}

// Every name in `folder`, hidden ones included.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// An earlier backup of another module: names and bytes the new one does not have.
const QStringList old_backup{QStringLiteral("backup-01.wav"), QStringLiteral("backup-07.wav"),
                             QStringLiteral("backup.skp")};
bool write_old_backup(const QString& folder) {
    QDir().mkpath(folder);
    for (const QString& name : old_backup)
        if (!test_files::write_bytes(folder + QLatin1Char('/') + name, "old " + name.toLatin1()))
            return false;
    return true;
}
bool is_old_backup(const QString& folder) {
    if (entries(folder) != old_backup)
        return false;
    for (const QString& name : old_backup)
        if (test_files::read_bytes(folder + QLatin1Char('/') + name) != "old " + name.toLatin1())
            return false;
    return true;
}

bool read_skp(const QString& path, Project& p) {
    FakeFrontend frontend;
    TextTable texte;
    new_project(p);
    return read_project(p, path, frontend, texte);
}

} // namespace

class TestReadbackE2e : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString project_;
    QByteArray a_samples_, b_samples_;
    QByteArray sound_bin_, config_bin_;

    QString uploaded() const { return dir_.filePath(QStringLiteral("flash.bin")); }
    QStringList upload(const QString& device, const QString& command = QStringLiteral("upload")) {
        return {command, project_, QStringLiteral("--port"), device, QStringLiteral("--verify")};
    }

private Q_SLOTS:
    // Two recordings, one of odd length with a byte after its data; settings a user would
    // change. The change points of the gears not in use already hold what a build writes.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        a_samples_ = test_wav::pattern(2500, 1);
        b_samples_ = test_wav::pattern(701, 5);
        QVERIFY(test_wav::write(dir_.filePath(QStringLiteral("a.wav")),
                                test_wav::bytes({}, a_samples_)));
        test_wav::Spec b;
        b.rate = 11025;
        b.after_data = QByteArray("\x33", 1);
        QVERIFY(test_wav::write(dir_.filePath(QStringLiteral("b.wav")),
                                test_wav::bytes(b, b_samples_)));
        Project p;
        new_project(p);
        p.slot(1).filename = dir_.filePath(QStringLiteral("a.wav"));
        p.slot(1).ausgang = 5;
        p.slot(40).filename = dir_.filePath(QStringLiteral("b.wav"));
        p.slot(40).mode = 2;
        p.set_modus(Project::Digital);
        p.set_txt_cv(149, 80);
        p.set_txt_cv(254, 120);
        p.set_fg_vw(2);
        p.set_txt_cv(236, 150);
        p.set_txt_cv(237, 250);
        p.set_nautic_typ(2);
        p.set_txt_cv(210, 170);
        for (int k = 1; k <= 4; ++k) {
            if (k > 2)
                p.set_txt_cv(225 + k, 255);
            p.set_txt_cv(229 + k, 0);
        }
        FakeFrontend frontend;
        TextTable texte;
        project_ = dir_.filePath(QStringLiteral("p.skp"));
        QVERIFY(write_project(p, project_, frontend, texte));
        const QString out = dir_.filePath(QStringLiteral("image"));
        QCOMPARE(cli(dir_, {QStringLiteral("image"), project_, out}).exit_code, 0);
        sound_bin_ = test_files::read_bytes(out + QStringLiteral("/sound.bin"));
        config_bin_ = test_files::read_bytes(out + QStringLiteral("/config.bin"));
        QVERIFY(sound_bin_.size() > 3000);

        // A module the project was uploaded to, for the reading tests to load.
        LoggingSim sim(dir_);
        QCOMPARE(cli(dir_, upload(sim.device()).mid(0, 4)).exit_code, 0);
        sim.stop();
        QVERIFY(QFileInfo::exists(uploaded()));
    }

    // With --verify the block and then the sound data are read back before the end command.
    void verify_passes_on_a_clean_upload_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("firmware");
        QTest::addColumn<int>("reads");
        const int sound_reads = int((sound_bin_.size() + 62) / 63);
        QTest::newRow("upload") << "upload" << 130 << config_read_frames + sound_reads;
        QTest::newRow("upload, old firmware")
            << "upload" << 109 << config_read_frames + sound_reads;
        QTest::newRow("config") << "config" << 130 << config_read_frames;
    }
    void verify_passes_on_a_clean_upload() {
        QFETCH(QString, command);
        QFETCH(int, firmware);
        QFETCH(int, reads);
        QTemporaryDir dir;
        LoggingSim sim(dir, {QStringLiteral("--firmware"), QString::number(firmware)});
        const CliRun run = cli(dir, upload(sim.device(), command));
        QVERIFY2(run.exit_code == 0, qPrintable(run.err));
        sim.stop();
        const QStringList frames = sim.frames();
        QCOMPARE(frames.filter(QRegularExpression(QStringLiteral("^AA 07 "))).size(), reads);
        // The first read follows the last configuration frame; the end command comes last.
        const qsizetype first_read =
            frames.indexOf(QRegularExpression(QStringLiteral("^AA 07 3F E0 00 3F$")));
        QVERIFY(first_read > 0);
        QVERIFY(frames.at(first_read - 1).startsWith(QStringLiteral("AA 05 3F E5 E4 1C")));
        QCOMPARE(frames.last(), QStringLiteral("AA 08 01"));
    }

    // One corrupted byte in a read reply: exit 2, one report naming the byte's address.
    void verify_catches_a_corrupted_byte_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("address");
        QTest::newRow("block") << "config"
                               << "read:2:corrupt"
                               << "0x3FE07D";
        QTest::newRow("block, sound upload") << "upload"
                                             << "read:1:corrupt"
                                             << "0x3FE03E";
        QTest::newRow("sound data")
            << "upload" << QStringLiteral("read:%1:corrupt").arg(config_read_frames + 5)
            << "0x00013A";
    }
    void verify_catches_a_corrupted_byte() {
        QFETCH(QString, command);
        QFETCH(QString, fault);
        QFETCH(QString, address);
        QTemporaryDir dir;
        LoggingSim sim(dir, {QStringLiteral("--fault"), fault});
        const CliRun run = cli(dir, upload(sim.device(), command));
        QCOMPARE(run.exit_code, 2);
        QCOMPARE(run.err.count(QStringLiteral("USB-Übertragungsfehler: ")), 1);
        QVERIFY2(run.err.contains(QStringLiteral("ab Adresse ") + address), qPrintable(run.err));
        sim.stop();
        QVERIFY(!sim.frames().contains(QStringLiteral("AA 08 01")));
    }

    // Uploaded, then read back: the configuration equals the project's; the backup's
    // recordings equal the originals and its upload writes the same flash bytes.
    void read_config_and_backup() {
        QTemporaryDir dir;
        LoggingSim sim(dir, {QStringLiteral("--load"), uploaded()});
        const QString read = dir.filePath(QStringLiteral("read.skp"));
        const CliRun rc =
            cli(dir, {QStringLiteral("read-config"), QStringLiteral("--port"), sim.device(), read});
        QVERIFY2(rc.exit_code == 0, qPrintable(rc.err));
        QVERIFY(rc.out.contains("149\t100\t80\n"));
        Project original, taken;
        QVERIFY(read_skp(project_, original));
        QVERIFY(read_skp(read, taken));
        for (const CvInfo& info : cv_katalog())
            QVERIFY2(taken.txt_cv(info.cv) == original.txt_cv(info.cv),
                     qPrintable(QString::number(info.cv)));

        const QString out = dir.filePath(QStringLiteral("backup"));
        const CliRun bk =
            cli(dir, {QStringLiteral("backup"), QStringLiteral("--port"), sim.device(), out});
        QVERIFY2(bk.exit_code == 0, qPrintable(bk.err));
        QCOMPARE(samples_of(test_files::read_bytes(out + QStringLiteral("/backup-01.wav"))),
                 a_samples_);
        QCOMPARE(samples_of(test_files::read_bytes(out + QStringLiteral("/backup-40.wav"))),
                 b_samples_);
        QCOMPARE(QDir(out).entryList(QDir::Files).size(), 3);
        Project backup;
        QVERIFY(read_skp(out + QStringLiteral("/backup.skp"), backup));
        QCOMPARE(backup.slot(1).ausgang, qint16(5));
        QCOMPARE(backup.slot(40).mode, qint16(2));

        const QString image = dir.filePath(QStringLiteral("image"));
        QCOMPARE(cli(dir, {QStringLiteral("image"), out + QStringLiteral("/backup.skp"), image})
                     .exit_code,
                 0);
        QCOMPARE(test_files::read_bytes(image + QStringLiteral("/sound.bin")), sound_bin_);
        QCOMPARE(test_files::read_bytes(image + QStringLiteral("/config.bin")), config_bin_);
    }

    // A module that stops answering: one report, exit 2, and no file at all.
    void silent_module_leaves_no_files_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("fault");
        QTest::newRow("read-config") << "read-config"
                                     << "read:3:silent";
        QTest::newRow("backup, block") << "backup"
                                       << "read:3:silent";
        QTest::newRow("backup, sounds")
            << "backup" << QStringLiteral("read:%1:close").arg(config_read_frames + 20);
    }
    void silent_module_leaves_no_files() {
        QFETCH(QString, command);
        QFETCH(QString, fault);
        QTemporaryDir out;
        LoggingSim sim(out,
                       {QStringLiteral("--load"), uploaded(), QStringLiteral("--fault"), fault});
        const QString target = out.filePath(QStringLiteral("t"));
        const CliRun run = cli(
            out, {command, QStringLiteral("--port"), sim.device(),
                  command == QLatin1String("backup") ? target : target + QStringLiteral(".skp")});
        QCOMPARE(run.exit_code, 2);
        QCOMPARE(run.err.count(QStringLiteral("USB-Übertragungsfehler: ")), 1);
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(!QFileInfo::exists(target + QStringLiteral(".skp")));
    }

    // A folder that is not empty: exit 1 before the module is even searched, nothing
    // touched; with --force its content is replaced as a whole, or not at all on a full disk.
    void backup_never_clobbers() {
        QTemporaryDir dir;
        LoggingSim sim(dir, {QStringLiteral("--load"), uploaded()});
        const QString out = dir.filePath(QStringLiteral("earlier"));
        QVERIFY(write_old_backup(out));
        const QStringList args{QStringLiteral("backup"), QStringLiteral("--port"), sim.device(),
                               out};
        const CliRun refused = cli(dir, args);
        QCOMPARE(refused.exit_code, 1);
        QVERIFY2(refused.err.contains(QStringLiteral("ist nicht leer")) &&
                     refused.err.contains(out) && refused.err.contains(QStringLiteral("--force")),
                 qPrintable(refused.err));
        QVERIFY(is_old_backup(out));

        // A disk that takes no more than 2,000 bytes per file: the first recording fails, the
        // earlier backup stays as it was, with no new file beside it.
        QProcess full;
        full.start(QStringLiteral("prlimit"),
                   QStringList{QStringLiteral("--fsize=2000"), QStringLiteral("--"),
                               bin_dir + QStringLiteral("/tonlotse-cli"),
                               QStringLiteral("--settings"),
                               dir.filePath(QStringLiteral("soundmodul.ini"))} +
                       args + QStringList{QStringLiteral("--force")});
        QVERIFY(full.waitForFinished(60000));
        const QString full_err = QString::fromUtf8(full.readAllStandardError());
        QCOMPARE(full.exitCode(), 1);
        QVERIFY2(full_err.contains(QStringLiteral("File too large")), qPrintable(full_err));
        QVERIFY(is_old_backup(out));
        QCOMPARE(entries(dir.path()).filter(QStringLiteral(".tmp")), QStringList());

        const CliRun forced = cli(dir, args + QStringList{QStringLiteral("--force")});
        QVERIFY2(forced.exit_code == 0, qPrintable(forced.err));
        QCOMPARE(entries(out),
                 (QStringList{QStringLiteral("backup-01.wav"), QStringLiteral("backup-40.wav"),
                              QStringLiteral("backup.skp")}));
        QCOMPARE(samples_of(test_files::read_bytes(out + QStringLiteral("/backup-40.wav"))),
                 b_samples_);
        QCOMPARE(entries(dir.path()).filter(QStringLiteral(".tmp")), QStringList());
        sim.stop();
        // The refused run did not open the port: the block was read by the two forced runs.
        QCOMPARE(
            sim.frames().filter(QRegularExpression(QStringLiteral("^AA 07 3F E0 00 3F$"))).size(),
            2);
    }

    // kill -9 at random moments of `backup --force` over an earlier backup, on a paced line
    // (a quarter of the real time): the folder holds the old backup or the whole new one, never a
    // mix; the temporary folder of a killed run is gone after the next run.
    void backup_killed_at_random_moments() {
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("b"));
        const QString settings = dir.filePath(QStringLiteral("soundmodul.ini"));
        QVERIFY(test_files::write_bytes(settings, {}));
        const QStringList pace{QStringLiteral("--load"), uploaded(), QStringLiteral("--byte-rate"),
                               QStringLiteral("46080")};
        auto start = [&](QProcess& cli_process, const QString& device) {
            cli_process.start(bin_dir + QStringLiteral("/tonlotse-cli"),
                              {QStringLiteral("--settings"), settings, QStringLiteral("backup"),
                               QStringLiteral("--port"), device, out, QStringLiteral("--force")});
            return cli_process.waitForStarted();
        };
        // A clean run gives the new backup's bytes and the length of a run.
        QMap<QString, QByteArray> fresh;
        QElapsedTimer clock;
        {
            LoggingSim sim(dir, pace);
            QProcess run;
            clock.start();
            QVERIFY(start(run, sim.device()) && run.waitForFinished(60000));
            QCOMPARE(run.exitCode(), 0);
            for (const QString& name : entries(out))
                fresh[name] = test_files::read_bytes(out + QLatin1Char('/') + name);
        }
        const int run_ms = int(clock.elapsed());
        QCOMPARE(fresh.size(), 3);

        int old_seen = 0, new_seen = 0;
        QSet<QString> temp_left;
        for (int run = 0; run < 9; ++run) {
            QDir(out).removeRecursively();
            QVERIFY(write_old_backup(out));
            LoggingSim sim(dir, pace);
            QProcess cli_process;
            QVERIFY(start(cli_process, sim.device()));
            // A moment anywhere in the run, near its end, or in the write phase itself: as soon
            // as the temporary folder is there.
            auto* random = QRandomGenerator::global();
            bool running = true;
            if (run % 3 == 2) {
                while (running && entries(dir.path()).filter(QStringLiteral(".tmp")).isEmpty())
                    running = !cli_process.waitForFinished(1);
            } else {
                const int at = run % 3 ? int(random->bounded(run_ms))
                                       : run_ms * (80 + int(random->bounded(30))) / 100;
                running = !cli_process.waitForFinished(at);
            }
            if (running) {
                cli_process.kill();
                cli_process.waitForFinished();
            }
            if (is_old_backup(out)) {
                ++old_seen;
            } else {
                QCOMPARE(entries(out), QStringList(fresh.keys()));
                for (auto it = fresh.cbegin(); it != fresh.cend(); ++it)
                    QCOMPARE(test_files::read_bytes(out + QLatin1Char('/') + it.key()), it.value());
                ++new_seen;
            }
            for (const QString& name : entries(dir.path()).filter(QStringLiteral(".tmp")))
                temp_left.insert(name);
        }
        qDebug("9 runs: %d old, %d new, %d temporary folders left behind by kill -9", old_seen,
               new_seen, int(temp_left.size()));
        LoggingSim sim(dir, pace);
        QProcess last;
        QVERIFY(start(last, sim.device()) && last.waitForFinished(60000));
        QCOMPARE(last.exitCode(), 0);
        QCOMPARE(entries(dir.path()).filter(QStringLiteral(".tmp")), QStringList());
    }

    void usage() {
        QTemporaryDir dir;
        for (const QStringList& args :
             {QStringList{"read-config", "x.skp"}, QStringList{"backup", "--port"},
              QStringList{"backup", "--port", "d", "a", "b"}})
            QCOMPARE(cli(dir, args).exit_code, 64);
    }
};

QTEST_GUILESS_MAIN(TestReadbackE2e)
#include "tst_readback_e2e.moc"
