/*
 * Drives the project file reader and writer against real files in a temporary folder. Each test
 * starts from new_project and reads or writes a file through read_project, write_project,
 * write_project_profile or a ProjectCommands object built over a FakeFrontend. It then checks the
 * CVs and slots in memory, the keys written, the files on disk and the messages the frontend
 * recorded. The frontend's answers and save_answers are queued before the call that asks for them,
 * and the copy offer test shows they are given out in the order the questions come. All tests
 * share one temporary folder and one text table, so a file name used again is overwritten.
 */
#include "core/new_project.h"
#include "core/profile_file.h"
#include "core/project.h"
#include "core/project_commands.h"
#include "core/project_file_reader.h"
#include "core/project_file_writer.h"
#include "core/settings.h"
#include "support/fake_frontend.h"
#include "support/file_bytes.h"
#include "text/text_table.h"
#include "text/texts_safety.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// Reading and writing project files in the process: the rules while loading, paths, refused
// files, the copy offer and the read-only folder.
class TestProjectFile : public QObject {
    Q_OBJECT

private:
    // One temporary folder for the whole test case; every file the tests create lives under it,
    // and data rows of the same test see the files earlier rows left behind.
    QTemporaryDir dir_;
    // Default texts; the message checks compare against its entries by index, so the expected
    // strings follow whatever this table holds.
    TextTable texte_;

    // A project in the state the new command leaves it, the baseline for the defaults the tests
    // expect, such as the CV254 of 127 that the save test finds at the end of the file.
    static Project fresh() {
        Project p;
        new_project(p);
        return p;
    }

    // Joins the name under the temporary folder; path("n/") keeps the trailing slash, which
    // file_names relies on to build the expected folder prefix.
    QString path(const QString& name) const { return dir_.filePath(name); }

    // Creates the parent folders first, so names like "n/p.skp" or "outside/a.wav" need no setup
    // of their own.
    static void write(const QString& file, const QByteArray& content) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QVERIFY(test_files::write_bytes(file, content));
    }

    // A 1.30 file holding `body` after the VERSION section.
    QString project_file(const QByteArray& body, const QString& name = QStringLiteral("p.skp")) {
        const QString file = path(name);
        // The header alone makes a file acceptable; body adds sections after it with CRLF line
        // ends, the form the writer itself produces.
        write(file, "[SOUNDMODUL]\r\nVERSION=KORA-8 Tonlotse V1.30\r\n" + body);
        return file;
    }

private slots:
    // Every later path depends on the temporary folder having been created.
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // Acceptance and version number are separate answers: the row with the product name second is
    // refused yet still yields 130, and the empty value is refused yet yields the fallback 100
    // that a value without V also gets. The version is the V number without its point, so V1.23
    // gives 123, in either case.
    void file_versions_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("version");
        QTest::newRow("current") << "KORA-8 Tonlotse V1.30" << true << 130;
        QTest::newRow("1.23") << "KORA-8 Tonlotse V1.23" << true << 123;
        QTest::newRow("lower case") << "kora-8 tonlotse v1.10" << true << 110;
        QTest::newRow("no V") << "KORA-8" << true << 100;
        QTest::newRow("product later") << "Tonlotse KORA-8 V1.30" << false << 130;
        QTest::newRow("empty") << "" << false << 100;
    }
    void file_versions() {
        QFETCH(QString, value);
        QTEST(is_project_version(value), "accepted");
        QTEST(project_file_version(value), "version");
    }

    // A CV section on top of a new project, read as the open command does.
    void rules_while_loading_data() {
        // Each row is the body of a [CV] section; cv names the CV to inspect after loading and
        // expected its value, so one row checks one rule the reader applies on top of the raw
        // number.
        QTest::addColumn<QByteArray>("cvs");
        QTest::addColumn<int>("cv");
        QTest::addColumn<int>("expected");
        // Worked rows: CV101 bit 7 (128) forces bit 0 of CV100 on, so 0 reads back as 1; with that
        // bit set, bit 0 of CV101 is cleared, so 129 becomes 128; CV100=255 loses bit 1 and
        // becomes 253; CV101=34 keeps only the 32 of its 2 and 32.
        QTest::newRow("mix from CV101 bit 7") << QByteArray("CV100=0\r\nCV101=128") << 100 << 1;
        QTest::newRow("mix clears the swap") << QByteArray("CV100=1\r\nCV101=129") << 101 << 128;
        QTest::newRow("analog") << QByteArray("CV100=0\r\nCV101=1") << 101 << 1;
        QTest::newRow("bit 1 of CV100 never set") << QByteArray("CV100=255") << 100 << 253;
        QTest::newRow("nautic wins over ekmfa") << QByteArray("CV101=34") << 101 << 32;
        QTest::newRow("memory with Ausgang 2") << QByteArray("CV180=51") << 180 << 51;
        // 5 is not a code, so the new project's 34 stays in CV181; CV196=113 loses the memory
        // value 16 and becomes 97.
        QTest::newRow("no code keeps the entry") << QByteArray("CV181=5") << 181 << 34;
        QTest::newRow("memory dropped for IR") << QByteArray("CV196=113") << 196 << 97;
        // Out-of-range list indices leave the new project's value: 0 for CV222 and CV218, 3 for
        // CV219.
        QTest::newRow("CV222 = 9 changes nothing") << QByteArray("CV222=9") << 222 << 0;
        QTest::newRow("CV218 = 7 changes nothing") << QByteArray("CV218=7") << 218 << 0;
        QTest::newRow("CV219 = 6 changes nothing") << QByteArray("CV219=6") << 219 << 3;
        // Defaults differ by CV: an empty or missing field gives 1 for CV102 and CV217, 0 for
        // CV254, and a stored 0 is replaced by 100 for CV149 and by 10 for CV221.
        QTest::newRow("empty field gives 1") << QByteArray("CV102=") << 102 << 1;
        QTest::newRow("missing field gives 1") << QByteArray() << 217 << 1;
        QTest::newRow("CV149 0 gives 100") << QByteArray("CV149=0") << 149 << 100;
        QTest::newRow("CV221 0 gives 10") << QByteArray("CV221=0") << 221 << 10;
        QTest::newRow("missing zero point") << QByteArray() << 254 << 0;
        // Numbers are taken from their leading digits after spaces; text without digits and
        // negative values give 0, and a value beyond int saturates at 2147483647 rather than being
        // cut to a byte.
        QTest::newRow("leading digits") << QByteArray("CV103= 7x") << 103 << 7;
        QTest::newRow("not a number") << QByteArray("CV132=abc") << 132 << 0;
        QTest::newRow("negative") << QByteArray("CV133=-5") << 133 << 0;
        // An output pair keeps only one function bit: 5 leaves 4, an all-zero pair keeps the new
        // project's 16, and a bit in the upper CV167 clears CV166.
        QTest::newRow("several output bits") << QByteArray("CV164=5\r\nCV165=0") << 164 << 4;
        QTest::newRow("no output bit keeps") << QByteArray("CV166=0\r\nCV167=0") << 166 << 16;
        QTest::newRow("upper output bit last") << QByteArray("CV166=1\r\nCV167=64") << 166 << 0;
        // Gear CVs are taken as written, not spread again from the stored gear count.
        QTest::newRow("gears, points as read") << QByteArray("CV224=2\r\nCV226=100") << 226 << 100;
        QTest::newRow("huge number")
            << QByteArray("CV226=99999999999999999999") << 226 << 2147483647;
    }
    void rules_while_loading() {
        QFETCH(QByteArray, cvs);
        QFETCH(int, cv);
        Project p = fresh();
        const QString file = project_file("[CV]\r\n" + cvs + "\r\n");
        FakeFrontend ui;
        QVERIFY(read_project(p, file, ui, texte_));
        QTEST(p.cv(cv), "expected");
        // Loading must not mark the project as changed, even where a rule altered a value.
        QVERIFY(!p.projekt_changed);
        QVERIFY(ui.messages.isEmpty());
    }

    // CV147 of 0 unticks the indicator box while its field shows the new project's 5; CV148 of 9
    // ticks the brake light box and keeps 9.
    void check_boxes_with_fields() {
        Project p = fresh();
        FakeFrontend ui;
        QVERIFY(read_project(p, project_file("[CV]\r\nCV147=0\r\nCV148=9\r\n"), ui, texte_));
        QVERIFY(!p.indicators_auto_off());
        QCOMPARE(p.txt_cv(147), 5);
        QVERIFY(p.brake_light_afterglow());
        QCOMPARE(p.cv(148), 9);
        QVERIFY(p.modus_analog()); // CV100 missing reads as 0
    }

    // stored is the FILENAME as the file holds it; in_memory is what the slot must contain after
    // loading a project that lives in the n/ subfolder.
    void file_names_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("in_memory"); // %1 = the project folder with its '/'
        QTest::newRow("bare name") << "a.wav"
                                   << "%1a.wav";
        QTest::newRow("relative with backslash") << "sub\\a.wav"
                                                 << "%1sub/a.wav";
        // Two leading backslashes are not treated as absolute: after turning them into '/' the
        // name is still joined to the folder. A drive-letter path is kept unchanged, backslashes
        // included.
        QTest::newRow("network path") << "\\\\srv\\a.wav"
                                      << "%1//srv/a.wav";
        QTest::newRow("windows path") << "C:\\snd\\a.wav"
                                      << "C:\\snd\\a.wav";
        QTest::newRow("absolute") << "/opt/a.wav"
                                  << "/opt/a.wav";
        QTest::newRow("empty") << ""
                               << "";
    }
    void file_names() {
        QFETCH(QString, stored);
        QFETCH(QString, in_memory);
        Project p = fresh();
        FakeFrontend ui;
        // The project sits in n/, so relative names resolve there and not in the folder root;
        // toLatin1 suffices because every stored name here is ASCII.
        const QString file =
            project_file("[SOUND07]\r\nFILENAME=" + stored.toLatin1() + "\r\n", "n/p.skp");
        QVERIFY(read_project(p, file, ui, texte_));
        // arg fills %1 with the folder including its trailing '/' and leaves rows without %1 as
        // they are.
        QCOMPARE(p.slot(7).filename, in_memory.arg(path(QStringLiteral("n/"))));
    }

    // Recordings in the folder are written bare, so a moved folder still finds them; a folder
    // that differs only in case is another folder.
    void written_names_follow_the_folder() {
        Project p = fresh();
        const QString folder = path(QStringLiteral("a/"));
        // Slot 1 lies in the folder and slot 2 in A/, which only a case-insensitive comparison
        // would take for the same folder.
        p.slot(1).filename = folder + QStringLiteral("x.wav");
        p.slot(2).filename = path(QStringLiteral("A/y.wav"));
        ProfileFile f;
        // Fills f against the target path; the profile only reaches disk through f.save below.
        write_project_profile(p, f, folder + QStringLiteral("p.skp"));
        QCOMPARE(f.value(QStringLiteral("SOUND01"), QStringLiteral("FILENAME")),
                 QStringLiteral("x.wav"));
        QCOMPARE(f.value(QStringLiteral("SOUND02"), QStringLiteral("FILENAME")),
                 path(QStringLiteral("A/y.wav")));

        // Saved into another folder: because slot 1 was stored bare, reading from moved/ resolves
        // it next to the new file.
        QVERIFY(QDir().mkpath(path(QStringLiteral("moved"))));
        QVERIFY(f.save(path(QStringLiteral("moved/p.skp"))));
        Project q = fresh();
        FakeFrontend ui;
        QVERIFY(read_project(q, path(QStringLiteral("moved/p.skp")), ui, texte_));
        QCOMPARE(q.slot(1).filename, path(QStringLiteral("moved/x.wav")));
    }

    // SOUND03 receives slot 53's recording as a bare name together with its AUSGANG, and SOUND04 a
    // fixed description rather than slot 4's own, with slot 4's MODE, while the project in memory
    // keeps its own values.
    void old_reader_copies_stay_in_the_file() {
        Project p = fresh();
        p.slot(53).filename = QStringLiteral("/s/start.wav");
        p.slot(53).ausgang = 5;
        p.slot(4).mode = 2;
        p.slot(4).beschreibung = QStringLiteral("eigene");
        ProfileFile f;
        write_project_profile(p, f, QStringLiteral("/s/p.skp"));
        QCOMPARE(f.value(QStringLiteral("SOUND03"), QStringLiteral("FILENAME")),
                 QStringLiteral("start.wav"));
        QCOMPARE(f.value(QStringLiteral("SOUND03"), QStringLiteral("AUSGANG")),
                 QStringLiteral("5"));
        QCOMPARE(f.value(QStringLiteral("SOUND04"), QStringLiteral("BESCHREIBUNG")),
                 QStringLiteral("Fahrger\u00e4usch"));
        QCOMPARE(f.value(QStringLiteral("SOUND04"), QStringLiteral("MODE")), QStringLiteral("2"));
        QVERIFY(p.slot(3).filename.isEmpty()); // the project itself is not touched
        QCOMPARE(p.slot(4).beschreibung, QStringLiteral("eigene"));

        // Reading empties slots 3 to 6 and leaves slot 39 its own recording.
        const QString file = project_file(
            "[SOUND04]\r\nFILENAME=alt.wav\r\n[SOUND39]\r\nFILENAME=neu.wav\r\n", "c.skp");
        // Reading does the reverse: the FILENAME in SOUND04 is not taken into slot 4, while
        // SOUND39's is resolved against the folder.
        Project q = fresh();
        FakeFrontend ui;
        QVERIFY(read_project(q, file, ui, texte_));
        QVERIFY(q.slot(4).filename.isEmpty());
        QCOMPARE(q.slot(39).filename, path(QStringLiteral("neu.wav")));
    }

    // Refused input: a clear message and nothing changed.
    void refused_files_data() {
        // Each row must be refused as a whole: no data, binary bytes, a file without the
        // SOUNDMODUL section, and a VERSION key outside that section.
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("binary") << QByteArray("\x00\x01\xFE\xFF[]=\x00", 9);
        QTest::newRow("no SOUNDMODUL") << QByteArray("[CV]\nCV100=0\n");
        QTest::newRow("VERSION elsewhere") << QByteArray("[CV]\nVERSION=KORA-8\n");
    }
    void refused_files() {
        QFETCH(QByteArray, content);
        const QString file = path(QStringLiteral("bad.skp"));
        write(file, content);
        Project p = fresh();
        // The project is set away from the new state, with a file name and the change mark, so
        // that any overwrite by a refused read would be visible.
        p.set_modus(Project::Mix);
        p.projektdatei = QStringLiteral("/old/p.skp");
        p.projekt_changed = true;
        // A full copy taken before reading; the loop below compares all 256 CVs against it.
        const Project before = p;
        FakeFrontend ui;
        QVERIFY(!read_project(p, file, ui, texte_));
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages[0].title, texte_[297]);
        QCOMPARE(ui.messages[0].text, texte_[297] + QStringLiteral(" '") + file + "'!");
        QCOMPARE(ui.messages[0].icon, MsgIcon::Critical);
        for (int n = 0; n < 256; ++n)
            QCOMPARE(p.cv(n), before.cv(n));
        QCOMPARE(p.projektdatei, before.projektdatei);
        QVERIFY(p.projekt_changed);
    }

    // Odd but readable input.
    void odd_files() {
        // UTF-8 with a byte-order mark, LF line ends.
        QString file = path(QStringLiteral("bom.skp"));
        // A UTF-8 byte-order mark and bare LF line ends; the description bytes are UTF-8 and must
        // come back as the QString compared below, and CV100=1 selects digital mode.
        write(file, "\xEF\xBB\xBF[SOUNDMODUL]\nVERSION=KORA-8 Tonlotse V1.30\n"
                    "[SOUND01]\nBESCHREIBUNG=Gr\xC3\xBC\xC3\x9F"
                    "e\n[CV]\nCV100=1\n");
        Project p = fresh();
        FakeFrontend ui;
        QVERIFY(read_project(p, file, ui, texte_));
        QCOMPARE(p.slot(1).beschreibung, QStringLiteral("Gr\u00fc\u00dfe"));
        QVERIFY(p.modus_digital());

        // A megabyte line and a FILENAME of 5,000 characters: values are cut at 299.
        const QByteArray lang(5000, 'x');
        // The same project and frontend are reused: the 5000-character FILENAME is cut to 299
        // characters before being joined to the folder, and a line of 1 << 20 bytes under an
        // unknown key does not stop the [CV] section after it from being read.
        file = project_file("[SOUND02]\r\nFILENAME=" + lang +
                                "\r\nJUNK=" + QByteArray(1 << 20, 'y') + "\r\n[CV]\r\nCV149=50\r\n",
                            "long.skp");
        QVERIFY(read_project(p, file, ui, texte_));
        QCOMPARE(p.slot(2).filename, path(QString(299, QLatin1Char('x'))));
        QCOMPARE(p.cv(149), 50);
        // Neither the cut nor the long line is reported to the user.
        QVERIFY(ui.messages.isEmpty());
    }

    // Yes copies the recordings from outside into the folder; an existing target is replaced
    // only after a second Yes.
    void copy_offer() {
        // Three recordings: a.wav outside, b.wav outside with an older file of the same name
        // already in the folder, and c.wav named in the folder though no such file is written.
        const QString outside = path(QStringLiteral("outside/"));
        const QString folder = path(QStringLiteral("proj/"));
        write(outside + QStringLiteral("a.wav"), "AAA");
        write(outside + QStringLiteral("b.wav"), "BBB");
        write(folder + QStringLiteral("b.wav"), "old");
        Project p = fresh();
        p.slot(1).filename = outside + QStringLiteral("a.wav");
        p.slot(2).filename = outside + QStringLiteral("b.wav");
        p.slot(7).filename = folder + QStringLiteral("c.wav");

        FakeFrontend ui;
        // Yes answers the copy offer, then No answers the question about replacing the folder's
        // b.wav.
        ui.answers = {MsgAnswer::Yes, MsgAnswer::No};
        QVERIFY(write_project(p, folder + QStringLiteral("p.skp"), ui, texte_));
        // Two messages only, the offer and one replace question for b.wav; a.wav has no target yet
        // and c.wav is already in the folder, so neither asks.
        QCOMPARE(ui.messages.size(), 2);
        QCOMPARE(ui.messages[0].title, texte_[306]);
        QCOMPARE(ui.messages[0].text,
                 texte_[308] + "\r\n\r\n" + texte_[309] + folder + texte_[310]);
        QCOMPARE(ui.messages[1].title, texte_[307]);
        QCOMPARE(ui.messages[1].text, texte_[292] + folder + "b.wav" + texte_[311] + "\r\n\r\n" +
                                          texte_[312] + outside + "b.wav" + texte_[313]);
        // After the copy the slot points into the folder, and the saved file stores it bare, as in
        // the other tests.
        QCOMPARE(p.slot(1).filename, folder + QStringLiteral("a.wav"));
        QCOMPARE(p.slot(2).filename, outside + QStringLiteral("b.wav")); // No: unchanged
        QFile copy(folder + QStringLiteral("a.wav"));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), QByteArray("AAA"));
        ProfileFile f;
        f.load(folder + QStringLiteral("p.skp"));
        QCOMPARE(f.value(QStringLiteral("SOUND01"), QStringLiteral("FILENAME")),
                 QStringLiteral("a.wav"));
        // A successful write adopts the path and folder and clears the change mark.
        QCOMPARE(p.projektdatei, folder + QStringLiteral("p.skp"));
        QCOMPARE(p.projektordner, folder);
        QVERIFY(!p.projekt_changed);

        // The next save asks again only for what is still outside; No copies nothing.
        FakeFrontend again;
        // A frontend with no queued answers; its single message is the copy offer, since b.wav is
        // the only recording still outside.
        QVERIFY(write_project(p, folder + QStringLiteral("p.skp"), again, texte_));
        QCOMPARE(again.messages.size(), 1);
        QCOMPARE(p.slot(2).filename, outside + QStringLiteral("b.wav"));

        // Yes to both questions replaces the file in the folder.
        FakeFrontend yes;
        // Yes to the offer and Yes to the replace question: b.wav in the folder now holds the
        // outside content, and no .part file remains beside it.
        yes.answers = {MsgAnswer::Yes, MsgAnswer::Yes};
        QVERIFY(write_project(p, folder + QStringLiteral("p.skp"), yes, texte_));
        QCOMPARE(p.slot(2).filename, folder + QStringLiteral("b.wav"));
        QCOMPARE(test_files::read_bytes(folder + QStringLiteral("b.wav")), QByteArray("BBB"));
        QVERIFY(!QFile::exists(folder + QStringLiteral("b.wav.part")));
    }

    // Save as into a write-protected folder warns and writes nothing.
    void read_only_folder() {
        // The folder is made read and execute only for everyone, so creating p.skp in it fails.
        const QString folder = path(QStringLiteral("ro"));
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                          QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        Project p = fresh();
        p.projektdatei = QStringLiteral("/old/p.skp");
        p.projekt_changed = true;
        Settings settings;
        FileDialogState dialog;
        FakeFrontend ui;
        // save_answers supplies the file the save dialog returns.
        ui.save_answers = {folder + QStringLiteral("/p.skp")};
        ProjectCommands commands(p, settings, dialog, ui, texte_);
        QVERIFY(!commands.save_as());
        // Write access is restored before any check, so that a failing comparison, which leaves
        // the test at once, does not leave a folder the temporary directory cannot remove.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // One warning built from texts 275 to 278 with the folder and its '/' between; no file
        // appears, and the old file name and change mark stay.
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages[0].title, texte_[275]);
        QCOMPARE(ui.messages[0].text,
                 texte_[276] + folder + "/" + texte_[277] + "\r\n\r\n" + texte_[278]);
        QVERIFY(!QFile::exists(folder + QStringLiteral("/p.skp")));
        QCOMPARE(p.projektdatei, QStringLiteral("/old/p.skp"));
        QVERIFY(p.projekt_changed);
    }

    // Any other failure is told as it is: the system's reason with the path, never the
    // warning of a write-protected folder.
    void other_write_failures_name_the_cause_data() {
        // target is relative to the temporary folder, language is the index passed to
        // apply_language, and cause is the reason expected after the path and a colon.
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("cause");
        QTest::newRow("missing folder") << "nowhere/p.skp" << 0 << "No such file or directory";
        QTest::newRow("target is a folder, English") << "folder" << 1 << "Is a directory";
        // The reason stays in English for every language row; only the surrounding texts come from
        // the chosen table.
        QTest::newRow("file is a FIFO, French") << "fifo" << 2 << "Not a regular file";
    }
    void other_write_failures_name_the_cause() {
        QFETCH(QString, target);
        QFETCH(int, language);
        QFETCH(QString, cause);
        // Rows share the temporary folder, so the folder and FIFO are made once and later rows
        // find them; mkfifo fails on a name that already exists.
        QDir().mkpath(path(QStringLiteral("folder")));
        if (!QFile::exists(path(QStringLiteral("fifo"))))
            QVERIFY(mkfifo(QFile::encodeName(path(QStringLiteral("fifo"))).constData(), 0600) == 0);
        // A separate table per row, so apply_language does not alter texte_ for the other tests.
        TextTable texte;
        texte.apply_language(language);
        Project p = fresh();
        Settings settings;
        FileDialogState dialog;
        FakeFrontend ui;
        ProjectCommands commands(p, settings, dialog, ui, texte);
        // write_project on the commands object, not the free function, so the command's own error
        // handling builds the message.
        QVERIFY(!commands.write_project(path(target)));
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages[0].title, texte(texts_safety::file_not_written_title));
        // QVERIFY2 prints the actual message on failure; prefix and substring are checked because
        // the rest of the text is not fixed here.
        QVERIFY2(ui.messages[0].text.startsWith(texte(texts_safety::file_not_written)) &&
                     ui.messages[0].text.contains(path(target) + QStringLiteral(": ") + cause),
                 qPrintable(ui.messages[0].text));
        // A failed write leaves the project without a file name.
        QVERIFY(p.projektdatei.isEmpty());
    }

    // The question before a project is replaced.
    void ask_to_save() {
        // Switching to mix gives the project a change to lose, and projektdatei names where a Yes
        // will save it.
        Project p = fresh();
        p.set_modus(Project::Mix);
        p.projektdatei = path(QStringLiteral("ask.skp"));
        Settings settings;
        FileDialogState dialog;
        FakeFrontend ui;
        ProjectCommands commands(p, settings, dialog, ui, texte_);

        // Cancel aborts the new project: the mode stays mix, and the question names the file
        // between texts 273 and 274.
        ui.answers = {MsgAnswer::Cancel};
        QVERIFY(!commands.new_project());
        QVERIFY(p.modus_mix());
        QCOMPARE(ui.messages[0].text, texte_[273] + p.projektdatei + texte_[274]);

        // Yes saves to the named file first, then replaces the project with a fresh one: digital,
        // unnamed, unchanged.
        ui.answers = {MsgAnswer::Yes};
        QVERIFY(commands.new_project());
        QVERIFY(QFile::exists(path(QStringLiteral("ask.skp")))); // saved before replacing
        QVERIFY(p.modus_digital() && !p.modus_mix());
        QVERIFY(p.projektdatei.isEmpty());
        QVERIFY(!p.projekt_changed);

        // Messages are cleared so that an unwanted question would show; no answers are queued
        // either.
        ui.messages.clear();
        QVERIFY(commands.new_project()); // nothing changed: no question
        QVERIFY(ui.messages.isEmpty());

        // A never-saved project: Yes opens save as; cancelling it still goes on.
        p.set_modus(Project::Analog);
        // With no file name, Yes leads to save as; no save_answers are queued, the last message
        // shown is text 272, and the project is still replaced.
        ui.answers = {MsgAnswer::Yes};
        QVERIFY(commands.new_project());
        QCOMPARE(ui.messages.last().text, texte_[272]);
        QVERIFY(p.modus_digital());
    }

    // A file that is already there keeps everything the writer does not own.
    void save_keeps_other_content() {
        // The existing file has a comment line, a lower-case version key, a key OWN the writer
        // does not write, and a foreign section [X].
        const QString file = path(QStringLiteral("keep.skp"));
        write(file, "; comment\r\n[SOUNDMODUL]\r\nversion=alt\r\nOWN=1\r\n\r\n[X]\r\nY=2\r\n");
        Project p = fresh();
        FakeFrontend ui;
        QVERIFY(write_project(p, file, ui, texte_));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray written = f.readAll();
        // The version key keeps its spelling and place and only gets the new value; the writer's
        // own sections follow all existing content, and the last line is CV254 with the new
        // project's 127.
        QVERIFY(written.startsWith("; comment\r\n[SOUNDMODUL]\r\nversion=KORA-8 Tonlotse V1.30\r\n"
                                   "OWN=1\r\n\r\n[X]\r\nY=2\r\n[SOUND01]\r\n"));
        QVERIFY(written.endsWith("CV254=127\r\n"));
    }
};

// Runs with a QCoreApplication only, since every dialog goes through FakeFrontend.
QTEST_GUILESS_MAIN(TestProjectFile)
#include "tst_project_file.moc"
