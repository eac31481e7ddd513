/*
 * Runs tonlotse-cli against broken storage and odd targets and checks that it fails with exit 1, a
 * message naming the cause and the path, and no harm to files already there. The class's own cli
 * starts the program directly, or under prlimit when a per-file size limit is to act as a full
 * disk, and passes a settings file from the test folder unless the caller gives --settings.
 * project_with and section_of build projects with recordings in four slots for the name test.
 * write_faults rebuilds its case folder on each row, while source.skp and the named pipe are made
 * once and reused by later rows. Other slots cover FIFOs and devices, outputs that are an input
 * under another name, read errors and renders with recordings missing.
 */
#include "core/profile_file.h"
#include "sound/test_wav.h"
#include "support/cli_run.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

// The real tonlotse-cli against what breaks files: a full disk, missing or wrong targets,
// names outside Windows-1252, FIFOs and devices where files belong.
class TestCliSafety : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QString in_dir(const QString& name) const { return dir_.filePath(name); }

    // tonlotse-cli in the test folder with an empty settings file, optionally under a
    // file-size limit (a disk that takes no more than `fsize` bytes per file).
    CliRun cli(const QStringList& args, int fsize = 0) const {
        const QString settings = in_dir(QStringLiteral("soundmodul.ini"));
        // The settings file is created empty on the first run and reused after that.
        if (!QFile::exists(settings))
            test_files::write_bytes(settings, {});
        QStringList words = args;
        // Added only when absent, so the settings rows of fifos_and_devices can point --settings
        // at a pipe or a device.
        if (!args.contains(QStringLiteral("--settings")))
            words = QStringList{QStringLiteral("--settings"), settings} + args;
        QProcess p;
        p.setWorkingDirectory(dir_.path());
        // prlimit gets its limit, then --, then the program and its words; with fsize 1000 no file
        // the program writes can grow past 1000 bytes, as on a full disk.
        if (fsize > 0) {
            words.prepend(QStringLiteral(TONLOTSE_BIN_DIR "/tonlotse-cli"));
            words.prepend(QStringLiteral("--"));
            words.prepend(QStringLiteral("--fsize=%1").arg(fsize));
            p.start(QStringLiteral("prlimit"), words);
        } else {
            p.start(QStringLiteral(TONLOTSE_BIN_DIR "/tonlotse-cli"), words);
        }
        // A hang ends after 20 s with the process killed and a default CliRun returned, rather
        // than stalling the suite.
        if (!p.waitForFinished(20000)) {
            p.kill();
            p.waitForFinished();
            return {};
        }
        // A run that did not exit normally counts as exit code -1, which no row expects.
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                p.readAllStandardOutput(), QString::fromUtf8(p.readAllStandardError())};
    }

    QStringList entries(const QString& folder) const {
        // Hidden entries are listed too, so a leftover file starting with a dot shows; sorting by
        // name lets two listings compare equal.
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }

    // Slots 3 to 6 hold copies for older readers in the file; these are the slots' own.
    static QString section_of(int i) {
        static const int numbers[] = {1, 2, 7, 8};
        // i must be 0 to 3; i = 2 gives "SOUND07", the number padded to two digits.
        return QStringLiteral("SOUND%1").arg(numbers[i], 2, 10, QLatin1Char('0'));
    }

    // A project with recordings in `names` (slots 1, 2, 7, 8), each with a description.
    QString project_with(const QStringList& names, const QStringList& descriptions) {
        const QString path = in_dir(QStringLiteral("names.skp"));
        QFile::remove(path);
        if (cli({QStringLiteral("new"), path}).exit_code != 0)
            return {};
        ProfileFile f;
        f.load(path);
        for (int i = 0; i < names.size(); ++i) {
            // Each name gets a real WAV in the test folder, so that a later check can find every
            // recording.
            test_wav::write_mono(in_dir(names[i]), 500 + 100 * i, 11025);
            const QString section = section_of(i);
            f.set_value(section, QStringLiteral("FILENAME"), names[i]);
            f.set_value(section, QStringLiteral("BESCHREIBUNG"), descriptions[i]);
        }
        // An empty string means the project could not be made or saved; callers test it with
        // isEmpty.
        return f.save(path) ? path : QString();
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // prlimit must be present, since the full-disk rows run the program under it.
        QVERIFY2(QProcess::execute(QStringLiteral("prlimit"), {QStringLiteral("--version")}) == 0,
                 "prlimit (util-linux) is needed");
    }

    // Every writer under every fault: exit 1, one message naming the cause, the old file
    // byte for byte, no temporary file.
    void write_faults_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("cause");
        const char* const full = "full";
        // A null cause marks the unwritable-folder rows: fromLatin1 turns it into an empty string,
        // and write_faults then looks for the German write-protect wording instead of a system
        // reason.
        const struct {
            const char* command;
            const char* fault;
            const char* cause;
        } rows[] = {
            {"new", full, "File too large"},
            {"new", "missing folder", "No such file or directory"},
            {"new", "target is a folder", "Is a directory"},
            {"new", "unwritable folder", nullptr},
            {"save", full, "File too large"},
            {"save", "missing folder", "No such file or directory"},
            {"save", "target is a folder", "Is a directory"},
            {"save", "unwritable folder", nullptr},
            {"image", full, "File too large"},
            {"image", "target is a folder", "Is a directory"},
            {"decode", full, "File too large"},
            {"decode", "missing folder", "No such file or directory"},
            {"decode", "target is a folder", "Is a directory"},
        };
        for (const auto& row : rows)
            QTest::addRow("%s, %s", row.command, row.fault)
                << row.command << row.fault << QString::fromLatin1(row.cause);
    }
    void write_faults() {
        QFETCH(QString, command);
        QFETCH(QString, fault);
        QFETCH(QString, cause);
        const QString case_dir = in_dir(QStringLiteral("case"));
        // Every row starts from a fresh case folder holding only an empty out folder.
        QDir(case_dir).removeRecursively();
        QVERIFY(QDir().mkpath(case_dir + QStringLiteral("/out")));
        const QString source = in_dir(QStringLiteral("source.skp"));
        // source.skp is made by the first row that needs it and reused by the rest.
        if (!QFile::exists(source))
            QCOMPARE(cli({QStringLiteral("new"), source}).exit_code, 0);

        // The file the command writes, its old content, and the arguments.
        QString out_folder = case_dir + QStringLiteral("/out");
        // The file each command writes; image is given a folder, and config.bin is the file in it
        // that is checked.
        const QString name = command == QLatin1String("image")    ? QStringLiteral("config.bin")
                             : command == QLatin1String("decode") ? QStringLiteral("image.bin")
                                                                  : QStringLiteral("p.skp");
        // The missing-folder rows aim the target at case/missing, which is never made, while the
        // old file still goes into case/out and must stay as it was.
        if (fault == QLatin1String("missing folder"))
            out_folder = case_dir + QStringLiteral("/missing");
        const QString target = out_folder + QLatin1Char('/') + name;
        const QByteArray old("the user's old file\r\n");
        // With a folder where the file belongs there is no old file to keep, and its content is
        // not checked later.
        if (fault == QLatin1String("target is a folder"))
            QVERIFY(QDir().mkpath(target));
        else
            QVERIFY(test_files::write_bytes(case_dir + QStringLiteral("/out/") + name, old));

        // save reads source.skp, image gets the output folder rather than a file name, decode
        // reads the firmware fixture, and new takes only the target.
        QStringList args{command};
        if (command == QLatin1String("save"))
            args << source << target;
        else if (command == QLatin1String("image"))
            args << source << out_folder;
        else if (command == QLatin1String("decode"))
            args << QStringLiteral(TONLOTSE_FIXTURES_DIR "/Firmware-Update.bin") << target;
        else
            args << target;

        const QString out_dir = case_dir + QStringLiteral("/out");
        const QStringList before = entries(out_dir);
        // With write permission removed, creating any file in out fails.
        if (fault == QLatin1String("unwritable folder"))
            QVERIFY(chmod(QFile::encodeName(out_dir).constData(), 0555) == 0);
        const CliRun run = cli(args, fault == QLatin1String("full") ? 1000 : 0);
        // Permissions come back before any check, since a failed QCOMPARE returns at once and
        // would leave a folder whose entries cannot be removed.
        chmod(QFile::encodeName(out_dir).constData(), 0755);

        QCOMPARE(run.exit_code, 1);
        // An empty cause means the unwritable folder, where either German write-protect phrasing
        // will do; every other fault must name the system reason and the output folder.
        if (cause.isEmpty())
            QVERIFY2(run.err.contains(QStringLiteral("schreibgeschützt")) ||
                         run.err.contains(QStringLiteral("Schreibschutz")),
                     qPrintable(run.err));
        else
            QVERIFY2(run.err.contains(cause) && run.err.contains(out_folder), qPrintable(run.err));
        // The write-protect wording may appear only for that fault, never for a full disk or a
        // missing folder.
        QVERIFY2(!run.err.contains(QStringLiteral("schreibgeschützt")) || cause.isEmpty(),
                 qPrintable(run.err));
        // The old file in case/out keeps its bytes, also for the missing-folder rows whose target
        // lies elsewhere.
        if (fault != QLatin1String("target is a folder"))
            QCOMPARE(test_files::read_bytes(out_dir + QLatin1Char('/') + name), old);
        // The same listing before and after: no partial file and no temporary file remain.
        if (command != QLatin1String("image")) // image writes its other files as far as it can
            QCOMPARE(entries(out_dir), before);
        // This holds for image too: whatever else it wrote, no entry starting with a dot is left.
        for (const QString& entry : entries(out_dir))
            QVERIFY2(!entry.startsWith(QLatin1Char('.')), qPrintable(entry));
    }

    // Names and descriptions outside Windows-1252 survive a save and a reopen; the file is
    // then UTF-8 with a byte-order mark.
    void names_outside_windows_1252_survive() {
        // None of these names or descriptions can be written in Windows-1252.
        const QStringList names{QStringLiteral("syrena-ł.wav"), QStringLiteral("мотор.wav"),
                                QStringLiteral("汽笛.wav")};
        const QStringList descriptions{QStringLiteral("Syrena łódź"), QStringLiteral("Мотор лодки"),
                                       QStringLiteral("汽笛の音")};
        const QString project = project_with(names, descriptions);
        QVERIFY(!project.isEmpty());
        const QString out = in_dir(QStringLiteral("names-out.skp"));
        const CliRun saved = cli({QStringLiteral("save"), project, out});
        QVERIFY2(saved.exit_code == 0, qPrintable(saved.err));
        // The saved file opens with the UTF-8 byte-order mark.
        QVERIFY(test_files::read_bytes(out).startsWith("\xEF\xBB\xBF"));
        ProfileFile f;
        QVERIFY(f.load(out));
        for (int i = 0; i < names.size(); ++i) {
            const QString section = section_of(i);
            QCOMPARE(f.value(section, QStringLiteral("FILENAME")), names[i]);
            QCOMPARE(f.value(section, QStringLiteral("BESCHREIBUNG")), descriptions[i]);
        }
        // Reopened, every recording is found again.
        const CliRun check = cli({QStringLiteral("check"), out});
        QVERIFY2(check.exit_code == 0, qPrintable(check.err));
        // One line more than there are recordings: four lines for the three names.
        QCOMPARE(check.out.count('\n'), 1 + names.size());
    }

    // A project whose texts all fit Windows-1252 keeps its bytes, however often it is saved
    // in place; lines without a key stay once; quoted values are read without the quotes.
    void saving_in_place_keeps_the_file() {
        const QString path = in_dir(QStringLiteral("inplace.skp"));
        QCOMPARE(cli({QStringLiteral("new"), path}).exit_code, 0);
        QByteArray bytes = test_files::read_bytes(path);
        // A line without a key is added under the section heading, and VERSION is put in double
        // quotes.
        bytes.replace("[SOUNDMODUL]\r\n", "[SOUNDMODUL]\r\n; note\r\n");
        bytes.replace("VERSION=KORA-8 Tonlotse V1.30", "VERSION=\"KORA-8 Tonlotse V1.30\"");
        // Guards the replace below, which does nothing when the text is absent and would leave the
        // single-quote case untested.
        QVERIFY(bytes.contains("CV102=5\r\n"));
        bytes.replace("CV102=5\r\n", "CV102='7'\r\n");
        QVERIFY(test_files::write_bytes(path, bytes));
        // Two rounds, so that a line doubled or a change made on each save would show.
        for (int round = 0; round < 2; ++round)
            QCOMPARE(cli({QStringLiteral("save"), path, path}).exit_code, 0);
        const QByteArray saved = test_files::read_bytes(path);
        // The keyless line is still there once, and CV102 is written back without its quotes.
        QCOMPARE(saved.count("; note\r\n"), 1);
        QVERIFY(saved.contains("CV102=7\r\n"));
        // No byte-order mark, as every text fits Windows-1252, and the ä stays one byte.
        QVERIFY(!saved.startsWith("\xEF\xBB\xBF"));
        QVERIFY(saved.contains("BESCHREIBUNG=Anlassger\xE4usch\r\n"));
    }

    // A FIFO or a device where a file belongs: a message (or exit 64 for --settings), never a
    // hang, never a read without end.
    void fifos_and_devices_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("exit_code");
        // "fifo" means a named pipe the test makes; /dev/zero is a device whose reading never
        // ends.
        for (const char* file : {"fifo", "/dev/zero"}) {
            QTest::addRow("project %s", file) << "project" << file << 1;
            QTest::addRow("sound %s", file) << "sound" << file << 1;
            // A settings file that cannot be read is a usage error, exit 64; every other role
            // fails with 1.
            QTest::addRow("settings %s", file) << "settings" << file << 64;
            QTest::addRow("firmware %s", file) << "firmware" << file << 1;
        }
    }
    void fifos_and_devices() {
        QFETCH(QString, role);
        QFETCH(QString, file);
        QFETCH(int, exit_code);
        QString path = file;
        // Only the relative tag gets a pipe, made once in the test folder and reused; nothing ever
        // writes to it, so a plain read would wait for ever.
        if (!file.startsWith(QLatin1Char('/'))) {
            path = in_dir(QStringLiteral("pipe"));
            if (!QFile::exists(path))
                QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        }
        QStringList args;
        if (role == QLatin1String("project")) {
            args = {QStringLiteral("check"), path};
        } else if (role == QLatin1String("sound")) {
            // For the sound role the pipe or device becomes SOUND01's recording in a fresh
            // project, which check then reads.
            const QString project = in_dir(QStringLiteral("fifo-sound.skp"));
            QCOMPARE(cli({QStringLiteral("new"), project}).exit_code, 0);
            ProfileFile f;
            f.load(project);
            f.set_value(QStringLiteral("SOUND01"), QStringLiteral("FILENAME"), path);
            QVERIFY(f.save(project));
            args = {QStringLiteral("check"), project};
        } else if (role == QLatin1String("settings")) {
            args = {QStringLiteral("--settings"), path, QStringLiteral("new"),
                    in_dir(QStringLiteral("s.skp"))};
        } else {
            args = {QStringLiteral("decode"), path, in_dir(QStringLiteral("decoded.bin"))};
        }
        QElapsedTimer clock;
        clock.start();
        // The 20 s limit in cli bounds a hang; the elapsed time is logged for each row.
        const CliRun run = cli(args);
        QVERIFY2(run.exit_code == exit_code, qPrintable(run.err));
        // Each row must give some message, not only an exit code.
        QVERIFY(!run.err.isEmpty());
        qDebug("%s: %lld ms", QTest::currentDataTag(), clock.elapsed());
    }

    // An output that is one of the command's inputs (by any name) is refused, the input kept.
    void output_that_is_an_input_is_refused_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("output"); // the name the output is given
        QTest::newRow("convert, same name") << "convert"
                                            << "in.wav";
        QTest::newRow("convert, hard link") << "convert"
                                            << "hard.wav";
        QTest::newRow("convert, symbolic link") << "convert"
                                                << "soft.wav";
        QTest::newRow("decode") << "decode"
                                << "fw.bin";
        QTest::newRow("render, the project") << "render"
                                             << "r.skp";
        QTest::newRow("render, a recording") << "render"
                                             << "in.wav";
    }
    void output_that_is_an_input_is_refused() {
        QFETCH(QString, command);
        QFETCH(QString, output);
        const QString folder = in_dir(QStringLiteral("same"));
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        auto at = [&](const QString& name) { return folder + QLatin1Char('/') + name; };
        test_wav::write_mono(at(QStringLiteral("in.wav")), 3000, 22050);
        QVERIFY(QFile::copy(QStringLiteral(TONLOTSE_FIXTURES_DIR "/Firmware-Update.bin"),
                            at(QStringLiteral("fw.bin"))));
        // Two more names for in.wav: a hard link, the same file under another name, and a symbolic
        // link; both must be seen as in.wav.
        QVERIFY(::link(QFile::encodeName(at(QStringLiteral("in.wav"))).constData(),
                       QFile::encodeName(at(QStringLiteral("hard.wav"))).constData()) == 0);
        QVERIFY(QFile::link(at(QStringLiteral("in.wav")), at(QStringLiteral("soft.wav"))));
        QCOMPARE(cli({QStringLiteral("new"), at(QStringLiteral("r.skp"))}).exit_code, 0);
        ProfileFile f;
        QVERIFY(f.load(at(QStringLiteral("r.skp"))));
        // The project uses in.wav, so rendering onto in.wav would write over one of its own
        // recordings.
        f.set_value(QStringLiteral("SOUND01"), QStringLiteral("FILENAME"),
                    QStringLiteral("in.wav"));
        QVERIFY(f.save(at(QStringLiteral("r.skp"))));
        // Every output name already exists, so its bytes can be compared afterwards.
        const QByteArray before = test_files::read_bytes(at(output));

        QStringList args{command};
        if (command == QLatin1String("convert"))
            args << at(QStringLiteral("in.wav")) << at(output);
        else if (command == QLatin1String("decode"))
            args << at(QStringLiteral("fw.bin")) << at(output);
        else
            args << at(QStringLiteral("r.skp")) << at(output) << QStringLiteral("--throttle")
                 << QStringLiteral("0:0,1:100");
        const CliRun run = cli(args);
        QCOMPARE(run.exit_code, 1);
        // Without --lang the message is German.
        QVERIFY2(run.err.contains(QStringLiteral("ist dieselbe Datei wie")), qPrintable(run.err));
        // The refused output keeps its bytes.
        QCOMPARE(test_files::read_bytes(at(output)), before);
    }

    // Why a project could not be read, with its path: not "invalid format" for what was
    // never read.
    void project_read_errors_name_the_cause_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("cause");
        QTest::newRow("missing") << "missing"
                                 << "No such file or directory";
        QTest::newRow("folder") << "folder"
                                << "Is a directory";
        QTest::newRow("fifo") << "fifo"
                              << "Not a regular file";
        QTest::newRow("too large") << "large"
                                   << "File too large";
        QTest::newRow("not a project") << "other"
                                       << "Ungültiges Format der Datei";
    }
    void project_read_errors_name_the_cause() {
        QFETCH(QString, kind);
        QFETCH(QString, cause);
        // Each kind gets its own path; the missing row creates nothing there.
        const QString path = in_dir(QStringLiteral("read-%1.skp").arg(kind));
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == QLatin1String("fifo")) {
            QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        } else if (kind == QLatin1String("large")) {
            QFile f(path);
            // Setting the size to 1 << 30, 1 GiB, writes no data, yet the run must refuse the file
            // as too large.
            QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(qint64(1) << 30));
        } else if (kind == QLatin1String("other")) {
            QVERIFY(test_files::write_bytes(path, "[CV]\r\nCV100=1\r\n"));
        }
        const CliRun run = cli({QStringLiteral("check"), path});
        QCOMPARE(run.exit_code, 1);
        QVERIFY2(run.err.contains(cause) && run.err.contains(path), qPrintable(run.err));
        // Only a real file that is no project may be called an invalid format.
        if (kind != QLatin1String("other"))
            QVERIFY2(!run.err.contains(QStringLiteral("Ungültiges Format")), qPrintable(run.err));
    }

    // Each recording the preview plays that is missing or refused is named; the file is
    // written all the same, with exit 1.
    void render_names_missing_recordings() {
        const QString project = in_dir(QStringLiteral("render.skp"));
        QCOMPARE(cli({QStringLiteral("new"), project}).exit_code, 0);
        test_wav::write_mono(in_dir(QStringLiteral("engine.wav")), 3000, 22050);
        QVERIFY(test_files::write_bytes(in_dir(QStringLiteral("noise.wav")), "not a WAV"));
        ProfileFile f;
        QVERIFY(f.load(project));
        // gone.wav does not exist, noise.wav holds text instead of a WAV, and engine.wav is a real
        // recording.
        const struct {
            const char* section;
            const char* file;
        } slots_[] = {{"SOUND01", "gone.wav"}, {"SOUND02", "noise.wav"}, {"SOUND07", "engine.wav"}};
        for (const auto& slot : slots_)
            f.set_value(QLatin1String(slot.section), QStringLiteral("FILENAME"),
                        QLatin1String(slot.file));
        QVERIFY(f.save(project));
        const QString out = in_dir(QStringLiteral("render.wav"));
        const CliRun run =
            cli({QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("render"), project,
                 out, QStringLiteral("--throttle"), QStringLiteral("0:0,1:100")});
        QCOMPARE(run.exit_code, 1);
        // Exactly two silent places, one for each bad recording.
        QCOMPARE(run.err.count(QStringLiteral("its place stays silent")), 2);
        // The missing one is named by its full path in the test folder, with the system's reason.
        QVERIFY2(run.err.contains(in_dir(QStringLiteral("gone.wav")) +
                                  QStringLiteral(": No such file or directory")),
                 qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("noise.wav is missing or refused")),
                 qPrintable(run.err));
        // The good recording is not mentioned.
        QVERIFY(!run.err.contains(QStringLiteral("engine.wav")));
        // Despite exit 1 the output is written as a WAV.
        QVERIFY(test_files::read_bytes(out).startsWith("RIFF"));
    }
};

QTEST_GUILESS_MAIN(TestCliSafety)
#include "tst_cli_safety.moc"
