/*
 * Tests reading and writing soundmodul.ini. read_settings turns a file into a Settings value,
 * using defaults for anything that is missing or invalid. write_settings merges a Settings back
 * into the file and keeps the keys it does not own. add_recent_project keeps the recent list, and
 * portable_use, settings_write_path and settings_read_path choose where the file lives. Most tests
 * write a file through ini, then read it back and compare fields.
 */
#include "core/settings.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// soundmodul.ini: what start-up reads and what closing writes.
class TestSettings : public QObject {
    Q_OBJECT

private:
    // Shared by every test; ini always writes the same soundmodul.ini here, so each call replaces
    // the file the previous call left.
    QTemporaryDir dir_;

    // The open result is not checked. The QFile is destroyed on return, which flushes the content
    // before the caller reads the path.
    QString ini(const QByteArray& content) {
        const QString path = dir_.filePath(QStringLiteral("soundmodul.ini"));
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(content);
        return path;
    }

private slots:
    void initTestCase() {
        // Switched on before any test asks for a location, so AppConfigLocation in location()
        // points at the test folders instead of the user's real configuration.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(dir_.isValid());
    }

    void missing_file_gives_defaults() {
        // With no file at all, every path falls back to the home folder, and the key and check
        // bytes take their built-in defaults.
        const Settings s =
            read_settings(dir_.filePath(QStringLiteral("none.ini")), QStringLiteral("/prog"));
        QVERIFY(s.projektdatei.isEmpty());
        QCOMPARE(s.pfad_projekt, QDir::homePath());
        QCOMPARE(s.pfad_sound, QDir::homePath());
        QCOMPARE(s.pfad_firmware, QDir::homePath());
        QCOMPARE(s.sprache, 0);
        QCOMPARE(s.module_port, 0);
        QCOMPARE(s.firmware_version, 0);
        QVERIFY(!s.port_fixed());
        QCOMPARE(s.key_modulus, QStringLiteral("9DEF2306837021"));
        QCOMPARE(s.check_bytes, QByteArray("K8FW"));
        QVERIFY(!s.trace);
    }

    void read_values_data() {
        // A bare LASTFILE is joined to the program folder ("p.skp" with "/prog" gives
        // "/prog/p.skp"). A drive path or an absolute path is kept as it is, and section and key
        // names match in any case. LANGUAGE falls back to 0 when it is not a number or is over
        // 255. A nonzero PORT gives firmware_version 130 even when the port itself, 300, is
        // refused and stays 0.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("lastfile");
        QTest::addColumn<int>("sprache");
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("firmware");
        QTest::newRow("bare last file")
            << QByteArray("[FILES]\nLASTFILE=p.skp\n") << "/prog/p.skp" << 0 << 0 << 0;
        QTest::newRow("windows last file")
            << QByteArray("[FILES]\nLASTFILE=C:\\p\\p.skp\n") << "C:\\p\\p.skp" << 0 << 0 << 0;
        QTest::newRow("absolute last file")
            << QByteArray("[files]\nlastfile=/x/p.skp\n") << "/x/p.skp" << 0 << 0 << 0;
        QTest::newRow("French") << QByteArray("[SETTINGS]\nLANGUAGE=2\n") << "" << 2 << 0 << 0;
        QTest::newRow("language not a number")
            << QByteArray("[SETTINGS]\nLANGUAGE=fr\n") << "" << 0 << 0 << 0;
        QTest::newRow("language beyond a byte")
            << QByteArray("[SETTINGS]\nLANGUAGE=300\n") << "" << 0 << 0 << 0;
        QTest::newRow("port 3") << QByteArray("[RS232]\nPORT=3\n") << "" << 0 << 3 << 130;
        QTest::newRow("port 0") << QByteArray("[RS232]\nPORT=0\n") << "" << 0 << 0 << 0;
        QTest::newRow("port beyond a byte")
            << QByteArray("[RS232]\nPORT=300\n") << "" << 0 << 0 << 130;
    }
    void read_values() {
        QFETCH(QByteArray, content);
        // Each QTEST compares the field with the named column of the current row.
        const Settings s = read_settings(ini(content), QStringLiteral("/prog"));
        QTEST(s.projektdatei, "lastfile");
        QTEST(s.sprache, "sprache");
        QTEST(s.module_port, "port");
        QTEST(s.firmware_version, "firmware");
    }

    void added_keys() {
        // DEVICE alone makes the port fixed, and firmware_version is 130 here with no PORT key.
        // KEY_MODULUS is read in upper case, and CHECK is hex that decodes to four bytes.
        const Settings s = read_settings(ini("[RS232]\nDEVICE=/dev/pts/7\n[FIRMWARE]\nPATH=/fw\n"
                                             "KEY_EXPONENT=5\nKEY_MODULUS=abc123\nCHECK=01020304\n"
                                             "[WEB]\nHOST=localhost:8080\n[DEBUG]\nTRACE=1\n"),
                                         QStringLiteral("/prog"));
        QCOMPARE(s.device, QStringLiteral("/dev/pts/7"));
        QVERIFY(s.port_fixed());
        QCOMPARE(s.firmware_version, 130);
        QCOMPARE(s.pfad_firmware, QStringLiteral("/fw"));
        QCOMPARE(s.key_exponent, QStringLiteral("5"));
        QCOMPARE(s.key_modulus, QStringLiteral("ABC123"));
        QCOMPARE(s.check_bytes, QByteArray("\x01\x02\x03\x04", 4));
        QCOMPARE(s.web_host, QStringLiteral("localhost:8080"));
        QVERIFY(s.trace);

        // A modulus that is not hex, or CHECK of only two bytes, falls back to the defaults. TRACE
        // is true only for "1", so "yes" reads false.
        const Settings bad = read_settings(ini("[FIRMWARE]\nKEY_MODULUS=xyz\nCHECK=0102\n"),
                                           QStringLiteral("/prog"));
        QCOMPARE(bad.key_modulus, QStringLiteral("9DEF2306837021"));
        QCOMPARE(bad.check_bytes, QByteArray("K8FW"));
        QVERIFY(!read_settings(ini("[DEBUG]\nTRACE=yes\n"), QStringLiteral("/prog")).trace);
    }

    // A new file holds the five sections in order; a PORT the user wrote stays, none is added.
    void write_values() {
        Settings s;
        s.pfad_projekt = QStringLiteral("/p");
        s.pfad_sound = QStringLiteral("/s");
        s.pfad_firmware = QStringLiteral("/f");
        s.sprache = 1;
        s.module_port = 3;
        // The folder "new" does not exist yet; write_settings creates it and writes CRLF lines. No
        // [RS232] section appears even though module_port is 3.
        const QString fresh = dir_.filePath(QStringLiteral("new/soundmodul.ini"));
        QVERIFY(write_settings(s, fresh));
        QCOMPARE(test_files::read_bytes(fresh),
                 QByteArray("[FILES]\r\nLASTFILE=\r\n[PROJECT]\r\nPATH=/p\r\n"
                            "[SOUND]\r\nPATH=/s\r\n[FIRMWARE]\r\nPATH=/f\r\n"
                            "[SETTINGS]\r\nLANGUAGE=1\r\n"));

        // The user's PORT=3 keeps its place and value. LANGUAGE is updated where it already
        // stands, so the file still starts with the same two sections.
        const QString kept = ini("[RS232]\r\nPORT=3\r\n[SETTINGS]\r\nLANGUAGE=0\r\n");
        s.projektdatei = QStringLiteral("/p/x.skp");
        QVERIFY(write_settings(s, kept));
        const Settings back = read_settings(kept, QStringLiteral("/prog"));
        QCOMPARE(back.module_port, 3);
        QCOMPARE(back.sprache, 1);
        QCOMPARE(back.projektdatei, QStringLiteral("/p/x.skp"));
        QVERIFY(test_files::read_bytes(kept).startsWith(
            "[RS232]\r\nPORT=3\r\n[SETTINGS]\r\nLANGUAGE=1\r\n"));
    }

    // A settings file that is there but cannot be read whole is not replaced by the five
    // keys alone (the user's [RS232] entries would be gone); a LASTFILE outside
    // Windows-1252 survives.
    void write_keeps_what_it_cannot_read() {
        Settings s;
        // A FIFO cannot be read whole, so the write fails and gives a reason that starts with the
        // path. The FIFO is left in place, still readable and still not a regular file.
        const QString fifo = dir_.filePath(QStringLiteral("fifo.ini"));
        QVERIFY(mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        QString reason;
        QVERIFY(!write_settings(s, fifo, &reason));
        QVERIFY2(reason.startsWith(fifo), qPrintable(reason));
        QVERIFY(QFileInfo(fifo).isReadable() && !QFileInfo(fifo).isFile());

        const QString kept = ini("[RS232]\r\nDEVICE=/dev/ttyACM0\r\n");
        // The Cyrillic name must come back unchanged, and the user's DEVICE must survive the
        // rewrite.
        s.projektdatei = QStringLiteral("/p/мотор.skp");
        QVERIFY(write_settings(s, kept));
        const Settings back = read_settings(kept, QStringLiteral("/prog"));
        QCOMPARE(back.projektdatei, s.projektdatei);
        QCOMPARE(back.device, QStringLiteral("/dev/ttyACM0"));
    }

    // Newest first, each once, eight at most; a shorter list empties the keys it left.
    void recent_projects() {
        Settings s;
        // After ten adds, the list holds 10 down to 3. Adding 5 again moves it to the front
        // (5,10,9,8,7,6,4,3), and the empty name is ignored.
        for (int i = 1; i <= 10; ++i)
            add_recent_project(s, QStringLiteral("/p/%1.skp").arg(i));
        add_recent_project(s, QStringLiteral("/p/5.skp"));
        add_recent_project(s, QString());
        QCOMPARE(s.recent.size(), Settings::recent_count);
        QCOMPARE(s.recent.first(), QStringLiteral("/p/5.skp"));
        QCOMPARE(s.recent.count(QStringLiteral("/p/5.skp")), 1);
        QCOMPARE(s.recent.last(), QStringLiteral("/p/3.skp")); // 1 and 2 fell off

        // OTHER is not a key write_settings owns; the RECENT keys are written after it and OTHER
        // stays.
        const QString path = ini("[FILES]\r\nLASTFILE=/p/5.skp\r\nOTHER=1\r\n");
        QVERIFY(write_settings(s, path));
        QCOMPARE(read_settings(path, QStringLiteral("/prog")).recent, s.recent);
        s.recent = {QStringLiteral("/q/a.skp")};
        // With one entry, RECENT1 holds it and the later keys are written empty, so the old
        // entries do not come back on reading.
        QVERIFY(write_settings(s, path));
        const QByteArray bytes = test_files::read_bytes(path);
        QVERIFY(bytes.contains("OTHER=1\r\nRECENT1=/q/a.skp\r\nRECENT2=\r\n"));
        QCOMPARE(read_settings(path, QStringLiteral("/prog")).recent, s.recent);

        // A relative or doubled entry written by hand is left out.
        const QString hand =
            ini("[FILES]\r\nRECENT1=x.skp\r\nRECENT2=/a.skp\r\nRECENT3=/a.skp\r\n");
        // "x.skp" is relative and "/a.skp" repeats, so only one "/a.skp" remains.
        QCOMPARE(read_settings(hand, QStringLiteral("/prog")).recent,
                 QStringList{QStringLiteral("/a.skp")});
    }

    // Beside the program only in portable use (a soundmodul.ini already there); otherwise the
    // user's XDG folders, however writable the program's folder is.
    void location_data() {
        // Whether a soundmodul.ini already sits in the program folder, and whether that folder is
        // writable by its owner.
        QTest::addColumn<bool>("ini_beside");
        QTest::addColumn<bool>("writable");
        QTest::newRow("portable") << true << true;
        QTest::newRow("portable, read-only folder") << true << false;
        QTest::newRow("installed, writable folder") << false << true;
        QTest::newRow("installed, read-only folder") << false << false;
    }
    void location() {
        QFETCH(bool, ini_beside);
        QFETCH(bool, writable);
        QTemporaryDir program;
        const QString beside = program.filePath(QStringLiteral("soundmodul.ini"));
        if (ini_beside)
            QVERIFY(QFile(beside).open(QIODevice::WriteOnly));
        // Only the owner's write bit changes. Read and execute stay set so the test can still look
        // into the folder.
        QVERIFY(QFile::setPermissions(program.path(),
                                      writable ? QFileDevice::WriteOwner | QFileDevice::ReadOwner |
                                                     QFileDevice::ExeOwner
                                               : QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const QString user = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
                             QStringLiteral("/soundmodul.ini");
        const QString expected = ini_beside ? beside : user;
        // Portable use follows the file alone, so a writable folder without the file still sends
        // reads and writes to the user's XDG folder.
        QCOMPARE(portable_use(program.path()), ini_beside);
        QCOMPARE(settings_write_path(program.path()), expected);
        QCOMPARE(settings_read_path(program.path()), expected);
        const Settings s = read_settings(expected, program.path());
        // A missing project path defaults to the program folder in portable use and to the home
        // folder otherwise.
        QCOMPARE(s.pfad_projekt, ini_beside ? program.path() : QDir::homePath());
        // Write permission is restored so that QTemporaryDir can remove the folder when it goes
        // out of scope.
        QFile::setPermissions(program.path(), QFileDevice::WriteOwner | QFileDevice::ReadOwner |
                                                  QFileDevice::ExeOwner);
    }
};

// Runs the tests with a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
