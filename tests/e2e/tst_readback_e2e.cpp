// Reading the module back through tonlotse-cli against the kora8-sim program: upload with
// --verify, read-config and backup.

#include "core/cv_catalogue.h"
#include "core/new_project.h"
#include "core/project.h"
#include "core/project_file_reader.h"
#include "core/project_file_writer.h"
#include "link/frames.h"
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
// A read reply 1.25 times its time-out late, for runs with unanswered_timeouts().
const QString past_timeout =
    QStringLiteral("delay=%1")
        .arg(qRound(frames::read_bytes_timeout * unanswered_timeout_scale * 1250));

CliRun cli(const QTemporaryDir& dir, const QStringList& args,
           const QProcessEnvironment& environment = {}) {
    const QString settings = dir.filePath(QStringLiteral("soundmodul.ini"));
    QFile f(settings);
    if (!f.exists() && f.open(QIODevice::WriteOnly))
        f.close();
    return run_cli_program(bin_dir + QStringLiteral("/tonlotse-cli"), settings, args, {},
                           environment);
}

// The samples of a WAV file this tool wrote: 44 bytes of header, then the data chunk.
QByteArray samples_of(const QByteArray& wav) {
    const quint32 size = qFromLittleEndian<quint32>(wav.constData() + 40);
    return wav.mid(44, size);
}

// Every file of a folder, the folder's own path in them replaced, so that two folders with
// the same backup compare equal.
QMap<QString, QByteArray> folder_files(const QString& folder) {
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        files[name] = test_files::read_bytes(QDir(folder).filePath(name))
                          .replace(QDir(folder).absolutePath().toUtf8(), "<DIR>");
    return files;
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

    // What reading the uploaded module gives on a clean line: read-config's standard output
    // and project file, the backup's files.
    QByteArray clean_cvs_;
    QMap<QString, QByteArray> clean_config_, clean_backup_;

    QString uploaded() const { return dir_.filePath(QStringLiteral("flash.bin")); }
    // read-config into DIR/read/t.skp or backup into DIR/t, against a module loaded with the
    // upload and started with `sim_args`.
    CliRun read_back(const QTemporaryDir& dir, const QString& command,
                     const QStringList& sim_args = {},
                     const QProcessEnvironment& environment = {}) {
        LoggingSim sim(dir, QStringList{QStringLiteral("--load"), uploaded()} + sim_args);
        const bool backup = command == QLatin1String("backup");
        const QString target =
            backup ? dir.filePath(QStringLiteral("t")) : dir.filePath(QStringLiteral("read/t.skp"));
        QDir().mkpath(dir.filePath(QStringLiteral("read")));
        return cli(dir, {command, QStringLiteral("--port"), sim.device(), target}, environment);
    }
    QMap<QString, QByteArray> read_back_files(const QTemporaryDir& dir, const QString& command) {
        return folder_files(command == QLatin1String("backup")
                                ? dir.filePath(QStringLiteral("t"))
                                : dir.filePath(QStringLiteral("read")));
    }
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
        p.set_nautic_type(2);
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

        QTemporaryDir config_dir, backup_dir;
        const CliRun rc = read_back(config_dir, QStringLiteral("read-config"));
        QVERIFY2(rc.exit_code == 0, qPrintable(rc.err));
        clean_cvs_ = rc.out;
        clean_config_ = read_back_files(config_dir, QStringLiteral("read-config"));
        const CliRun bk = read_back(backup_dir, QStringLiteral("backup"));
        QVERIFY2(bk.exit_code == 0, qPrintable(bk.err));
        clean_backup_ = read_back_files(backup_dir, QStringLiteral("backup"));
        QCOMPARE(clean_backup_.size(), 3);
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

    // A read reply that differs from what was sent is read once more: one report naming the
    // first differing address, and whether the line or the module's flash is at fault; exit 2.
    void verify_catches_a_difference_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("faults");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("cause");
        const QString line = QStringLiteral("die Verbindung zweimal verschiedene Antworten");
        const QString flash = QStringLiteral("andere Daten als übertragen");
        QTest::newRow("block") << "config"
                               << "read:2:corrupt"
                               << "0x3FE07D" << line;
        QTest::newRow("block, sound upload") << "upload"
                                             << "read:1:corrupt"
                                             << "0x3FE03E" << line;
        QTest::newRow("sound data")
            << "upload" << QStringLiteral("read:%1:corrupt").arg(config_read_frames + 5)
            << "0x00013A" << line;
        // The piece is read for the second time in the fifth frame (two went ahead of it).
        QTest::newRow("the same other data twice") << "config"
                                                   << "read:2:checksum read:5:checksum"
                                                   << "0x3FE03F" << flash;
    }
    void verify_catches_a_difference() {
        QFETCH(QString, command);
        QFETCH(QString, faults);
        QFETCH(QString, address);
        QFETCH(QString, cause);
        QTemporaryDir dir;
        QStringList sim_args;
        for (const QString& f : faults.split(QLatin1Char(' ')))
            sim_args << QStringLiteral("--fault") << f;
        LoggingSim sim(dir, sim_args);
        const CliRun run = cli(dir, upload(sim.device(), command));
        QCOMPARE(run.exit_code, 2);
        QCOMPARE(run.err.count(QStringLiteral("USB-Übertragungsfehler: ")), 1);
        QVERIFY2(run.err.contains(QStringLiteral("ab Adresse ") + address), qPrintable(run.err));
        QVERIFY2(run.err.contains(cause), qPrintable(run.err));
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
        for (const CvInfo& info : cv_catalogue_entries())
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

    // A module that goes away: one report, exit 2, and no file at all.
    void silent_module_leaves_no_files_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("fault");
        QTest::newRow("read-config") << "read-config"
                                     << "read:3:close";
        QTest::newRow("backup, block") << "backup"
                                       << "read:3:close";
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

    // Faults of the line on read frames (1 to 50 read the block, twice each; a backup then
    // reads slot 1 in frames 51 to 130 and slot 40 in 131 to 154): the clean result, or exit
    // 2 and no file at all; never exit 0 with other content.
    void line_faults_never_pass_as_content_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("faults");
        QTest::addColumn<bool>("completes");
        const QString rc = QStringLiteral("read-config"), bk = QStringLiteral("backup");
        struct Row {
            const char* name;
            QString command;
            QStringList faults;
            bool completes;
        };
        const Row rows[] = {
            {"doubled reply, first frame", rc, {"read:1:twice"}, true},
            {"doubled reply, mid block", rc, {"read:30:twice"}, true},
            {"doubled reply, last frame", rc, {"read:50:twice"}, true},
            {"inverted data", rc, {"read:10:checksum"}, true},
            {"one bit off, first read of a piece", rc, {"read:3:corrupt"}, true},
            {"one bit off, second read of a piece", rc, {"read:4:corrupt"}, true},
            {"noise before a reply", rc, {"read:26:garbage"}, true},
            {"late within the time-out", rc, {"read:5:delay=200"}, true},
            {"late past the time-out", rc, {QStringLiteral("read:20:") + past_timeout}, true},
            {"no answer", rc, {"read:7:silent"}, true},
            {"doubled reply, then noise", rc, {"read:3:twice", "read:8:garbage"}, true},
            {"noise on every run", rc, {}, false},
            {"doubled reply, sounds", bk, {"read:60:twice"}, true},
            {"doubled reply, last frame", bk, {"read:154:twice"}, true},
            {"inverted data, sounds", bk, {"read:90:checksum"}, true},
            {"one bit off, second slot", bk, {"read:132:corrupt"}, true},
            {"noise before a slot", bk, {"read:131:garbage"}, true},
            {"late past the time-out, sounds",
             bk,
             {QStringLiteral("read:100:") + past_timeout},
             true},
            {"doubled reply in the block, one bit off in the sounds",
             bk,
             {"read:12:twice", "read:77:corrupt"},
             true},
        };
        for (const Row& row : rows) {
            QStringList faults = row.faults;
            if (faults.isEmpty()) // every frame a run begins with, and more
                for (int n = 1; n <= 40; ++n)
                    faults << QStringLiteral("read:%1:garbage").arg(n);
            QTest::addRow("%s: %s", qPrintable(row.command), row.name)
                << row.command << faults << row.completes;
        }
    }
    void line_faults_never_pass_as_content() {
        QFETCH(QString, command);
        QFETCH(QStringList, faults);
        QFETCH(bool, completes);
        QStringList sim_args;
        for (const QString& f : faults)
            sim_args << QStringLiteral("--fault") << f;
        QTemporaryDir dir;
        // A reply that never comes, or never in time, is waited for with shorter time-outs.
        const bool times_out = !faults.filter(QStringLiteral(":silent")).isEmpty() ||
                               !faults.filter(past_timeout).isEmpty();
        const CliRun run = read_back(dir, command, sim_args,
                                     times_out ? unanswered_timeouts() : QProcessEnvironment());
        const QMap<QString, QByteArray> files = read_back_files(dir, command);
        if (run.exit_code == 0) {
            QVERIFY2(completes, qPrintable(run.err));
            QCOMPARE(files, command == QLatin1String("backup") ? clean_backup_ : clean_config_);
            if (command == QLatin1String("read-config"))
                QCOMPARE(run.out, clean_cvs_);
        } else {
            QVERIFY2(!completes, qPrintable(run.err));
            QCOMPARE(run.exit_code, 2);
            QVERIFY(files.isEmpty());
            QCOMPARE(run.err.count(QStringLiteral("USB-Übertragungsfehler: ")), 1);
            // The status asks to repeat the reading, not the upload.
            QVERIFY2(run.err.contains(QStringLiteral("das Lesen wiederholen")),
                     qPrintable(run.err));
        }
    }

    // A module that loses a request arriving while it answers, on a paced line (four times the
    // real speed, so that its replies take time on the line): the first late reply ends the
    // requests ahead (noted on standard error) and both read-backs complete with the clean
    // result.
    void module_without_buffer_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("read-config") << "read-config";
        QTest::newRow("backup") << "backup";
    }
    void module_without_buffer() {
        QFETCH(QString, command);
        QTemporaryDir dir;
        // The lost request is never answered.
        const CliRun run =
            read_back(dir, command,
                      {QStringLiteral("--byte-rate"), QStringLiteral("46080"),
                       QStringLiteral("--fault"), QStringLiteral("ident:1:nobuffer")},
                      unanswered_timeouts());
        QVERIFY2(run.exit_code == 0, qPrintable(run.err));
        QCOMPARE(run.err.count(QStringLiteral("Jede Anfrage wird jetzt einzeln gesendet")), 1);
        QCOMPARE(read_back_files(dir, command),
                 command == QLatin1String("backup") ? clean_backup_ : clean_config_);
    }

    // Line noise that holds the module's name is no module: exit 2 before anything is read.
    void noise_is_no_module() {
        QTemporaryDir dir;
        const CliRun run =
            read_back(dir, QStringLiteral("read-config"),
                      {QStringLiteral("--fault"), QStringLiteral("ident:1:garbage")});
        QCOMPARE(run.exit_code, 2);
        QVERIFY2(run.err.contains(QStringLiteral("Kein Soundmodul an diesem Port")),
                 qPrintable(run.err));
        QVERIFY(!run.err.contains(QStringLiteral("Firmware")));
        QVERIFY(read_back_files(dir, QStringLiteral("read-config")).isEmpty());
    }

    // probe: four lines, every verdict ok on a clean module; a module without buffer is
    // reported as answering one request at a time (exit 1). Nothing is written to the module.
    void probe_data() {
        QTest::addColumn<QStringList>("sim_args");
        QTest::addColumn<int>("exit_code");
        QTest::addColumn<QString>("two_requests");
        QTest::newRow("clean") << QStringList{} << 0 << "beide beantwortet – in Ordnung";
        QTest::newRow("no buffer")
            << QStringList{"--fault", "ident:1:nobuffer"} << 1 << "nur die erste beantwortet";
    }
    void probe() {
        QFETCH(QStringList, sim_args);
        QFETCH(int, exit_code);
        QFETCH(QString, two_requests);
        QTemporaryDir dir;
        LoggingSim sim(dir, QStringList{QStringLiteral("--load"), uploaded()} + sim_args);
        // A request the module lost is never answered.
        const bool lost = !sim_args.isEmpty();
        const CliRun run =
            cli(dir, {QStringLiteral("probe"), QStringLiteral("--port"), sim.device()},
                lost ? unanswered_timeouts() : QProcessEnvironment());
        const QStringList lines =
            QString::fromUtf8(run.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4);
        // A machine too busy to answer a one-byte read within 40 ms makes that line slow.
        const bool busy_machine = lines[1].endsWith(QStringLiteral("– langsam"));
        QVERIFY2(run.exit_code == (busy_machine ? 1 : exit_code),
                 qPrintable(run.err + QString::fromUtf8(run.out)));
        QCOMPARE(lines[0], QStringLiteral("Kennung: KORA-8 V1.30 – in Ordnung"));
        QVERIFY2(lines[1].startsWith(QStringLiteral("Antwortzeit eines 1-Byte-Lesens: ")),
                 qPrintable(lines[1]));
        QVERIFY2(lines[2].contains(two_requests), qPrintable(lines[2]));
        QVERIFY2(lines[3].contains(QStringLiteral("beide Lesungen gleich")), qPrintable(lines[3]));
        sim.stop();
        for (const QString& frame : sim.frames())
            QVERIFY2(frame.startsWith(QStringLiteral("AA 01")) ||
                         frame.startsWith(QStringLiteral("AA 07")),
                     qPrintable(frame));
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
        // The refused run did not open the port: the block's first piece was read twice by
        // each of the two forced runs.
        QCOMPARE(
            sim.frames().filter(QRegularExpression(QStringLiteral("^AA 07 3F E0 00 3F$"))).size(),
            4);
    }

    // kill -9 at random moments of `backup --force` over an earlier backup, on a paced line
    // (an eighth of the real time): the folder holds the old backup or the whole new one, never a
    // mix; the temporary folder of a killed run is gone after the next run.
    void backup_killed_at_random_moments() {
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("b"));
        const QString settings = dir.filePath(QStringLiteral("soundmodul.ini"));
        QVERIFY(test_files::write_bytes(settings, {}));
        const QStringList pace{QStringLiteral("--load"), uploaded(), QStringLiteral("--byte-rate"),
                               QStringLiteral("92160")};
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
