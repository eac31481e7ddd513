// Installs the build into a temporary prefix, as `cmake --install` and the Debian package
// do, and checks what a desktop, man and the program itself will look for there.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

// The reverse-DNS id that names the desktop entry, MIME package, metainfo and icon files; every
// row built from it expects the installed files to carry this name.
const QString app_id = QStringLiteral("example.tonlotse.Tonlotse");

// exit_code stays -1 when the process does not start, times out or crashes, so any check for 0
// fails in those cases.
struct Run {
    int exit_code = -1;
    QByteArray out, err;
};

// Waits up to 120 seconds. If the program cannot start or times out, err holds Qt's error string
// and out stays empty, so failure messages still say something.
Run run(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    Run r;
    if (!p.waitForStarted() || !p.waitForFinished(120000)) {
        r.err = p.errorString().toUtf8();
        return r;
    }
    r.exit_code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// A missing or unreadable file gives an empty array, which differs from any non-empty prefix, so a
// missing file fails the comparison.
QByteArray head(const QString& path, int bytes) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(bytes) : QByteArray();
}

} // namespace

// initTestCase installs once into prefix, and every later test reads from that one tree through
// at(); QTemporaryDir deletes the tree with the test object.
class TestTree : public QObject {
    Q_OBJECT

    QTemporaryDir prefix;

    QString at(const QString& relative) const { return prefix.filePath(relative); }

private slots:
    // QtTest runs no test if this fails, so a broken install is reported once. TONLOTSE_CMAKE and
    // TONLOTSE_BUILD_DIR are compile-time macros.
    void initTestCase() {
        QVERIFY(prefix.isValid());
        const Run install = run(QStringLiteral(TONLOTSE_CMAKE),
                                {"--install", TONLOTSE_BUILD_DIR, "--prefix", prefix.path()});
        QVERIFY2(install.exit_code == 0, install.err.constData());
    }

    // Each row pairs an installed path with its expected first bytes: the ELF magic for programs,
    // the gzip magic for compressed man pages and changelogs, and a text header for the rest.
    void files_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("starts_with");
        QTest::newRow("cli") << "bin/tonlotse-cli"
                             << QByteArray("\x7f"
                                           "ELF");
        QTest::newRow("sim") << "bin/kora8-sim"
                             << QByteArray("\x7f"
                                           "ELF");
        QTest::newRow("cli man page")
            << "share/man/man1/tonlotse-cli.1.gz" << QByteArray("\x1f\x8b");
        QTest::newRow("sim man page") << "share/man/man1/kora8-sim.1.gz" << QByteArray("\x1f\x8b");
        // Each package's licence and release history, where Debian looks for them.
        for (const char* package : {"tonlotse-cli", TONLOTSE_WITH_GUI ? "tonlotse" : nullptr}) {
            // Without the window, the second entry is nullptr and only the cli package's documents
            // are listed.
            if (!package)
                continue;
            const QString doc = QStringLiteral("share/doc/") + package;
            QTest::addRow("%s copyright", package)
                << doc + "/copyright" << QByteArray("Format: https://www.debian.org/doc/");
            QTest::addRow("%s changelog", package)
                << doc + "/changelog.Debian.gz" << QByteArray("\x1f\x8b");
        }
#if TONLOTSE_WITH_GUI
        QTest::newRow("window man page")
            << "share/man/man1/tonlotse.1.gz" << QByteArray("\x1f\x8b");
        QTest::newRow("window") << "bin/tonlotse"
                                << QByteArray("\x7f"
                                              "ELF");
        QTest::newRow("desktop entry")
            << "share/applications/" + app_id + ".desktop" << QByteArray("[Desktop Entry]");
        QTest::newRow("MIME type")
            << "share/mime/packages/" + app_id + ".xml" << QByteArray("<?xml");
        QTest::newRow("metainfo") << "share/metainfo/" + app_id + ".metainfo.xml"
                                  << QByteArray("<?xml");
        QTest::newRow("scalable icon")
            << "share/icons/hicolor/scalable/apps/" + app_id + ".svg" << QByteArray("<?xml");
#endif
#ifdef TONLOTSE_WITH_MANUALS
        // The fuzzing build makes no manuals.
        for (const char* name :
             {"Soundmodul_KORA-8.pdf", "Soundmodul_KORA-8_GB.pdf", "Soundmodul_KORA-8_FR.pdf"})
            QTest::newRow(name) << QStringLiteral("share/doc/tonlotse/") + name
                                << QByteArray("%PDF-");
#endif
    }
    void files() {
        QFETCH(QString, path);
        QFETCH(QByteArray, starts_with);
        // Only as many bytes as starts_with holds are read, so a shorter file returns fewer bytes
        // and fails.
        QCOMPARE(head(at(path), starts_with.size()), starts_with);
    }

#if TONLOTSE_WITH_GUI
    // Each PNG in the folder of its size: a desktop picks icons by the folder name.
    void icon_sizes() {
        for (int size : {16, 24, 32, 48, 64, 128, 256}) {
            const QString path =
                at(QStringLiteral("share/icons/hicolor/%1x%1/apps/").arg(size) + app_id + ".png");
            // 24 bytes reach past the 8-byte PNG signature and the IHDR chunk's length and type,
            // so width and height sit big-endian at offsets 16 and 20; a 48 folder needs 48 in
            // both.
            const QByteArray png = head(path, 24);
            QVERIFY2(png.startsWith("\x89PNG"), qPrintable(path));
            QCOMPARE(qFromBigEndian<quint32>(png.constData() + 16), quint32(size));
            QCOMPARE(qFromBigEndian<quint32>(png.constData() + 20), quint32(size));
        }
    }

    void desktop_entry_opens_projects() {
        // The newlines around each needle make it match a whole line, so Exec=tonlotse %f with
        // anything added fails; only the first 4096 bytes are searched.
        const QByteArray entry = head(at("share/applications/" + app_id + ".desktop"), 4096);
        QVERIFY(entry.contains("\nExec=tonlotse %f\n"));
        QVERIFY(entry.contains("\nIcon=" + app_id.toUtf8() + "\n"));
        QVERIFY(entry.contains("\nMimeType=application/x-kora8-project;\n"));
        const QByteArray mime = head(at("share/mime/packages/" + app_id + ".xml"), 4096);
        QVERIFY(mime.contains("type=\"application/x-kora8-project\""));
        QVERIFY(mime.contains("<glob pattern=\"*.skp\"/>"));
    }

    void validators_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("desktop-file-validate")
            << "desktop-file-validate"
            << QStringList{at("share/applications/" + app_id + ".desktop")};
        QTest::newRow("appstreamcli")
            << "appstreamcli"
            << QStringList{"validate", "--no-net",
                           at("share/metainfo/" + app_id + ".metainfo.xml")};
    }
    // Both tools are looked up on PATH; when one is missing, exit_code is -1 and the message
    // carries Qt's error string.
    void validators() {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        const Run r = run(program, arguments);
        QVERIFY2(r.exit_code == 0, (r.out + r.err).constData());
    }
#endif

    void installed_programs_answer_help_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QByteArray>("says");
        QTest::newRow("cli") << "tonlotse-cli" << QByteArray("usage: tonlotse-cli");
        QTest::newRow("sim") << "kora8-sim" << QByteArray("pseudo-terminal");
    }
    void installed_programs_answer_help() {
        QFETCH(QString, program);
        QFETCH(QByteArray, says);
        // The installed binaries are run, not the ones in the build directory, so this checks that
        // they start from the prefix.
        const Run r = run(at("bin/" + program), {"--help"});
        QCOMPARE(r.exit_code, 0);
        QVERIFY2(r.out.contains(says), r.out.constData());
        const Run version = run(at("bin/" + program), {"--version"});
        QCOMPARE(version.exit_code, 0);
        // The whole standard output must be the program name, a space, the version and one
        // newline, with nothing more.
        QCOMPARE(version.out, program.toUtf8() + " 1.3.0\n");
    }

    // man reports roff mistakes as warnings on standard error.
    void man_pages_render_cleanly_data() {
        QTest::addColumn<QString>("page");
        QTest::newRow("cli") << "tonlotse-cli";
        QTest::newRow("sim") << "kora8-sim";
#if TONLOTSE_WITH_GUI
        QTest::newRow("window") << "tonlotse";
#endif
    }
    void man_pages_render_cleanly() {
        QFETCH(QString, page);
        // -l reads the given file instead of searching the manual path, so the installed page is
        // the one rendered.
        const Run r = run("man", {"--warnings", "-l", at("share/man/man1/" + page + ".1.gz")});
        QCOMPARE(r.exit_code, 0);
        QCOMPARE(r.err, QByteArray());
        // Checks that a page body rendered, not just an empty page without warnings.
        QVERIFY(r.out.contains("EXIT STATUS"));
    }
};

QTEST_GUILESS_MAIN(TestTree)
#include "tst_tree.moc"
