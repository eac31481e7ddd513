/*
 * Runs tonlotse-cli new and save on project fixtures of several versions and checks the files they
 * write. new must reproduce new.skp byte for byte. save must convert each older version so that
 * chosen keys, read back through ProfileFile, hold the expected values, and it must leave a
 * current file's bytes unchanged, also when saving into itself. Other slots check that what is no
 * project is refused with exit 1 and the file-format message, that bad arguments give 64, and that
 * an unwritable target reports the system's reason. Every run works in dir_, and saved rebuilds
 * out.skp for each data row.
 */
#include "core/profile_file.h"
#include "support/cli_run.h"
#include "support/file_bytes.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// `tonlotse-cli new` and `save`, run as the real program on project files of every version.
class TestCliProject : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;

    QString fixture(const QString& name) const {
        return QStringLiteral(TONLOTSE_FIXTURES_DIR "/projects/") + name;
    }
    QString in_dir(const QString& name) const { return dir_.filePath(name); }

    CliRun cli(const QStringList& args) const { return run_tonlotse_cli(dir_.path(), args); }

    // Copies a fixture into the test folder, saves it to out.skp and returns the result.
    ProfileFile saved(const QString& name) {
        const QString in = in_dir(name);
        // Both removals keep an earlier row's result out of this one: if the copy or the save
        // fails, no out.skp exists and the key checks fail instead of reading a stale file.
        QFile::remove(in);
        QFile::copy(fixture(name), in);
        QFile::remove(in_dir(QStringLiteral("out.skp")));
        const CliRun run = cli({QStringLiteral("save"), in, in_dir(QStringLiteral("out.skp"))});
        // A failed save is only logged; the checks the caller makes on the loaded file report the
        // failure.
        if (run.exit_code != 0)
            qWarning() << run.err;
        ProfileFile out;
        out.load(in_dir(QStringLiteral("out.skp")));
        return out;
    }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // Sections, keys, values, Windows-1252 umlauts and CRLF line ends, byte for byte.
    void new_writes_the_default_project() {
        // The name is relative and the file is read from the test folder below, so the run must
        // resolve it there.
        const CliRun run = cli({QStringLiteral("new"), QStringLiteral("p.skp")});
        QCOMPARE(run.exit_code, 0);
        const QByteArray written = test_files::read_bytes(in_dir(QStringLiteral("p.skp")));
        QCOMPARE(written, test_files::read_bytes(fixture(QStringLiteral("new.skp"))));
        // \xE4 is the Windows-1252 byte for ä, written as one byte rather than as UTF-8.
        QVERIFY(written.contains("BESCHREIBUNG=Anlassger\xE4usch\r\n"));
        // Every newline in the file must be part of a CRLF pair.
        QCOMPARE(written.count("\r\n"), written.count('\n'));
    }

    // Every conversion of an older file, seen in the file that `save` writes.
    void save_converts_older_versions_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        auto row = [](const char* file, const char* section, const char* key, const char* value) {
            // Rows are tagged "file section/key"; values are decoded as UTF-8 so descriptions with
            // umlauts compare as text.
            QTest::addRow("%s %s/%s", file, section, key)
                << QString::fromLatin1(file) << QString::fromLatin1(section)
                << QString::fromLatin1(key) << QString::fromUtf8(value);
        };
        // 1.00: everything below 110, 120, 123 and 130.
        row("v100.skp", "SOUNDMODUL", "VERSION", "KORA-8 Tonlotse V1.30");
        row("v100.skp", "CV", "CV100", "129"); // bits 2, 3 cleared, 7 set
        row("v100.skp", "CV", "CV101", "8");   // swap and EKMFA off, bit 3 set
        row("v100.skp", "CV", "CV146", "0");
        row("v100.skp", "CV", "CV160", "1"); // outputs as in a new project
        row("v100.skp", "CV", "CV163", "0");
        row("v100.skp", "CV", "CV164", "8");
        row("v100.skp", "CV", "CV172", "128");
        row("v100.skp", "CV", "CV147", "4");
        row("v100.skp", "CV", "CV102", "14"); // doubled
        row("v100.skp", "CV", "CV180", "33");
        row("v100.skp", "CV", "CV195", "72");
        row("v100.skp", "CV", "CV196", "0"); // entries 16 to 23 keep what was read
        row("v100.skp", "CV", "CV210", "177");
        row("v100.skp", "CV", "CV217", "8");
        row("v100.skp", "CV", "CV219", "3");
        row("v100.skp", "CV", "CV221", "10");
        row("v100.skp", "CV", "CV223", "0");
        row("v100.skp", "CV", "CV226", "255");
        row("v100.skp", "CV", "CV231", "0");
        row("v100.skp", "CV", "CV235", "200");
        row("v100.skp", "CV", "CV254", "127");
        row("v100.skp", "SOUND16", "MODE", "0");
        row("v100.skp", "SOUND29", "MODE", "2");
        row("v100.skp", "SOUND39", "FILENAME", "motor.wav");
        row("v100.skp", "SOUND39", "AUSGANG", "3");
        row("v100.skp", "SOUND38", "FILENAME", "C:\\Sounds\\teillast.wav");
        row("v100.skp", "SOUND38", "BESCHREIBUNG", "FG1 verzögern");
        row("v100.skp", "SOUND53", "FILENAME", "anfahren.wav");
        row("v100.skp", "SOUND54", "BESCHREIBUNG", "Anhaltgeräusch Stand <- FG1");
        row("v100.skp", "SOUND04", "FILENAME", "motor.wav"); // the copy for older readers
        row("v100.skp", "SOUND05", "BESCHREIBUNG", "Fahrgeräusch Teillast");
        row("v100.skp", "SOUND63", "BESCHREIBUNG", "");
        // 1.10: modes, outputs and the channel-3 bits as stored.
        row("v110.skp", "SOUND16", "MODE", "3");
        row("v110.skp", "CV", "CV101", "48"); // the Nautic bit wins over EKMFA
        row("v110.skp", "CV", "CV161", "64");
        row("v110.skp", "CV", "CV146", "3");
        row("v110.skp", "CV", "CV148", "7");
        row("v110.skp", "CV", "CV220", "2"); // bit 0 cleared
        row("v110.skp", "CV", "CV221", "10");
        row("v110.skp", "CV", "CV102", "12");
        // 1.20: the multi-switch as stored, memory only where the list allows it.
        row("v120.skp", "CV", "CV180", "49");
        row("v120.skp", "CV", "CV197", "97");
        row("v120.skp", "CV", "CV198", "51");
        row("v120.skp", "CV", "CV210", "180");
        row("v120.skp", "CV", "CV218", "3");
        row("v120.skp", "CV", "CV221", "20");
        row("v120.skp", "CV", "CV220", "1");
        row("v120.skp", "CV", "CV222", "0");
        // 1.23: light flicker and volume increase kept, the gears converted.
        row("v123.skp", "CV", "CV222", "2");
        row("v123.skp", "CV", "CV223", "4");
        row("v123.skp", "CV", "CV102", "16");
        row("v123.skp", "CV", "CV227", "255");
        row("v123.skp", "SOUND39", "FILENAME", "motor.wav");
    }
    void save_converts_older_versions() {
        QFETCH(QString, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        const ProfileFile out = saved(file);
        // Presence is checked on its own, so the row that expects an empty description also
        // demands that the key is written.
        QVERIFY(out.has_key(section, key));
        QTEST(out.value(section, key), "value");
    }

    // Same bytes, with the keys and sections of another tool in their places.
    void save_of_a_current_file_keeps_its_bytes() {
        saved(QStringLiteral("v130.skp"));
        const QByteArray out = test_files::read_bytes(in_dir(QStringLiteral("out.skp")));
        // Equal to the fixture: save keeps keys and sections it does not use, and their non-ASCII
        // bytes, where they were.
        QCOMPARE(out, test_files::read_bytes(fixture(QStringLiteral("v130.skp"))));
        // \xFC is the Windows-1252 byte for ü.
        QVERIFY(out.contains("AUTHOR=J\xFCrgen\r\n"));
        QVERIFY(out.contains("[NOTIZEN]"));
    }

    void save_into_its_own_file() {
        const QString in = in_dir(QStringLiteral("self.skp"));
        QFile::copy(fixture(QStringLiteral("v130.skp")), in);
        // Input and output are the same path; the file must come out unchanged.
        QCOMPARE(cli({QStringLiteral("save"), in, in}).exit_code, 0);
        QCOMPARE(test_files::read_bytes(in),
                 test_files::read_bytes(fixture(QStringLiteral("v130.skp"))));
    }

    // Not a project: text #297 naming the file, exit 1, nothing written.
    void save_refuses_what_is_no_project_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        // The explicit length keeps the zero bytes, which would otherwise end the data at the
        // first one.
        QTest::newRow("garbage") << QByteArray("\x00\xFF\x13[\x80\x81=\n\n\r\x00", 12);
        // Valid sections without SOUNDMODUL are refused.
        QTest::newRow("no SOUNDMODUL") << QByteArray("[CV]\r\nCV100=1\r\n");
        // The product words in another order than new.skp writes them are refused.
        QTest::newRow("product later")
            << QByteArray("[SOUNDMODUL]\r\nVERSION=Tonlotse KORA-8 V1.30\r\n");
        // A bare number as VERSION, without the product name, is refused.
        QTest::newRow("other program") << QByteArray("[SOUNDMODUL]\r\nVERSION=1.30\r\n");
    }
    void save_refuses_what_is_no_project() {
        QFETCH(QByteArray, content);
        const QString in = in_dir(QStringLiteral("bad.skp"));
        QVERIFY(test_files::write_bytes(in, content));
        const QString out = in_dir(QStringLiteral("refused.skp"));
        const CliRun run = cli({QStringLiteral("save"), in, out});
        QCOMPARE(run.exit_code, 1);
        // Without --lang the message is German: a heading, then the text again with the input path
        // in quotes.
        QVERIFY2(run.err.contains(QStringLiteral("Ungültiges Format der Datei: Ungültiges Format "
                                                 "der Datei '") +
                                  in + QStringLiteral("'!")),
                 qPrintable(run.err));
        // The refused save creates no output.
        QVERIFY(!QFile::exists(out));
    }

    void language_and_usage() {
        // The input holds the single byte "x", which is no project.
        QVERIFY(test_files::write_bytes(in_dir(QStringLiteral("bad.skp")), "x"));
        const CliRun en =
            cli({QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("save"),
                 QStringLiteral("bad.skp"), QStringLiteral("o.skp")});
        QCOMPARE(en.exit_code, 1);
        QVERIFY2(en.err.contains(QStringLiteral("Invalid file format")), qPrintable(en.err));
        // An unknown language code is a usage error, exit 64.
        QCOMPARE(cli({QStringLiteral("--lang"), QStringLiteral("xx"), QStringLiteral("new"),
                      QStringLiteral("o.skp")})
                     .exit_code,
                 64);
        // new without a target and save with one file are usage errors too.
        QCOMPARE(cli({QStringLiteral("new")}).exit_code, 64);
        QCOMPARE(cli({QStringLiteral("save"), QStringLiteral("bad.skp")}).exit_code, 64);
        // A missing input is a failed run, exit 1, not a usage error.
        QCOMPARE(
            cli({QStringLiteral("save"), QStringLiteral("missing.skp"), QStringLiteral("o.skp")})
                .exit_code,
            1);
        // None of these runs created o.skp.
        QVERIFY(!QFile::exists(in_dir(QStringLiteral("o.skp"))));
    }

    void unwritable_target_is_refused() {
        const CliRun run =
            cli({QStringLiteral("new"), in_dir(QStringLiteral("no/such/folder/p.skp"))});
        QCOMPARE(run.exit_code, 1);
        // A missing folder is no write-protected one: the system's reason, with the path.
        QVERIFY2(run.err.contains(QStringLiteral("No such file or directory")) &&
                     run.err.contains(in_dir(QStringLiteral("no/such/folder/p.skp"))) &&
                     !run.err.contains(QStringLiteral("schreibgeschützt")),
                 qPrintable(run.err));
    }
};

QTEST_GUILESS_MAIN(TestCliProject)
#include "tst_cli_project.moc"
