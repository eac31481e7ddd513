// The offer to convert a recording the module cannot play: the dialog on its own, and the
// window's rows taking a chosen or dropped file through it, in German, English and French.

#include "main_window_rig.h"
#include "sound/audio_signals.h"
#include "sound/test_wav.h"
#include "sound/wav_header.h"
#include "text/texts_convert.h"
#include "text/texts_window.h"
#include "ui/main/convert_dialog.h"
#include "ui/main/sound_row.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <functional>

namespace {

QString fixture(const char* name) {
    return QStringLiteral(TONLOTSE_FIXTURES_DIR "/audio/") + QLatin1String(name);
}

const char* const settings[] = {"[SETTINGS]\r\nLANGUAGE=0\r\n[RS232]\r\nPORT=1\r\n",
                                "[SETTINGS]\r\nLANGUAGE=1\r\n[RS232]\r\nPORT=1\r\n",
                                "[SETTINGS]\r\nLANGUAGE=2\r\n[RS232]\r\nPORT=1\r\n"};

// When the conversion dialog comes up and has read the file, `answer` acts on it.
void when_dialog_ready(std::function<void(ConvertDialog*)> answer) {
    QTimer::singleShot(0, [answer] {
        QWidget* w = nullptr;
        QTRY_VERIFY((w = QApplication::activeModalWidget()) != nullptr);
        auto* dialog = qobject_cast<ConvertDialog*>(w);
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->findChild<QPushButton*>(QStringLiteral("cmd_convert"))->isEnabled());
        answer(dialog);
    });
}

// Presses `button` with the mouse.
void answer_dialog(const char* button, QString* problem = nullptr) {
    when_dialog_ready([button, problem](ConvertDialog* dialog) {
        if (problem)
            *problem = dialog->findChild<QLabel*>(QStringLiteral("lab_problem"))->text();
        QTest::mouseClick(dialog->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
    });
}

// Presses `key`, as a user does: the key goes to the control with the focus.
void answer_dialog_key(Qt::Key key) {
    when_dialog_ready([key](ConvertDialog* dialog) {
        QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, key);
    });
}

void drop_files(QWidget* row, const QStringList& paths) {
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& p : paths)
        urls << QUrl::fromLocalFile(p);
    mime.setUrls(urls);
    const QPoint at = row->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(row, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(row, &drop);
    QVERIFY(drop.isAccepted());
}

} // namespace

class TestConvertDialog : public QObject {
    Q_OBJECT
private slots:
    void languages_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("problem");
        QTest::newRow("de") << 0 << "Stereo, 44.100 Hz, 16 Bit";
        QTest::newRow("en") << 1 << "stereo, 44,100 Hz, 16 bit";
        QTest::newRow("fr") << 2 << "stéréo, 44 100 Hz, 16 bits";
    }

    // The dialog names what is wrong, shows the copy's duration and memory share for the rate
    // chosen, and Play hears the converted result.
    void dialog_on_its_own_data() { languages_data(); }
    void dialog_on_its_own() {
        QFETCH(int, language);
        QFETCH(QString, problem);
        TextTable texte;
        texte.apply_language(language);
        const QChar group = QStringLiteral(".,\u202f").at(language == 2 ? 2 : language);
        const QChar decimal = language == 1 ? QLatin1Char('.') : QLatin1Char(',');
        ConvertDialog dialog(texte, fixture("tone1k-44k-16bit-stereo.wav"), decimal,
                             language == 2 ? QLatin1Char(' ') : group);
        QString played;
        dialog.play = [&played](const QString& wav) {
            QFile f(wav);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            const WavHeader h = parse_wav_header(bytes.left(wav_header_read), bytes.size());
            QVERIFY(h.accepted());
            played = QString::number(h.sample_rate);
        };
        dialog.show();
        QVERIFY(dialog.decode());
        QCOMPARE(dialog.windowTitle(), texte(conv_title));
        QVERIFY2(dialog.findChild<QLabel*>("lab_problem")->text().contains(problem),
                 qPrintable(dialog.findChild<QLabel*>("lab_problem")->text()));
        auto* result = dialog.findChild<QLabel*>("lab_result");
        QVERIFY2(result->text().contains(QStringLiteral("0") + decimal + "500"),
                 qPrintable(result->text()));
        const QString at_22k = result->text();

        auto* rate = dialog.findChild<QComboBox*>("cmb_rate");
        rate->setFocus();
        QTest::keyClick(rate, Qt::Key_Down);
        QCOMPARE(rate->currentData().toInt(), 11025);
        QVERIFY(result->text() != at_22k); // half the memory
        QTest::mouseClick(dialog.findChild<QPushButton*>("cmd_play"), Qt::LeftButton);
        QCOMPARE(played, QStringLiteral("11025"));
        QCOMPARE(dialog.options().normalize, Normalize::Peak); // on unless the user says no
        auto* normalize = dialog.findChild<QComboBox*>("cmb_normalize");
        normalize->setFocus();
        QTest::keyClick(normalize, Qt::Key_Down);
        QCOMPARE(dialog.options().normalize, Normalize::Loudness);
        QCOMPARE(dialog.options().loudness_target, -16.0);
        QTest::keyClick(normalize, Qt::Key_Down);
        QCOMPARE(dialog.options().normalize, Normalize::Off);
    }

    // Reading a long file leaves the window handling its events, with progress; No stops the
    // reading and closes the dialog.
    void long_file_stays_responsive_and_cancels() {
        QTemporaryDir dir;
        const QString path = dir.filePath("long.wav");
        QVERIFY(audio_signals::write(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2,
                                     audio_signals::make(44100, 2, 120.0, [](int, double t) {
                                         return audio_signals::sine(440, 0.5, t);
                                     })));
        TextTable texte;
        ConvertDialog dialog(texte, path, QLatin1Char(','), QLatin1Char('.'));
        dialog.show();
        bool bar_shown = false;
        QTimer::singleShot(0, &dialog, [&] {
            bar_shown = dialog.findChild<QWidget*>("bar_progress")->isVisible();
            QTest::mouseClick(dialog.findChild<QPushButton*>("cmd_no"), Qt::LeftButton);
        });
        QVERIFY(!dialog.decode());
        QVERIFY(bar_shown);
        QCOMPARE(dialog.decoded().fault, ConvertFault::Cancelled);
        QVERIFY(!dialog.isVisible());
    }

    // A stereo file dropped on a row: Convert puts a new copy beside the project into the
    // slot, never over an existing file; the row shows it as accepted.
    void drop_and_convert_data() { languages_data(); }
    void drop_and_convert() {
        QFETCH(int, language);
        QFETCH(QString, problem);
        MainWindowRig rig(settings[language]);
        rig.window->start();
        Project& p = rig.session.project();
        p.projektordner = rig.folder() + '/';
        rig.write_file("tone1k-44k-16bit-stereo-22k.wav", "taken"); // the first name is taken
        QString shown;
        answer_dialog("cmd_convert", &shown);
        drop_files(rig.find<QWidget>("pic_sound(0)"), {fixture("tone1k-44k-16bit-stereo.wav")});
        // The window groups digits as the system's locale does.
        problem.replace(QRegularExpression(QStringLiteral("44.100")),
                        QStringLiteral("44") + QLocale().groupSeparator() + QStringLiteral("100"));
        QVERIFY2(shown.contains(problem), qPrintable(shown));
        const QString copy = rig.dir.filePath("tone1k-44k-16bit-stereo-22k-2.wav");
        QCOMPARE(p.slot(1).filename, copy);
        QCOMPARE(rig.find<QLabel>("lab_samplerate(0)")->text(), QStringLiteral("22kHz"));
        QFile taken(rig.dir.filePath("tone1k-44k-16bit-stereo-22k.wav"));
        QVERIFY(taken.open(QIODevice::ReadOnly));
        QCOMPARE(taken.readAll(), QByteArray("taken"));
        QVERIFY(rig.dialogs.messages.isEmpty());
    }

    // No leaves the slot empty and says plainly why, advising no other program; a slot that
    // was empty before is not marked changed. Escape cancels the choice: the slot keeps its
    // file. Enter converts.
    void keys_and_no_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("answer");
        for (int language : {0, 1, 2}) {
            QTest::addRow("%d No", language) << language << "No";
            QTest::addRow("%d Escape", language) << language << "Escape";
            QTest::addRow("%d Enter", language) << language << "Enter";
        }
    }
    void keys_and_no() {
        QFETCH(int, language);
        QFETCH(QString, answer);
        MainWindowRig rig(settings[language]);
        rig.window->start();
        Project& p = rig.session.project();
        p.projektordner = rig.folder() + '/';
        const QString earlier = rig.dir.filePath("earlier.wav");
        QVERIFY(test_wav::write_mono(earlier, 3000, 22050));
        const QString flac = fixture("tone1k-44k-stereo.flac");
        auto* config = rig.find<QPushButton>("cmd_konfiguration_uebertragen");
        const QString status = rig.find<QLabel>("lab_status")->text();

        // Into an empty slot: No changes nothing, and nothing is marked changed.
        rig.dialogs.open_answers = {flac, earlier, flac};
        answer_dialog("cmd_no");
        rig.find<QToolButton>("cmd_open(1)")->click();
        QCOMPARE(p.slot(2).filename, QString());
        QCOMPARE(rig.dialogs.messages.size(), 1);
        QVERIFY(config->isEnabled());
        QCOMPARE(rig.find<QLabel>("lab_status")->text(), status);
        QVERIFY(!rig.window->isWindowModified());
        QVERIFY(!rig.session.history().can_undo());
        rig.dialogs.messages.clear();

        rig.find<QToolButton>("cmd_open(0)")->click();
        QCOMPARE(p.slot(1).filename, earlier);
        const QString status_earlier = rig.find<QLabel>("lab_status")->text();

        // Over the earlier file.
        if (answer == "No")
            answer_dialog("cmd_no");
        else
            answer_dialog_key(answer == "Escape" ? Qt::Key_Escape : Qt::Key_Return);
        rig.find<QToolButton>("cmd_open(0)")->click();
        const TextTable& t = rig.window->texte();
        if (answer == "Escape") {
            QCOMPARE(p.slot(1).filename, earlier);
            QVERIFY(rig.dialogs.messages.isEmpty());
            QCOMPARE(rig.find<QLabel>("lab_status")->text(), status_earlier);
        } else if (answer == "No") {
            QCOMPARE(p.slot(1).filename, QString());
            QCOMPARE(rig.dialogs.messages.size(), 1);
            const QString text = rig.dialogs.messages[0].text;
            QVERIFY2(text.startsWith(t(txt_not_taken_over).arg(flac)), qPrintable(text));
            QVERIFY2(text.contains(t(txt_not_playable).arg(QString()).chopped(1)),
                     qPrintable(text));
            QVERIFY(!text.contains(t[305])); // no advice to use another program
        } else {
            QVERIFY2(p.slot(1).filename.endsWith("-22k.wav"), qPrintable(p.slot(1).filename));
            QVERIFY(rig.dialogs.messages.isEmpty());
        }
        QCOMPARE(QDir(rig.folder()).entryList({"*-22k.wav"}).size(), answer == "Enter" ? 1 : 0);
    }

    // A file the analysis refuses leaves the gauge and the rows after it as they were without
    // it: the pass goes on past the refused slot.
    void gauge_after_refused_file() {
        MainWindowRig rig(settings[0]);
        rig.window->start();
        Project& p = rig.session.project();
        const QString a = rig.dir.filePath("a.wav");
        const QString b = rig.dir.filePath("b.wav");
        const QString text = rig.dir.filePath("text.wav");
        QVERIFY(test_wav::write_mono(a, 30000, 22050));
        QVERIFY(test_wav::write_mono(b, 90000, 11025));
        rig.write_file("text.wav", "Hello, this is no recording at all");
        rig.dialogs.open_answers = {a, b};
        rig.find<QToolButton>("cmd_open(0)")->click();
        rig.find<QToolButton>("cmd_open(2)")->click();
        auto* gauge = rig.find<QLabel>("lab_speicher");
        const QString without = gauge->text();
        const QString row_after = rig.find<QLabel>("lab_samplerate(2)")->text();
        QCOMPARE(row_after, QStringLiteral("11kHz"));

        rig.dialogs.open_answers = {text};
        rig.find<QToolButton>("cmd_open(1)")->click();
        QCOMPARE(p.slot(2).filename, QString());
        QCOMPARE(rig.dialogs.messages.size(), 1); // one message for the refused file
        QCOMPARE(gauge->text(), without);
        QCOMPARE(rig.find<QLabel>("lab_samplerate(2)")->text(), row_after);
        // Tab changes keep it.
        rig.find<QTabBar>("ts_1")->setCurrentIndex(1);
        rig.find<QTabBar>("ts_1")->setCurrentIndex(0);
        QCOMPARE(gauge->text(), without);
        QCOMPARE(p.slot(53).filename, b);
    }

    // Module-ready files need no dialog; several dropped files fill the rows below in turn.
    void module_ready_files_fill_rows() {
        MainWindowRig rig(settings[0]);
        rig.window->start();
        Project& p = rig.session.project();
        const QString a = rig.dir.filePath("a.wav");
        const QString b = rig.dir.filePath("b.wav");
        QVERIFY(test_wav::write_mono(a, 3000, 22050));
        QVERIFY(test_wav::write_mono(b, 3000, 11025));
        drop_files(rig.find<QWidget>("pic_sound(0)"), {a, b});
        QCOMPARE(p.slot(1).filename, a);
        QCOMPARE(p.slot(2).filename, b);
        QVERIFY(rig.dialogs.messages.isEmpty());

        // A project dropped on a row is not the row's: the window's own drop gets it.
        auto* row = rig.find<SoundRow>("pic_sound(2)");
        QSignalSpy dropped(row, &SoundRow::files_dropped);
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(rig.dir.filePath("other.skp"))});
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(row, &drop);
        QCOMPARE(dropped.count(), 0);
        QCOMPARE(p.slot(3).filename, QString());
    }
};

QTEST_MAIN(TestConvertDialog)
#include "tst_convert_dialog.moc"
