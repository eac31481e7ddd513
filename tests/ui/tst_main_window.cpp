// The main window driven by objectName: start-up from the settings file, the save question,
// the busy state, the hidden keys, the language switch and the slot actions.

#include "core/program_version.h"
#include "link/module_link.h"
#include "main_window_rig.h"
#include "sound/test_wav.h"
#include "ui/main/column_headings.h"
#include "ui/main/sound_page.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <sys/stat.h>

// Qt Test fixture for the main window. QTEST_MAIN runs each private slot as a test case. A slot
// ending in _data supplies the rows for the slot of the same name without that suffix, which reads
// them with QFETCH or checks them by column name with QTEST.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void startup_data();
    void startup();
    void deleted_or_refused_last_project_gives_new_project_data();
    void deleted_or_refused_last_project_gives_new_project();
    void project_given_at_start_opens_in_place_of_the_last();
    void fifos_and_devices_never_hold_up_the_start_data();
    void fifos_and_devices_never_hold_up_the_start();
    void control_names();
    void close_question_data();
    void close_question();
    void new_project_cancelled_keeps_project();
    void busy_state_disables_the_controls();
    void hidden_keys();
    void language_switch_recaptions_at_once();
    void choose_and_remove_file();
    void file_field_and_outputs();
    void session_outlives_its_window();
};

// Four start-ups, mixing CRLF and LF line ends. Only the PORT=3 row names a port; there the link
// must report firmware 130, and because no search runs, the status line stays empty. A LANGUAGE
// value that is not a number must give the same file menu caption as the row with no settings
// file.
void TestMainWindow::startup_data() {
    QTest::addColumn<bool>("has_file");
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("file_menu");
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("firmware");
    QTest::addColumn<bool>("searched");

    QTest::newRow("no settings file") << false << QByteArray() << "&Datei" << 0 << 0 << true;
    QTest::newRow("PORT=3") << true << QByteArray("[RS232]\r\nPORT=3\r\n") << "&Datei" << 3 << 130
                            << false;
    QTest::newRow("LANGUAGE=2") << true << QByteArray("[SETTINGS]\nLANGUAGE=2\n") << "&Fichier" << 0
                                << 0 << true;
    QTest::newRow("LANGUAGE not a number")
        << true << QByteArray("[SETTINGS]\r\nLANGUAGE=x\r\n") << "&Datei" << 0 << 0 << true;
}

void TestMainWindow::startup() {
    QFETCH(bool, has_file);
    QFETCH(QByteArray, settings);
    QFETCH(QString, file_menu);
    // has_file chooses between the row's bytes and a null pointer, so the empty QByteArray of the
    // no-file row is never handed to the rig.
    MainWindowRig rig(has_file ? settings.constData() : nullptr);
    rig.window->start();

    QCOMPARE(rig.find<QMenu>("mnu_datei")->title(), file_menu);
    // Exactly one of the three language actions may be checked: the one whose index equals the
    // table's language number.
    const int sprache = rig.window->texte().sprache();
    for (int i = 0; i < 3; ++i)
        QCOMPARE(rig.find<QAction>(QStringLiteral("mnu_sprache_nr(%1)").arg(i))->isChecked(),
                 i == sprache);
    // The casts make both sides int, matching the int columns declared in startup_data.
    QTEST(int(rig.session.link().module_port()), "port");
    QTEST(int(rig.session.link().firmware_version()), "firmware");
    // The search leaves its verdict in the status line; without a search the line is empty.
    const QString status = rig.find<QLabel>("lab_status")->text();
    QTEST(!status.isEmpty(), "searched");
    QVERIFY(rig.window->isVisible());
    // After start the window must be on the page with index 1, with no unsaved change and no
    // visible transfer bar.
    QCOMPARE(rig.window->sound_page_index(), 1);
    QVERIFY(!rig.session.project().projekt_changed);
    QVERIFY(!rig.find<QProgressBar>("bar_uebertragung")->isVisible());
}

void TestMainWindow::deleted_or_refused_last_project_gives_new_project_data() {
    QTest::addColumn<QByteArray>("content"); // empty: the file does not exist
    QTest::addColumn<int>("messages");
    QTest::newRow("deleted") << QByteArray() << 0;
    QTest::newRow("refused") << QByteArray("[SOUNDMODUL]\r\nVERSION=Other tool\r\n") << 1;
}

// The settings name last.skp as the last project. A slot filename is planted before start, so the
// test can see that the fallback new project clears it. A missing file must give no message, and a
// file whose VERSION names another program exactly one. Both cases end untitled, with the window
// title being the version string plus Qt's [*] modified placeholder.
void TestMainWindow::deleted_or_refused_last_project_gives_new_project() {
    QFETCH(QByteArray, content);
    MainWindowRig rig("[FILES]\r\nLASTFILE=last.skp\r\n[RS232]\r\nPORT=1\r\n");
    // An empty content row leaves last.skp unwritten, so the file is absent.
    if (!content.isEmpty())
        rig.write_file(QStringLiteral("last.skp"), content);
    rig.session.project().slot(10).filename = QStringLiteral("left-over.wav");
    rig.window->start();

    QTEST(int(rig.dialogs.messages.size()), "messages");
    QCOMPARE(rig.window->windowTitle(), version_string() + QStringLiteral("[*]"));
    QCOMPARE(rig.session.project().projektdatei, QString());
    QCOMPARE(rig.find<QLabel>("lab_projekt")->text(), QString());
    QCOMPARE(rig.session.project().slot(10).filename, QString());
}

// A .skp file opened from the desktop reaches the window as MainWindowOptions::project_file.
void TestMainWindow::project_given_at_start_opens_in_place_of_the_last() {
    // The first window only serves to write last.skp and given.skp through the session's commands.
    // Both files therefore exist and could be opened, but the given one must win.
    MainWindowRig rig("[FILES]\r\nLASTFILE=last.skp\r\n[RS232]\r\nPORT=1\r\n");
    rig.window->start();
    const QString given = rig.dir.filePath(QStringLiteral("given.skp"));
    QVERIFY(rig.session.commands().write_project(rig.dir.filePath(QStringLiteral("last.skp"))));
    QVERIFY(rig.session.commands().write_project(given));

    MainWindowOptions options;
    options.program_folder = rig.folder();
    options.dialogs = &rig.dialogs;
    options.use_system_ports = false;
    options.project_file = given;
    // A second session and window, independent of the rig's, sharing only its folder and dialog
    // recorder.
    WindowSession session;
    MainWindow window(session, options);
    window.start();
    QCOMPARE(session.project().projektdatei, given);
    // Opening the given file must raise no message, and neither must passing over last.skp.
    QVERIFY(rig.dialogs.messages.isEmpty());
}

// A settings file or a last project that is a FIFO or a device: the window comes up as
// without it (a last project that is no regular file counts as gone, quietly).
void TestMainWindow::fifos_and_devices_never_hold_up_the_start_data() {
    QTest::addColumn<QString>("file");    // the settings file or the last project
    QTest::addColumn<QString>("special"); // "fifo" or a device
    QTest::newRow("settings fifo") << "soundmodul.ini"
                                   << "fifo";
    QTest::newRow("settings /dev/zero") << "soundmodul.ini"
                                        << "/dev/zero";
    QTest::newRow("last project fifo") << "last.skp"
                                       << "fifo";
    QTest::newRow("last project /dev/zero") << "last.skp"
                                            << "/dev/zero";
}

// A FIFO is made with mkfifo; a device is reached by a symbolic link placed at the expected name.
// Opening a FIFO with no writer can block and /dev/zero never ends, so start is timed. It must
// finish within five seconds, show the window, raise no message and load no project.
void TestMainWindow::fifos_and_devices_never_hold_up_the_start() {
    QFETCH(QString, file);
    QFETCH(QString, special);
    // Only the last-project rows write settings naming last.skp. For the settings rows the rig
    // gets no settings, so the special file alone occupies soundmodul.ini.
    const bool last = file == QLatin1String("last.skp");
    MainWindowRig rig(last ? "[FILES]\r\nLASTFILE=last.skp\r\n[RS232]\r\nPORT=1\r\n" : nullptr);
    const QString where = rig.dir.filePath(file);
    if (special == QLatin1String("fifo"))
        QVERIFY(mkfifo(QFile::encodeName(where).constData(), 0600) == 0);
    else
        QVERIFY(QFile::link(special, where));
    QElapsedTimer clock;
    clock.start();
    rig.window->start();
    QVERIFY(clock.elapsed() < 5000);
    QVERIFY(rig.window->isVisible());
    QVERIFY(rig.dialogs.messages.isEmpty());
    QCOMPARE(rig.session.project().projektdatei, QString());
}

// Every listed objectName must resolve. Indexed controls use the form name(index), and a sample of
// first, last and middle indices is checked.
void TestMainWindow::control_names() {
    MainWindowRig rig("[RS232]\r\nPORT=1\r\n");
    rig.window->start();
    const QStringList widgets = {"frm_main",
                                 "ts_1",
                                 "pic_sounds",
                                 "pic_konfig_1",
                                 "ts_konfig",
                                 "fra_status",
                                 "lab_status",
                                 "lab_uebertragung",
                                 "bar_uebertragung",
                                 "fra_speicherbelegung",
                                 "lab_speicher",
                                 "shp_speicher(0)",
                                 "shp_speicher(1)",
                                 "cmd_daten_uebertragen",
                                 "cmd_konfiguration_uebertragen",
                                 "pic_label_sound",
                                 "lab_ausgeloest",
                                 "Label5",
                                 "lab_projekt",
                                 "scroll_sound",
                                 "pic_sound(0)",
                                 "pic_sound(15)",
                                 "lab_beschreibung(3)",
                                 "txt_filename(15)",
                                 "cmd_open(3)",
                                 "cmd_delete(7)",
                                 "cmd_play(15)",
                                 "opt_mode1(0)",
                                 "opt_mode4(15)",
                                 "chk_ausgang1(0)",
                                 "chk_ausgang7(15)",
                                 "chk_ausgang5(12)",
                                 "lab_samplerate(9)",
                                 "lab_laenge(9)",
                                 "lab_mem(9)"};
    for (const QString& name : widgets) {
        // frm_main is the window's own name, and findChild searches only children, so that name is
        // compared directly.
        const bool found = name == "frm_main" ? rig.window->objectName() == name
                                              : rig.window->findChild<QWidget*>(name) != nullptr;
        QVERIFY2(found, qPrintable(name));
    }
    const QStringList actions = {"mnu_datei_neu",
                                 "mnu_datei_oeffnen",
                                 "mnu_datei_speichern",
                                 "mnu_datei_speichernunter",
                                 "mnu_datei_tonlotse_laden",
                                 "mnu_datei_firmware_laden",
                                 "mnu_datei_firmwareupdate",
                                 "mnu_datei_sounds_laden",
                                 "mnu_datei_klang_depot",
                                 "mnu_datei_beenden",
                                 "mnu_schnittstelle_suchen",
                                 "mnu_sprache_nr(0)",
                                 "mnu_sprache_nr(2)",
                                 "mnu_hilfe_bedienungsanleitung",
                                 "mnu_hilfe_diagnose",
                                 "mnu_hilfe_info"};
    // Each action must exist and already carry a non-empty caption after start.
    for (const QString& name : actions) {
        auto* a = rig.window->findChild<QAction*>(name);
        QVERIFY2(a && !a->text().isEmpty(), qPrintable(name));
    }
    // Accelerators come with the captions.
    QCOMPARE(rig.find<QAction>("mnu_datei_oeffnen")->text(), QStringLiteral("Projekt ö&ffnen"));
    // The page tab bar must hold five tabs and the configuration tab widget six.
    QCOMPARE(rig.find<QTabBar>("ts_1")->count(), 5);
    QCOMPARE(rig.find<QTabWidget>("ts_konfig")->count(), 6);
}

// Each row maps the answer to the save question onto whether close() succeeds.
void TestMainWindow::close_question_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::newRow("Cancel") << int(MsgAnswer::Cancel) << false;
    QTest::newRow("No") << int(MsgAnswer::No) << true;
    // A never-saved project: Yes opens save-as, which the user cancels; the program closes.
    QTest::newRow("Yes, save-as cancelled") << int(MsgAnswer::Yes) << true;
}

// With the project marked changed, close asks one Yes/No/Cancel question using texts 271 and 272.
// The settings file is truncated first, so a non-zero size afterwards shows that close wrote the
// settings, which must happen exactly when the window closes. No .skp may appear in the folder,
// even after Yes.
void TestMainWindow::close_question() {
    QFETCH(int, answer);
    QFETCH(bool, closed);
    MainWindowRig rig("[RS232]\r\nPORT=1\r\n");
    rig.window->start();
    // Emptied (portable use stays): closing writes the settings into it again.
    QVERIFY(QFile::resize(rig.dir.filePath("soundmodul.ini"), 0));
    rig.session.project().projekt_changed = true;
    // One queued reply for the one question close is expected to ask.
    rig.dialogs.answers = {MsgAnswer(answer)};

    QCOMPARE(rig.window->close(), closed);
    QCOMPARE(rig.dialogs.messages.size(), 1);
    QCOMPARE(rig.dialogs.messages[0].title, rig.window->texte()[271]);
    QCOMPARE(rig.dialogs.messages[0].text, rig.window->texte()[272]);
    QCOMPARE(rig.dialogs.messages[0].buttons, MsgButtons::YesNoCancel);
    QCOMPARE(QFileInfo(rig.dir.filePath("soundmodul.ini")).size() > 0, closed);
    QCOMPARE(rig.window->isVisible(), !closed);
    QCOMPARE(QDir(rig.folder()).entryList({"*.skp"}), QStringList());
}

// Cancel on the save question must keep the slot; No must discard it and clear the changed flag.
// Each call asks once, hence two messages. The later close, with nothing changed, adds none and
// still writes LASTFILE into the settings.
void TestMainWindow::new_project_cancelled_keeps_project() {
    MainWindowRig rig("[RS232]\r\nPORT=1\r\n");
    rig.window->start();
    Project& p = rig.session.project();
    p.slot(10).filename = QStringLiteral("/x/kept.wav");
    p.projekt_changed = true;
    rig.dialogs.answers = {MsgAnswer::Cancel};
    rig.window->mnu_datei_neu_Click();
    QCOMPARE(p.slot(10).filename, QStringLiteral("/x/kept.wav"));
    rig.dialogs.answers = {MsgAnswer::No};
    rig.window->mnu_datei_neu_Click();
    QCOMPARE(p.slot(10).filename, QString());
    QVERIFY(!p.projekt_changed);
    QCOMPARE(rig.dialogs.messages.size(), 2);
    // Closing without changes asks nothing and writes the settings.
    QVERIFY(rig.window->close());
    QCOMPARE(rig.dialogs.messages.size(), 2);
    QVERIFY(rig.settings_file().contains("LASTFILE="));
}

// enter_busy must disable the transfer buttons, both tab controls, the per-row open, delete and
// play buttons, and all four menus. The filename fields, output boxes, mode buttons and scroll bar
// stay enabled. The loop runs busy first, so the second pass checks that leave_busy re-enables
// exactly the locked group.
void TestMainWindow::busy_state_disables_the_controls() {
    MainWindowRig rig("[RS232]\r\nPORT=1\r\n");
    rig.window->start();
    const QStringList locked = {"cmd_daten_uebertragen",
                                "cmd_konfiguration_uebertragen",
                                "ts_1",
                                "ts_konfig",
                                "cmd_open(0)",
                                "cmd_delete(5)",
                                "cmd_play(15)"};
    const QStringList free = {"txt_filename(0)", "chk_ausgang1(0)", "opt_mode1(6)", "scroll_sound"};
    const QStringList menus = {"mnu_datei", "mnu_schnittstelle", "mnu_sprache", "mnu_hilfe"};

    for (bool busy : {true, false}) {
        if (busy)
            rig.session.busy().enter_busy();
        else
            rig.session.busy().leave_busy();
        for (const QString& name : locked)
            QVERIFY2(rig.find<QWidget>(name)->isEnabled() != busy, qPrintable(name));
        for (const QString& name : free)
            QVERIFY2(rig.find<QWidget>(name)->isEnabled(), qPrintable(name));
        for (const QString& name : menus)
            QVERIFY2(rig.find<QMenu>(name)->menuAction()->isEnabled() != busy, qPrintable(name));
    }
}

// While busy, F12 on a filename field and F11 on the window must do nothing: no diagnostics
// signal, no pruefmodus on the link and no message. After leave_busy, F12 must emit
// open_diagnostics_requested once and turn pruefmodus on.
void TestMainWindow::hidden_keys() {
    MainWindowRig rig("[RS232]\r\nPORT=1\r\n");
    rig.window->start();
    int diagnostics = 0;
    // The counter is captured by reference, and the connection ends with the window.
    QObject::connect(rig.window.get(), &MainWindow::open_diagnostics_requested,
                     [&] { ++diagnostics; });

    rig.session.busy().enter_busy();
    QTest::keyClick(rig.find<QLineEdit>("txt_filename(0)"), Qt::Key_F12);
    QTest::keyClick(rig.window.get(), Qt::Key_F11);
    QCOMPARE(diagnostics, 0);
    QVERIFY(!rig.session.link().pruefmodus());
    QVERIFY(rig.dialogs.messages.isEmpty());
    rig.session.busy().leave_busy();

    QTest::keyClick(rig.find<QLineEdit>("txt_filename(0)"), Qt::Key_F12);
    QCOMPARE(diagnostics, 1);
    QVERIFY(rig.session.link().pruefmodus());
    // F11 is the sound button: with no slot filled it refuses with text #287.
    QTest::keyClick(rig.window.get(), Qt::Key_F11);
    QCOMPARE(rig.dialogs.messages.size(), 1);
    QCOMPARE(rig.dialogs.messages[0].title, rig.window->texte()[287]);
}

void TestMainWindow::language_switch_recaptions_at_once() {
    MainWindowRig rig("[RS232]\r\nPORT=1\r\n");
    rig.window->start();
    // Page 1 is shown first so the column headings exist; the German headings are kept for
    // comparison after the switch.
    rig.find<QTabBar>("ts_1")->setCurrentIndex(1);
    const QStringList german = rig.window->sound_page()->headings()->headings();
    QCOMPARE(german.first(), QStringLiteral("Einmal/Komplett"));
    QCOMPARE(german.at(4), QStringLiteral("Ausgang 1"));

    int applied = 0;
    connect(rig.window.get(), &MainWindow::language_applied, [&] { ++applied; });
    // Triggering language action 1 must emit language_applied once and recaption menus, tabs,
    // buttons, labels, tooltips and headings immediately.
    rig.find<QAction>("mnu_sprache_nr(1)")->trigger();
    const TextTable& t = rig.window->texte();
    QCOMPARE(t.sprache(), 1);
    QCOMPARE(applied, 1);
    QCOMPARE(rig.find<QMenu>("mnu_datei")->title(), QStringLiteral("&File"));
    QCOMPARE(rig.find<QAction>("mnu_datei_beenden")->text(), QStringLiteral("Clos&e"));
    QCOMPARE(rig.find<QAction>("mnu_sprache_nr(2)")->text(), QStringLiteral("&Français"));
    QVERIFY(rig.find<QAction>("mnu_sprache_nr(1)")->isChecked());
    QVERIFY(!rig.find<QAction>("mnu_sprache_nr(0)")->isChecked());
    // These compare against table entries rather than literal strings, so they follow the table's
    // content for language 1.
    QCOMPARE(rig.find<QTabBar>("ts_1")->tabText(1), t[20]);
    QCOMPARE(rig.find<QTabWidget>("ts_konfig")->tabText(5), t[29]);
    QCOMPARE(rig.find<QPushButton>("cmd_daten_uebertragen")->text(), t[43]);
    QCOMPARE(rig.find<QLabel>("Label5")->text(), t[68]);
    QCOMPARE(rig.find<QToolButton>("cmd_play(11)")->toolTip(), QStringLiteral("Play sound file"));
    const QStringList english = rig.window->sound_page()->headings()->headings();
    // Heading 4 is built from text 51 followed by " 1", and it must differ from the German heading
    // it replaced.
    QCOMPARE(english.at(4), t[51] + " 1");
    QVERIFY(english.at(4) != german.at(4));
    // The rows are filled again from the new table.
    QCOMPARE(rig.find<QLabel>("lab_beschreibung(15)")->text(),
             rig.window->sound_page()->rows().label[15]);
    QVERIFY(rig.find<QLabel>("lab_beschreibung(0)")->text() != QString());
}

void TestMainWindow::choose_and_remove_file() {
    MainWindowRig rig("[RS232]\r\nPORT=1\r\n");
    rig.window->start();
    Project& p = rig.session.project();
    p.projektordner = rig.folder() + '/';
    const QString wav = rig.dir.filePath("horn.wav");
    // The WAV is written with 11025 as a parameter, and the samplerate label is later expected to
    // show 11kHz for it.
    QVERIFY(test_wav::write_mono(wav, 5000, 11025));
    rig.find<QTabBar>("ts_1")->setCurrentIndex(1); // slots 10..25
    // Only one path is queued, so the second click on cmd_open(0) finds none and behaves as a
    // cancelled dialog.
    rig.dialogs.open_answers = {wav};

    rig.find<QToolButton>("cmd_open(0)")->click();
    const TextTable& t = rig.window->texte();
    // Row 0 on tab 1 maps to slot 10, so the chosen full path lands in slot 10 while the field
    // shows only the file name.
    QCOMPARE(p.slot(10).filename, wav);
    QCOMPARE(rig.find<QLineEdit>("txt_filename(0)")->text(), QStringLiteral("horn.wav"));
    QCOMPARE(rig.find<QLabel>("lab_samplerate(0)")->text(), QStringLiteral("11kHz"));
    // The status line must be texts 230, 231 and 232 joined in that order.
    QCOMPARE(rig.find<QLabel>("lab_status")->text(), QString(t[230] + t[231] + t[232]));
    // After the sound change the configuration upload button must be disabled, and both change
    // flags must be set.
    QVERIFY(!rig.find<QPushButton>("cmd_konfiguration_uebertragen")->isEnabled());
    QVERIFY(p.projekt_changed && p.sounddaten_changed);
    QVERIFY(rig.window->findChild<QWidget*>("fra_speicherbelegung")->isVisible());

    // A cancelled dialog changes nothing.
    rig.find<QToolButton>("cmd_open(0)")->click();
    QCOMPARE(p.slot(10).filename, wav);

    rig.find<QToolButton>("cmd_delete(0)")->click();
    QCOMPARE(p.slot(10).filename, QString());
    QCOMPARE(rig.find<QLineEdit>("txt_filename(0)")->text(), QString());
    // After delete the row's labels fall back to zero values, and the samplerate label reads 0kHz.
    QCOMPARE(rig.find<QLabel>("lab_samplerate(0)")->text(), QStringLiteral("0kHz"));
    QCOMPARE(rig.find<QLabel>("lab_mem(0)")->text().left(1), QStringLiteral("0"));
    // Delete clears only the slot; the file itself stays on disk.
    QVERIFY(QFile::exists(wav));

    // Play on an empty row does nothing: the window is never locked.
    int locked = 0;
    // The 1 ms probe can only count if play runs an event loop while the busy state is entered.
    // Zero means no busy period was ever observed.
    QTimer probe;
    connect(&probe, &QTimer::timeout, [&] { locked += rig.session.busy().is_busy(); });
    probe.start(1);
    rig.find<QToolButton>("cmd_play(0)")->click();
    QCOMPARE(locked, 0);
}

void TestMainWindow::file_field_and_outputs() {
    MainWindowRig rig("[RS232]\r\nPORT=1\r\n");
    rig.window->start();
    Project& p = rig.session.project();
    p.projektordner = rig.folder() + '/';
    rig.find<QTabBar>("ts_1")->setCurrentIndex(1);
    const TextTable& t = rig.window->texte();

    // A bare name refers to the project folder.
    QTest::keyClicks(rig.find<QLineEdit>("txt_filename(1)"), "bare.wav");
    // projektordner ends in '/', so the expected path is the folder, then the slash, then
    // bare.wav.
    QCOMPARE(p.slot(11).filename, p.projektordner + "bare.wav");

    // The hidden word in the first row opens the debugger and empties the field.
    int debugger = 0;
    QObject::connect(rig.window.get(), &MainWindow::open_debugger_requested, [&] { ++debugger; });
    QTest::keyClicks(rig.find<QLineEdit>("txt_filename(0)"), "kiwi");
    QCOMPARE(debugger, 1);
    QCOMPARE(rig.find<QLineEdit>("txt_filename(0)")->text(), QString());

    // Ticking "Ausgang 3" sets bit 2 and shows the configuration notice.
    rig.find<QLabel>("lab_status")->clear();
    p.projekt_changed = false;
    rig.find<QCheckBox>("chk_ausgang3(2)")->click();
    // Row 2 on tab 1 is slot 12. Output 3 is bit 2, so the mask is 0x04.
    QCOMPARE(p.slot(12).ausgang & 0x04, 0x04);
    QCOMPARE(rig.find<QLabel>("lab_status")->text(),
             QString(t[233] + t[234] + t[235] + t[236]).replace("\r\n", "\n"));
    QVERIFY(p.projekt_changed);
    rig.find<QRadioButton>("opt_mode3(6)")->click();
    // The third mode button in row 6 (slot 16) is stored as mode value 2, one less than its
    // number.
    QCOMPARE(int(p.slot(16).mode), 2);

    // Filling the page with the same values is no edit.
    rig.find<QLabel>("lab_status")->clear();
    p.projekt_changed = false;
    // ts_1_Click refills the page from the project. The controls must keep their state, while the
    // change flag and status line stay as just cleared.
    rig.window->ts_1_Click();
    QVERIFY(rig.find<QCheckBox>("chk_ausgang3(2)")->isChecked());
    QVERIFY(rig.find<QRadioButton>("opt_mode3(6)")->isChecked());
    QVERIFY(!p.projekt_changed);
    QCOMPARE(rig.find<QLabel>("lab_status")->text(), QString());

    // Page 1 scrolled to the end shows the gear changes.
    rig.find<QTabBar>("ts_1")->setCurrentIndex(0);
    auto* scroll = rig.find<QScrollBar>("scroll_sound");
    scroll->setValue(scroll->maximum());
    const PageRows& rows = rig.window->sound_page()->rows();
    // On tab 0 with the scroll bar at its maximum, the last visible row must belong to slot 62.
    QCOMPARE(rows.slot[rows.visible - 1], 62);
}

// The session outlives the window that showed it: afterwards nothing the session does (its
// busy state, front end, undo history, file commands) reaches into the window.
void TestMainWindow::session_outlives_its_window() {
    MainWindowRig rig("[RS232]\r\nPORT=1\r\n");
    rig.window->start();
    // reset destroys the window while the rig keeps the session. Every later call on the session
    // must then run with no window present and raise no dialog.
    rig.window.reset();

    rig.session.busy().enter_busy();
    rig.session.busy().leave_busy();
    rig.session.frontend().set_status(QStringLiteral("after the window"));
    rig.session.frontend().show_progress(QStringLiteral("after the window"), 1, 2);
    Project& project = rig.session.project();
    project.slot(1).filename = QStringLiteral("after.wav");
    rig.session.history().commit();
    // The changed flag is cleared so that new_project asks nothing and simply empties slot 1.
    project.projekt_changed = false;
    QVERIFY(rig.session.commands().new_project());
    QCOMPARE(project.slot(1).filename, QString());
    QVERIFY(rig.dialogs.messages.isEmpty());
}

// QTEST_MAIN supplies main(), creates the application object and runs all test slots of the
// fixture.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
