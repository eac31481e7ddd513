// The main window's conveniences through real events, in German, English and French: undo
// and redo of every kind of edit, the file shortcuts, the changed mark in the title, recent
// projects, dropping a project, Qt's own texts, the help line, Play without audio and the
// time left of a transfer.

#include "main_window_rig.h"
#include "sound/test_wav.h"
#include "text/texts_window.h"
#include "ui/main/config_cv_field.h"
#include "ui/main/config_editor.h"
#include "ui/main/sound_page.h"
#include "ui/main/sound_player.h"
#include "ui/main/sound_row.h"
#include "ui/main/status_frame.h"
#include "ui/main/step_chart.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Builds the settings file the rig starts from, with CRLF line ends and the language index put
// into LANGUAGE; for example sprache 2 gives "[SETTINGS]\r\nLANGUAGE=2\r\n[RS232]\r\nPORT=1\r\n".
// The text is plain ASCII, so Latin-1 keeps it byte for byte.
QByteArray settings_in(int sprache) {
    return QStringLiteral("[SETTINGS]\r\nLANGUAGE=%1\r\n[RS232]\r\nPORT=1\r\n")
        .arg(sprache)
        .toLatin1();
}

// Gives each data-driven slot that calls this a "sprache" column and three rows, 0, 1 and 2, named
// after their languages. The test therefore runs once per language, and a failure names its row.
void add_languages() {
    QTest::addColumn<int>("sprache");
    QTest::newRow("Deutsch") << 0;
    QTest::newRow("English") << 1;
    QTest::newRow("Français") << 2;
}

// Adds a ConfigEditor on the session and window before start(). It then sizes and activates the
// window, so that keyboard shortcuts and mouse clicks in the tests reach real widgets.
struct Rig : MainWindowRig {
    explicit Rig(int sprache) : MainWindowRig(settings_in(sprache).constData()) {
        new ConfigEditor(session, *window);
        window->start();
        // The test screen is small: a window as on a common screen, so the mouse reaches the
        // whole configuration page.
        window->resize(window->sizeHint().expandedTo(QSize(1280, 900)));
        // Shortcuts and QApplication::focusWidget depend on an active window. If activation fails,
        // the rig only warns and the test goes on.
        QApplication::setActiveWindow(window.get());
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("the window did not become active");
    }
    Project& p() { return session.project(); }
    // Sends the combination `times` times to the widget that has focus, as a keyboard would. When
    // nothing has focus, the keys go to the main window instead.
    void keys(QKeyCombination combination, int times = 1) {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget()
                                                        : window.get(),
                            combination.key(), combination.keyboardModifiers());
    }
    // Clicks at the widget's centre with the left button and no modifiers.
    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    // Selects the top tab bar's page first and then the configuration sub-tab. config defaults to
    // 0, so tab(1) also resets the sub-tab.
    void tab(int ts_1, int config = 0) {
        find<QTabBar>("ts_1")->setCurrentIndex(ts_1);
        window->config_tabs()->setCurrentIndex(config);
    }
};

// Returns a new QMimeData that the caller owns, with one local-file URL per path. drop_on holds it
// in a unique_ptr for the length of both events.
QMimeData* urls(const QStringList& paths) {
    auto* data = new QMimeData;
    QList<QUrl> list;
    for (const QString& path : paths)
        list << QUrl::fromLocalFile(path);
    data->setUrls(list);
    return data;
}

// Drags `paths` onto the window's centre; true when the window took the drop.
bool drop_on(QWidget* window, const QStringList& paths) {
    // The enter and drop events only refer to the data, so it must outlive both sendEvent calls.
    std::unique_ptr<QMimeData> data(urls(paths));
    const QPoint at = window->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(window, &enter);
    // The drop is sent only after an accepted drag-enter, as in a real drag. A window that refuses
    // the enter never sees the drop.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(window, &drop);
    return drop.isAccepted();
}

// Qt's own strings in the order German, English, French, matching the sprache indices 0, 1 and 2.
// qt_texts_follow_the_language checks them against a message box button and the QFileDialog
// translation.
const Trilingual qt_yes{"&Ja", "&Yes", "&Oui"};
const Trilingual qt_look_in{"Suchen in:", "Look in:", "Voir dans :"};

} // namespace

class TestWindowConveniences : public QObject {
    Q_OBJECT
private slots:
    void undo_and_redo_of_real_edits_data() { add_languages(); }
    // Every kind of edit through the mouse and keyboard, each one step; Ctrl+Z back to the
    // start clears the changed mark, Ctrl+Shift+Z forward restores the end.
    void undo_and_redo_of_real_edits() {
        QFETCH(int, sprache);
        Rig rig(sprache);
        const TextTable& t = rig.window->texte();
        QCOMPARE(rig.find<QMenu>("mnu_bearbeiten")->title(), t(txt_menu_edit));
        auto* undo = rig.find<QAction>("mnu_bearbeiten_rueckgaengig");
        auto* redo = rig.find<QAction>("mnu_bearbeiten_wiederholen");
        QCOMPARE(undo->text(), t(txt_undo));
        QCOMPARE(redo->text(), t(txt_redo));
        QVERIFY(!undo->isEnabled() && !redo->isEnabled());
        QVERIFY(!rig.window->isWindowModified());
        QVERIFY(rig.window->windowTitle().contains(QStringLiteral("[*]")));

        // Three forward gears chosen with the keyboard, so that the chart has a handle.
        const Project start = rig.p();
        // This page holds cmb_fg_vw, cv 221 and the step chart. From the first entry, Home then
        // two Downs select index 2, which the test expects as CV 224 = 2.
        rig.tab(4, 5);
        auto* gears = rig.find<QComboBox>("cmb_fg_vw");
        gears->setFocus();
        QTest::keyClick(gears, Qt::Key_Home);
        QTest::keyClick(gears, Qt::Key_Down);
        QTest::keyClick(gears, Qt::Key_Down);
        QCOMPARE(rig.p().cv(224), 2);
        // states[0] is the state after the gear set-up. Each later entry is the state after
        // exactly one more edit, so that index i can be compared after each single undo.
        std::vector<Project> states{rig.p()};

        // Typing in a field: one step for the whole number.
        CvField* field = rig.find<CvField>("txt_cv(221)");
        field->setFocus();
        // Selecting everything makes "42" replace the old value instead of being inserted into it.
        // Tab leaves the field, which the test expects to commit the whole number as one step.
        field->selectAll();
        QTest::keyClicks(field, "42");
        QTest::keyClick(field, Qt::Key_Tab);
        QCOMPARE(rig.p().cv(221), 42);
        states.push_back(rig.p());

        // A drag of the chart: one step however far it goes.
        StepChart* chart = step_chart(*rig.window);
        // The handle sits at x = CV 226 and y = 40 in chart units. The drag passes x = 170, 160
        // and 150 and is released at 150, so CV 226 must end at 150 after several moves but one
        // history step.
        const QPoint handle = chart->to_pixels({double(rig.p().cv(226)), 40});
        QTest::mouseMove(chart, handle);
        QTest::mousePress(chart, Qt::LeftButton, {}, handle);
        for (int x : {170, 160, 150})
            QTest::mouseMove(chart, chart->to_pixels({double(x), 250}));
        QTest::mouseRelease(chart, Qt::LeftButton, {}, chart->to_pixels({150, 250}));
        QCOMPARE(rig.p().cv(226), 150);
        states.push_back(rig.p());

        // A recording chosen and removed, a play mode and an output of a sound row.
        rig.tab(1);
        const QString wav = rig.dir.filePath("horn.wav");
        // The dialog stub returns this path as the next open answer. Row 0 on tab 1 is slot 10,
        // which is why slot(10) is checked.
        QVERIFY(test_wav::write_mono(wav, 5000, 11025));
        rig.dialogs.open_answers = {wav};
        rig.click(rig.find<QToolButton>("cmd_open(0)"));
        QCOMPARE(rig.p().slot(10).filename, wav);
        states.push_back(rig.p());
        rig.click(rig.find<QRadioButton>("opt_mode3(6)"));
        states.push_back(rig.p());
        rig.click(rig.find<QCheckBox>("chk_ausgang3(2)"));
        states.push_back(rig.p());
        // Deleting the recording clears the slot's file name. It is the last of the six
        // single-step edits after the set-up.
        rig.click(rig.find<QToolButton>("cmd_delete(0)"));
        QVERIFY(rig.p().slot(10).filename.isEmpty());
        states.push_back(rig.p());
        QVERIFY(rig.window->isWindowModified());

        // Back to the state after the set-up, one step each.
        rig.window->setFocus();
        // With seven states (indices 0 to 6), i runs from 5 down to 0, and each Ctrl+Z must bring
        // back states[i]. The failure message prints i.
        for (int i = int(states.size()) - 2; i >= 0; --i) {
            rig.keys(QKeyCombination(Qt::CTRL, Qt::Key_Z));
            QVERIFY2(rig.p().same_content(states[i]), qPrintable(QString::number(i)));
        }
        // Checks the widgets as well as the model: after the undos the file name box is empty and
        // the CV field shows states[0]'s value again.
        QCOMPARE(rig.find<QLineEdit>("txt_filename(0)")->text(), QString());
        QCOMPARE(rig.find<CvField>("txt_cv(221)")->text(), QString::number(states[0].cv(221)));
        // The remaining undos take back the gear set-up, however many steps it made. The guard of
        // 5 stops the loop if undo never becomes disabled.
        for (int guard = 0; undo->isEnabled() && guard < 5; ++guard)
            rig.keys(QKeyCombination(Qt::CTRL, Qt::Key_Z));
        QVERIFY(rig.p().same_content(start));
        // Back at the start state, the project's changed flag and the window's modified mark are
        // both cleared, while redo stays available.
        QVERIFY(!rig.p().projekt_changed);
        QVERIFY(!rig.window->isWindowModified());
        QVERIFY(!undo->isEnabled());
        QVERIFY(redo->isEnabled());

        // Redoes everything. The guard of 20 covers all the steps recorded above and bounds the
        // loop if redo never becomes disabled.
        for (int guard = 0; redo->isEnabled() && guard < 20; ++guard)
            rig.keys(QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z));
        QVERIFY(rig.p().same_content(states.back()));
        QVERIFY(rig.window->isWindowModified());
        QVERIFY(!redo->isEnabled());
        // The restored recording is shown (and analysed) on its row again after a redo.
        rig.keys(QKeyCombination(Qt::CTRL, Qt::Key_Z));
        QCOMPARE(rig.find<QLineEdit>("txt_filename(0)")->text(), wav);
        QCOMPARE(rig.find<QLabel>("lab_samplerate(0)")->text(), QStringLiteral("11kHz"));
    }

    void undo_inside_a_text_field() {
        Rig rig(0);
        rig.tab(4, 5);
        CvField* field = rig.find<CvField>("txt_cv(221)");
        const int before = rig.p().cv(221);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, "77");
        // The field's own undo would leave the model behind; the project's undo takes the key.
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(rig.p().cv(221), before);
        QCOMPARE(field->text(), QString::number(before));
    }

    void file_shortcuts_and_recent_projects_data() { add_languages(); }
    void file_shortcuts_and_recent_projects() {
        QFETCH(int, sprache);
        Rig rig(sprache);
        const TextTable& t = rig.window->texte();
        const QString a = rig.dir.filePath("a.skp");
        const QString b = rig.dir.filePath("b.skp");

        // Ctrl+Shift+S, then Ctrl+S without a dialog.
        rig.p().set_txt_cv(221, 5);
        // Committing closes the change as a history step and marks the project changed, which
        // gives Save As something to write.
        rig.session.history().commit();
        rig.dialogs.save_answers = {a};
        // Save As takes the path from save_answers. After it, the title begins with the file name
        // followed by the "[*]" modified placeholder.
        rig.keys(QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_S));
        QVERIFY(QFile::exists(a));
        QVERIFY(!rig.window->isWindowModified());
        QVERIFY(rig.window->windowTitle().startsWith(QStringLiteral("a.skp[*]")));
        rig.p().set_txt_cv(221, 6);
        rig.session.history().commit();
        QVERIFY(rig.window->isWindowModified());
        // The project now has a file, so Ctrl+S saves in place. No save answer may be used, and
        // projekt_changed clears.
        rig.keys(QKeyCombination(Qt::CTRL, Qt::Key_S));
        QVERIFY(rig.dialogs.save_answers.isEmpty());
        QVERIFY(!rig.p().projekt_changed);
        // b is a copy of a as last saved, with CV 221 = 6. This is what loading b later must show.
        QVERIFY(QFile::copy(a, b));

        // Ctrl+N, then Ctrl+O.
        rig.keys(QKeyCombination(Qt::CTRL, Qt::Key_N));
        // Ctrl+N leaves a project with no file name.
        QVERIFY(rig.p().projektdatei.isEmpty());
        rig.dialogs.open_answers = {b};
        rig.keys(QKeyCombination(Qt::CTRL, Qt::Key_O));
        QCOMPARE(rig.p().projektdatei, b);

        // Newest first; a project that is gone is greyed.
        QMenu* recent = rig.find<QMenu>("mnu_datei_zuletzt");
        QCOMPARE(recent->title(), t(txt_recently_opened));
        // The recent list holds b before a because b was opened after a was saved.
        QCOMPARE(rig.session.settings().recent, (QStringList{b, a}));
        // Removing a and rebuilding the menu makes a's entry, the second one, disabled while b's
        // stays enabled.
        QVERIFY(QFile::remove(a));
        emit recent->aboutToShow();
        rig.window->apply_language(sprache); // refills the menu
        auto* first = rig.find<QAction>("mnu_datei_zuletzt(0)");
        auto* second = rig.find<QAction>("mnu_datei_zuletzt(1)");
        // Name and folder.
        QVERIFY2(first->text().startsWith(QStringLiteral("&1 b.skp \u2014 ")),
                 qPrintable(first->text()));
        QVERIFY(first->text().endsWith(QDir(rig.folder()).dirName()));
        QCOMPARE(first->toolTip(), b);
        QVERIFY(first->isEnabled());
        QVERIFY(!second->isEnabled());

        // A change, then the first entry: the save question comes first.
        rig.p().set_txt_cv(221, 9);
        rig.session.history().commit();
        // Answering No to the save question discards the edit to 9. Exactly one message is asked,
        // and b loads with the saved CV 221 = 6.
        rig.dialogs.answers = {MsgAnswer::No};
        const qsizetype asked = rig.dialogs.messages.size();
        first->trigger();
        QCOMPARE(rig.dialogs.messages.size(), asked + 1);
        QCOMPARE(rig.p().cv(221), 6);

        // Ctrl+Q closes and keeps the list in [FILES].
        rig.keys(QKeyCombination(Qt::CTRL, Qt::Key_Q));
        QVERIFY(!rig.window->isVisible());
        const QByteArray ini = rig.settings_file();
        QVERIFY(ini.contains(QStringLiteral("RECENT1=%1\r\nRECENT2=%2\r\n").arg(b, a).toUtf8()));
    }

    // Save As proposes a name; the dialogs start beside the project, and the sound dialog
    // offers every format the conversion reads.
    void file_dialogs_data() { add_languages(); }
    void file_dialogs() {
        QFETCH(int, sprache);
        Rig rig(sprache);
        const TextTable& t = rig.window->texte();
        QVERIFY(QDir(rig.folder()).mkdir("sub"));
        const QString sub = rig.dir.filePath("sub");
        const QString skp = sub + "/p.skp";
        auto& asked = rig.dialogs.file_requests;
        rig.dialogs.save_answers = {skp};
        rig.keys(QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_S));
        QCOMPARE(asked.size(), 1);
        // A project without a file gets the txt_new_project text as the proposed name. Once saved
        // as sub/p.skp, the second Save As proposes "p.skp" in sub.
        QCOMPARE(asked[0].file_name, t(txt_new_project));
        rig.keys(QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_S));
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[1].file_name, QStringLiteral("p.skp"));
        QCOMPARE(QDir(asked[1].initial_folder), QDir(sub));

        // The stored project and sound folders are pointed elsewhere, yet the open dialogs must
        // still start in sub, the current project's folder.
        rig.session.settings().pfad_projekt = rig.folder(); // the program's folder
        rig.keys(QKeyCombination(Qt::CTRL, Qt::Key_O));
        QCOMPARE(QDir(asked.last().initial_folder), QDir(sub));
        rig.session.settings().pfad_sound = rig.folder();
        rig.click(rig.find<QToolButton>("cmd_open(0)"));
        QCOMPARE(QDir(asked.last().initial_folder), QDir(sub));
        // Each listed pattern must be in the sound dialog's filter, which must end with text 281
        // of the table.
        for (const char* pattern : {"*.wav", "*.flac", "*.ogg", "*.opus", "*.mp3", "*.aiff"})
            QVERIFY2(asked.last().filter.contains(QLatin1String(pattern)), pattern);
        QVERIFY(asked.last().filter.endsWith(t[281]));
    }

    void dropping_a_project() {
        Rig rig(0);
        const QString skp = rig.dir.filePath("dropped.skp");
        rig.dialogs.save_answers = {skp};
        rig.p().set_txt_cv(221, 33);
        // Saves through the commands directly with the queued path. Ctrl+N then leaves an empty
        // project, so loading the drop can be seen through projekt_datei and CV 221.
        QVERIFY(rig.session.commands().save_as());
        rig.keys(QKeyCombination(Qt::CTRL, Qt::Key_N));
        const QString wav = rig.dir.filePath("x.wav");
        QVERIFY(test_wav::write_mono(wav, 100, 11025));

        // Other files are no project: the window does not take them.
        QVERIFY(!drop_on(rig.window.get(), {wav}));
        rig.p().set_txt_cv(221, 1);
        rig.session.history().commit();
        // Cancel at the save question keeps the project.
        rig.dialogs.answers = {MsgAnswer::Cancel};
        // A list that contains a project is accepted even with a WAV beside it. Cancel at the save
        // question keeps the unnamed project.
        QVERIFY(drop_on(rig.window.get(), {wav, skp}));
        QVERIFY(rig.p().projektdatei.isEmpty());
        rig.dialogs.answers = {MsgAnswer::No};
        QVERIFY(drop_on(rig.window.get(), {skp}));
        QCOMPARE(rig.p().projektdatei, skp);
        QCOMPARE(rig.p().cv(221), 33);
        // Not while a transfer runs.
        rig.session.busy().enter_busy();
        QVERIFY(!drop_on(rig.window.get(), {skp}));
        rig.session.busy().leave_busy();
    }

    void qt_texts_follow_the_language() {
        Rig rig(0);
        // Ending on 0 again checks that switching back from French restores the German texts, not
        // only the first language loaded.
        for (int sprache : {0, 1, 2, 0}) {
            rig.window->apply_language(sprache);
            const TextTable& t = rig.window->texte();
            QMessageBox box(QMessageBox::Question, QString(), QString(),
                            QMessageBox::Yes | QMessageBox::No);
            QCOMPARE(box.button(QMessageBox::Yes)->text(), t(qt_yes));
            QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), t(qt_look_in));
        }
    }

    void help_line_follows_the_pointer_data() { add_languages(); }
    void help_line_follows_the_pointer() {
        QFETCH(int, sprache);
        Rig rig(sprache);
        rig.tab(1); // slots 10..25
        SoundPage* page = rig.window->sound_page();
        QLabel* line = rig.find<QLabel>("lab_ausgeloest");
        // Hovers the named widget's centre and returns what the help line shows afterwards.
        const auto over = [&](const QString& name) {
            auto* w = rig.find<QWidget>(name);
            QTest::mouseMove(w, w->rect().center());
            return line->text();
        };
        // The page's help text has its CRLF turned into LF, so that it can be compared with the
        // label's text.
        const auto expected = [&](RowControl c, int row, int index) {
            return page->help_for(c, row, index)
                .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        };
        struct Case {
            const char* name;
            RowControl control;
            int row, index;
        };
        // The row in each case matches the number in the name. For Mode and Output the index
        // matches the digit after the prefix: opt_mode2 gets 2, chk_ausgang7 gets 7.
        const Case cases[] = {{"lab_beschreibung(3)", RowControl::Label, 3, 0},
                              {"txt_filename(3)", RowControl::FileName, 3, 0},
                              {"cmd_open(4)", RowControl::Open, 4, 0},
                              {"cmd_delete(5)", RowControl::Delete, 5, 0},
                              {"cmd_play(5)", RowControl::Play, 5, 0},
                              {"opt_mode2(6)", RowControl::Mode, 6, 2},
                              {"chk_ausgang7(7)", RowControl::Output, 7, 7}};
        for (const Case& c : cases) {
            const QString shown = over(QLatin1String(c.name));
            QVERIFY2(!shown.isEmpty(), c.name);
            QCOMPARE(shown, expected(c.control, c.row, c.index));
        }
        // Another tab puts another row under the pointer.
        over(QStringLiteral("lab_beschreibung(3)"));
        const QString before = line->text();
        // Changing the tab while the pointer stays still must update the help line for the row now
        // under it. The text is still the Label help for row 3, but it differs from before.
        rig.tab(2);
        QVERIFY(!line->text().isEmpty());
        QVERIFY(line->text() != before);
        QCOMPARE(line->text(), expected(RowControl::Label, 3, 0));
        // Off the rows, nothing.
        QTest::mouseMove(page, QPoint(2, page->height() - 2));
        QCOMPARE(line->text(), QString());
    }

    void play_without_audio_device() {
        // Only runs where no audio device is found. Play must then report txt_no_audio_device in
        // the status label instead of playing.
        if (SoundPlayer::has_audio_device())
            QSKIP("this machine has an audio device");
        Rig rig(1);
        rig.tab(1);
        const QString wav = rig.dir.filePath("horn.wav");
        QVERIFY(test_wav::write_mono(wav, 5000, 11025));
        rig.dialogs.open_answers = {wav};
        rig.click(rig.find<QToolButton>("cmd_open(0)"));
        rig.click(rig.find<QToolButton>("cmd_play(0)"));
        QCOMPARE(rig.find<QLabel>("lab_status")->text(), rig.window->texte()(txt_no_audio_device));
    }

    // Screens in logical pixels: 1600 x 1000 at a scale factor of 1.5, and larger ones. The
    // window fits; the pages scroll inside it, and the upload buttons stay in the window.
    void fits_small_screens_data() {
        QTest::addColumn<int>("sprache");
        QTest::addColumn<QSize>("screen");
        // Screen sizes in logical pixels: 1600 x 1000 at 1.5 gives about 1067 x 667, and 1920 x
        // 1080 at 1.5 gives 1280 x 720.
        QTest::newRow("1600x1000 at 1.5, Deutsch") << 0 << QSize(1067, 667);
        QTest::newRow("1600x1000 at 1.5, Français") << 2 << QSize(1067, 667);
        QTest::newRow("1280x720, English") << 1 << QSize(1280, 720);
        QTest::newRow("1920x1080 at 1.5, Français") << 2 << QSize(1280, 720);
        QTest::newRow("2560x1440, Deutsch") << 0 << QSize(2560, 1440);
    }
    void fits_small_screens() {
        QFETCH(int, sprache);
        QFETCH(QSize, screen);
        Rig rig(sprache);
        rig.window->fit_into(screen);
        QApplication::processEvents();
        // The difference between the frame geometry and the client size is the title bar and
        // borders. The client size plus these must fit the screen.
        const QSize frame = rig.window->frameGeometry().size() - rig.window->size();
        QVERIFY(rig.window->width() + frame.width() <= screen.width());
        QVERIFY(rig.window->height() + frame.height() <= screen.height());
        for (const char* name : {"cmd_konfiguration_uebertragen", "cmd_daten_uebertragen"}) {
            auto* button = rig.find<QPushButton>(QLatin1String(name));
            // The button's rectangle, mapped into window coordinates, must lie inside the window.
            // A real click must emit clicked exactly once.
            const QRect shown(button->mapTo(rig.window.get(), QPoint()), button->size());
            QVERIFY2(rig.window->rect().contains(shown), name);
            // Reached by the mouse.
            QSignalSpy clicked(button, &QPushButton::clicked);
            rig.click(button);
            QCOMPARE(clicked.size(), 1);
        }
        // A screen that holds the whole content shows it without scrolling.
        auto* scroller = rig.find<QScrollArea>("scroll_pages");
        // Only the 2560 x 1440 row reaches this width, so only it requires that neither scroll bar
        // shows.
        if (screen.width() >= 2000) {
            QVERIFY(!scroller->verticalScrollBar()->isVisible());
            QVERIFY(!scroller->horizontalScrollBar()->isVisible());
        }
    }

    void time_left_data() { add_languages(); }
    void time_left() {
        QFETCH(int, sprache);
        TextTable t;
        t.apply_language(sprache);
        StatusFrame frame;
        frame.set_texte(&t);
        qint64 now = 0;
        // Time is injected through this function, so the estimate is fixed. With nothing done at
        // time 0, only the percentage is shown.
        frame.now = [&] { return now; };
        frame.show_progress(QStringLiteral("0,0%"), 0, 1000);
        QCOMPARE(frame.transfer_label()->text(), QStringLiteral("0,0%"));
        now = 4000;
        // 400 of 1000 took 4000 ms, so the remaining 600 take 6000 ms, shown as "0:06" after an en
        // dash.
        frame.show_progress(QStringLiteral("40,0%"), 400, 1000);
        QCOMPARE(frame.transfer_label()->text(),
                 QStringLiteral("40,0% – ") + t(txt_time_left).arg(QStringLiteral("0:06")));
    }
};

QTEST_MAIN(TestWindowConveniences)
#include "tst_window_conveniences.moc"
