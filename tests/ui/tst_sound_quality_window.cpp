/*
 * Drives the main window's seam mark, loop view and loudness matching with mouse and key events,
 * once for each language. Rig starts a MainWindowRig from minimal settings, makes the window
 * active and shows the first tab, and feeds files through the row open buttons by queuing answers
 * for the file dialog. The test WAVs come from loop_signals, are quantised to 8 bits and are
 * written as 22050 Hz module files into the rig's folder. Both tests end with Ctrl+Z, which must
 * take the whole change back in one step.
 */
#include "main_window_rig.h"
#include "sound/audio_dsp.h"
#include "sound/drive_preview.h"
#include "sound/loop_signals.h"
#include "sound/wav_writer.h"
#include "support/file_bytes.h"
#include "text/text_table.h"
#include "text/texts_sound_quality.h"
#include "ui/main/loop_view.h"
#include "ui/main/sound_row.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QtTest>

namespace {

// Settings with CRLF lines holding only the language index and PORT=1; no module device is named.
QByteArray settings_in(int sprache) {
    return QStringLiteral("[SETTINGS]\r\nLANGUAGE=%1\r\n[RS232]\r\nPORT=1\r\n")
        .arg(sprache)
        .toLatin1();
}

struct Rig : MainWindowRig {
    // The window must be active so that key shortcuts sent later, such as Ctrl+Z, reach it; if
    // activation fails, the test only logs a warning and does not stop.
    explicit Rig(int sprache) : MainWindowRig(settings_in(sprache).constData()) {
        window->start();
        QApplication::setActiveWindow(window.get());
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("the window did not become active");
        // Showing the first tab puts the page-1 row buttons on screen for the clicks.
        find<QTabBar>("ts_1")->setCurrentIndex(0);
    }
    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    // Puts `file` into page 1's row `r` through its open button.
    void take(int r, const QString& file) {
        // The queued answer is what the next open dialog returns, so the click loads the file
        // without a real dialog.
        dialogs.open_answers << file;
        click(find<QToolButton>(QStringLiteral("cmd_open(%1)").arg(r)));
    }
    QString module_wav(const QString& name, const std::vector<float>& x) {
        const QString path = dir.filePath(name);
        // The signal is quantised to 8 bits and stored at 22050 Hz, so the file takes the module's
        // own sample format.
        test_files::write_bytes(path, module_wav_bytes(quantise_8bit(x, 1.0, 3), 22050));
        return path;
    }
    void choose_menu_item(const QString& menu_name, const QString& item_name) {
        QMenu* menu = find<QMenu>(menu_name);
        QAction* item = find<QAction>(item_name);
        QMenuBar* bar = window->menuBar();
        // Clicks the menu's title in the bar, waits for the menu to show, clicks the item at its
        // geometry and waits for the menu to close, so the action runs as if chosen with the
        // mouse.
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(menu->menuAction()).center());
        QTRY_VERIFY(menu->isVisible());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        QTRY_VERIFY(!menu->isVisible());
    }
    void undo() { QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier); }
};

void add_languages() {
    QTest::addColumn<int>("sprache");
    QTest::newRow("Deutsch") << 0;
    QTest::newRow("English") << 1;
    QTest::newRow("Français") << 2;
}

// Page 1 lists slot 1, 2, 53, 54, 7, 8, 9, 39 ...: row 1 is the idle sound, row 7 gear 1.
constexpr int idle_row = 1;
constexpr int gear1_row = 7;

} // namespace

// The seam mark, the loop view and "Lautheit angleichen", used with mouse and keys.
class TestSoundQualityWindow : public QObject {
    Q_OBJECT

private slots:
    void loop_view_data() { add_languages(); }
    // A raw engine recording in the idle slot is marked, with the reason as tool tip; the
    // loop view writes a seamless copy beside it into the slot as one undo step, and Play
    // hands over the loop three times.
    void loop_view() {
        QFETCH(int, sprache);
        Rig rig(sprache);
        TextTable t;
        t.apply_language(sprache);
        // Three seconds of raw engine signal go into the idle row, which is slot 2.
        const QString raw = rig.module_wav(QStringLiteral("idle.wav"), loop_signals::engine(3.0));
        rig.take(idle_row, raw);
        QCOMPARE(rig.session.project().slot(2).filename, raw);
        auto* mark = rig.find<QToolButton>(QStringLiteral("cmd_naht(%1)").arg(idle_row));
        QTRY_VERIFY(mark->isVisible());
        // Only the first word of the loop_click text is looked for, since the tool tip may carry
        // more text around it.
        QVERIFY2(mark->toolTip().contains(QString(t(loop_click)).section(QLatin1Char(' '), 0, 0)),
                 qPrintable(mark->toolTip()));
        // Once the file is measured, its loudness label ends in " LUFS".
        QVERIFY(rig.find<QLabel>(QStringLiteral("lab_lautheit(%1)").arg(idle_row))
                    ->text()
                    .endsWith(QStringLiteral(" LUFS")));

        rig.click(mark);
        LoopView* view = nullptr;
        // The click creates the loop view; QTRY waits until it exists as a child of the window.
        QTRY_VERIFY((view = rig.window->findChild<LoopView*>()) != nullptr);
        QStringList played;
        // Replacing play with a recorder keeps the test silent and captures the path that Play
        // hands over.
        view->play = [&](const QString& path) { played << path; };
        auto* make = view->findChild<QPushButton*>(QStringLiteral("cmd_schleife_erzeugen"));
        QCOMPARE(make->text(), t(loop_made));
        rig.click(make);
        // The seamless copy is written beside the raw file, with -loop added to its base name.
        const QString copy = rig.dir.filePath(QStringLiteral("idle-loop.wav"));
        QVERIFY(QFile::exists(copy));
        QCOMPARE(rig.session.project().slot(2).filename, copy);
        // A seamless file in the slot clears the seam mark.
        QTRY_VERIFY(!mark->isVisible());

        rig.click(view->findChild<QPushButton*>(QStringLiteral("cmd_schleife_abspielen")));
        QCOMPARE(played.size(), 1);
        const auto loop = load_preview_recording(copy);
        const auto three = load_preview_recording(played[0]);
        QVERIFY(loop && three);
        // The played file must be exactly three loops long in samples.
        QCOMPARE(three->samples.size(), 3 * loop->samples.size());
        view->close();

        // One undo restores the raw file in the slot and brings the mark back.
        rig.undo();
        QCOMPARE(rig.session.project().slot(2).filename, raw);
        QTRY_VERIFY(mark->isVisible());
    }

    void match_loudness_data() { add_languages(); }
    // Bearbeiten > "Lautheit angleichen" brings the driving sounds to one loudness through
    // copies, shown in the loudness column; Ctrl+Z takes the whole change back.
    void match_loudness() {
        QFETCH(int, sprache);
        Rig rig(sprache);
        TextTable t;
        t.apply_language(sprache);
        // Scaling by 0.2 lowers the level by about 14 dB (20·log10 0.2 ≈ -14), so the rows start
        // more than 10 LUFS apart.
        std::vector<float> quiet = loop_signals::engine(2.0);
        for (float& v : quiet)
            v *= 0.2f;
        const QString a = rig.module_wav(QStringLiteral("quiet.wav"), quiet);
        const QString b = rig.module_wav(QStringLiteral("loud.wav"), loop_signals::engine(2.0));
        rig.take(idle_row, a);
        rig.take(gear1_row, b);
        // Reads the number before the first space in a row's loudness label, in the current
        // locale's number format.
        auto lufs = [&](int r) {
            const QString text =
                rig.find<QLabel>(QStringLiteral("lab_lautheit(%1)").arg(r))->text();
            return QLocale().toDouble(text.section(QLatin1Char(' '), 0, 0));
        };
        QVERIFY(lufs(gear1_row) - lufs(idle_row) > 10.0);

        QCOMPARE(rig.find<QAction>("mnu_bearbeiten_lautheit")->text(), t(loudness_match));
        rig.choose_menu_item(QStringLiteral("mnu_bearbeiten"),
                             QStringLiteral("mnu_bearbeiten_lautheit"));
        // Each matched copy gets -matched added to its name; slot 2 is the idle row and slot 39
        // the gear-1 row.
        QCOMPARE(rig.session.project().slot(2).filename,
                 rig.dir.filePath(QStringLiteral("quiet-matched.wav")));
        QCOMPARE(rig.session.project().slot(39).filename,
                 rig.dir.filePath(QStringLiteral("loud-matched.wav")));
        // After matching, the two rows lie within 1 LU of each other; QTRY waits for the labels to
        // be measured again.
        QTRY_VERIFY(std::abs(lufs(gear1_row) - lufs(idle_row)) <= 1.0);

        // One Ctrl+Z puts both original files back.
        rig.undo();
        QCOMPARE(rig.session.project().slot(2).filename, a);
        QCOMPARE(rig.session.project().slot(39).filename, b);
    }
};

QTEST_MAIN(TestSoundQualityWindow)
#include "tst_sound_quality_window.moc"
