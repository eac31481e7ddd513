/*
 * Tests the helpers behind the program's web pages, manuals and about box, each through a data
 * table run against one slot. Session ids are built with a seeded `QRandomGenerator`, so only
 * their fixed middle part is compared: the day count times a per-page factor, followed by the
 * port. Addresses, manual names and manual search are compared as whole strings, and the search
 * runs against files made in a temporary prefix. The message and about-box tests read the text set
 * up by `TextTable` and `FrmInfo` and check its shape rather than its full wording.
 */
#include "text/text_table.h"
#include "ui/windows/frm_info.h"
#include "ui/windows/web_pages.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

class TestWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void session_id_shape_data();
    void session_id_shape();
    void session_id_changes_only_in_its_random_parts();
    void addresses_data();
    void addresses();
    void manual_file_data();
    void manual_file();
    void manual_message_in_english();
    void manual_found_data();
    void manual_found();
    void about_box_data();
    void about_box();
};

void TestWindows::session_id_shape_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("port");
    // Expected middle is the day count times 3, 7 or 11 for pages 0, 1 and 2, then the port as
    // written; for page 1 and port 3 that is 145600 followed by "3", giving "1456003".
    QTest::addColumn<QString>("middle"); // day part and port
    // 2026-12-13 is day 20,800 after 1970-01-01.
    QTest::newRow("firmware, no module") << 0 << 0 << QString::number(20800 * 3) + "0";
    QTest::newRow("sounds, port 3") << 1 << 3 << QString::number(20800 * 7) + "3";
    QTest::newRow("tonlotse, port 12") << 2 << 12 << QString::number(20800 * 11) + "12";
}

void TestWindows::session_id_shape() {
    QFETCH(int, page);
    QFETCH(int, port);
    QFETCH(QString, middle);
    QRandomGenerator rng(7);
    const QString id =
        web_pages::session_id(web_pages::DownloadPage(page), QDate(2026, 12, 13), port, rng);
    // Five random digits, the middle, then five more random digits; the greedy middle group leaves
    // exactly five digits for each end.
    const auto match = QRegularExpression("^(\\d{5})(\\d+)(\\d{5})$").match(id);
    QVERIFY2(match.hasMatch(), qPrintable(id));
    QCOMPARE(match.captured(2), middle);
}

void TestWindows::session_id_changes_only_in_its_random_parts() {
    QRandomGenerator rng(1);
    const QDate day(2026, 12, 13);
    // Both calls share one generator, so the second call draws different digits while day, page
    // and port stay the same.
    const QString a = web_pages::session_id(web_pages::Sounds, day, 2, rng);
    const QString b = web_pages::session_id(web_pages::Sounds, day, 2, rng);
    const QString c = web_pages::session_id(web_pages::Sounds, day.addDays(1), 2, rng);
    QVERIFY(a != b);
    // `mid(5, size - 10)` strips the five digits at each end, leaving only the part built from day
    // and port.
    QCOMPARE(a.mid(5, a.size() - 10), b.mid(5, b.size() - 10));
    // One day later the middle grows by exactly one day times the page factor 7, with port 2 still
    // appended.
    QCOMPARE(c.mid(5, c.size() - 10), QString::number(20801 * 7) + "2");
    // Built from the clock: still the shape of the day.
    const QString now = web_pages::session_id(web_pages::Firmware, 0);
    QCOMPARE(now.mid(5, now.size() - 10),
             QString::number(QDate(1970, 1, 1).daysTo(QDate::currentDate()) * 3) + "0");
}

void TestWindows::addresses_data() {
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<QString>("expected");
    const QString host = "service.kora-8.example";
    // A host given without a scheme is reached over https.
    QTest::newRow("sounds") << web_pages::download_address(host, false, web_pages::Sounds, "123")
                            << "https://service.kora-8.example/modellbau/service/kora-8/"
                               "sounds.php?session_id=123";
    // The distributor flag adds one extra path segment in front of the product folder.
    QTest::newRow("firmware, distributor")
        << web_pages::download_address(host, true, web_pages::Firmware, "9")
        << "https://service.kora-8.example/modellbau/service/norvatec/kora-8/"
           "firmware.php?session_id=9";
    QTest::newRow("tonlotse") << web_pages::download_address(host, false, web_pages::Tonlotse, "1")
                              << "https://service.kora-8.example/modellbau/service/kora-8/"
                                 "tonlotse.php?session_id=1";
    QTest::newRow("klang-depot")
        << web_pages::klang_depot_address(host)
        << "https://service.kora-8.example/modellbau/klang-depot/index.php";
    // A host that carries its own scheme and port keeps them, so a local server can stand in.
    QTest::newRow("host with its own scheme")
        << web_pages::klang_depot_address("http://127.0.0.1:8080")
        << "http://127.0.0.1:8080/modellbau/klang-depot/index.php";
}

void TestWindows::addresses() {
    QFETCH(QUrl, url);
    QFETCH(QString, expected);
    QCOMPARE(url.toString(), expected);
}

void TestWindows::manual_file_data() {
    QTest::addColumn<bool>("norvatec");
    QTest::addColumn<int>("sprache");
    QTest::addColumn<QString>("file");
    // The language number picks the suffix: none for 0, `_GB` for 1, `_FR` for 2, joined to the
    // given folder.
    QTest::newRow("German") << false << 0 << "/opt/t/Soundmodul_KORA-8.pdf";
    QTest::newRow("English") << false << 1 << "/opt/t/Soundmodul_KORA-8_GB.pdf";
    QTest::newRow("French") << false << 2 << "/opt/t/Soundmodul_KORA-8_FR.pdf";
    // With the distributor flag the file name no longer depends on the language.
    QTest::newRow("distributor, English") << true << 1 << "/opt/t/Soundmodul_Tonbake 1.pdf";
    QTest::newRow("distributor, French") << true << 2 << "/opt/t/Soundmodul_Tonbake 1.pdf";
}

void TestWindows::manual_file() {
    QFETCH(bool, norvatec);
    QFETCH(int, sprache);
    QFETCH(QString, file);
    QCOMPARE(web_pages::manual_file("/opt/t", norvatec, sprache), file);
}

// A manual that is there but that nothing opens: a PDF viewer is needed, and the file is
// named; a missing one is named as missing. Neither sends the user to a reader or a CD.
void TestWindows::manual_message_in_english() {
    TextTable texte;
    texte.apply_language(TextTable::English);
    QTemporaryDir dir;
    const QString file = dir.filePath("Soundmodul_KORA-8_GB.pdf");
    // With no file there yet, the message asks the user to check that the named file exists.
    QCOMPARE(web_pages::manual_error(texte, file),
             QStringLiteral("The manual could not be opened!\r\rPlease check also, if the file '") +
                 file + QStringLiteral("' exists."));
    // Opening for writing creates an empty file, which is enough for `manual_error` to treat it as
    // present.
    QFile pdf(file);
    QVERIFY(pdf.open(QIODevice::WriteOnly));
    pdf.close();
    const QString there = web_pages::manual_error(texte, file);
    QVERIFY2(there.contains("a PDF viewer is needed") && there.endsWith("\r" + file),
             qPrintable(there));
    // Every language's text, for both the present and the missing file, is searched for the
    // unwanted words.
    for (int sprache : {0, 1, 2}) {
        texte.apply_language(sprache);
        for (const QString& message : {there, web_pages::manual_error(texte, file),
                                       web_pages::manual_error(texte, file + "x")}) {
            QVERIFY(!message.contains("Adobe") && !message.contains(" CD"));
        }
    }
}

// An installed program: bin/ for the program, share/doc/tonlotse/ for the manuals.
void TestWindows::manual_found_data() {
    // Paths are relative to the temporary prefix; `bin/` is always created, even when the list is
    // empty.
    QTest::addColumn<QStringList>("files"); // made in the temporary prefix
    QTest::addColumn<QString>("found");
    const QString beside = "bin/Soundmodul_KORA-8_GB.pdf";
    const QString installed = "share/doc/tonlotse/Soundmodul_KORA-8_GB.pdf";
    QTest::newRow("beside the program first") << QStringList{beside, installed} << beside;
    QTest::newRow("then the installed one") << QStringList{installed} << installed;
    // When no file is found anywhere, the installed folder is named if it exists, otherwise the
    // folder beside the program.
    QTest::newRow("installed folder without it: named there")
        << QStringList{"share/doc/tonlotse/Soundmodul_KORA-8.pdf"} << installed;
    QTest::newRow("not installed: named beside") << QStringList{} << beside;
    // The program run from the build folder: build/bin and build/manual.
    const QString built = "manual/Soundmodul_KORA-8_GB.pdf";
    // The build layout has `manual/` as a sibling of `bin/` under the same prefix.
    QTest::newRow("the build folder's manual/") << QStringList{built} << built;
    QTest::newRow("beside before the build folder's") << QStringList{beside, built} << beside;
}

void TestWindows::manual_found() {
    QFETCH(QStringList, files);
    QFETCH(QString, found);
    QTemporaryDir prefix;
    QDir(prefix.path()).mkpath("bin");
    for (const QString& name : files) {
        QDir(prefix.path()).mkpath(QFileInfo(name).path());
        QFile file(prefix.filePath(name));
        // The file is created on open and closed when `file` leaves the loop body.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QString bin = prefix.filePath("bin");
    // The second argument is the installed docs folder worked out from `bin` the way an installed
    // program would; language 1 asks for the `_GB` file.
    QCOMPARE(web_pages::find_manual(bin, QDir::cleanPath(bin + "/../share/doc/tonlotse"), false, 1),
             prefix.filePath(found));
}

void TestWindows::about_box_data() {
    QTest::addColumn<bool>("norvatec");
    QTest::addColumn<int>("address_lines");
    QTest::newRow("standard") << false << 3;
    QTest::newRow("distributor") << true << 2;
}

void TestWindows::about_box() {
    QFETCH(bool, norvatec);
    QFETCH(int, address_lines);
    FrmInfo info("KORA-8 Tonlotse V1.30", norvatec);
    QCOMPARE(info.windowTitle(), QStringLiteral("KORA-8 Tonlotse V1.30"));
    QCOMPARE(info.findChild<QLabel*>("lab_programm")->text(), info.windowTitle());
    const QString name = info.findChild<QLabel*>("lab_name")->text();
    // One line break per address line plus one more, with the text ending in a break.
    QCOMPARE(name.count("\r\n"), address_lines + 1);
    QVERIFY(name.endsWith("\r\n"));
    // Both images are hidden only in the distributor build.
    QCOMPARE(info.findChild<QLabel*>("Image1")->isHidden(), norvatec);
    QCOMPARE(info.findChild<QLabel*>("Image2")->isHidden(), norvatec);
    QVERIFY(info.findChild<QLabel*>("lab_www")->text().endsWith(".example"));
    QVERIFY(info.findChild<QLabel*>("lab_email")->text().contains("@"));
}

QTEST_MAIN(TestWindows)
#include "tst_windows.moc"
