// The offer to convert a recording the module cannot play: the dialog on its own, and the
// window's rows taking a chosen or dropped file through it, in German, English and French.

#include "main_window_rig.h"
#include "sound/audio_signals.h"
#include "sound/test_wav.h"
#include "sound/wav_header.h"
#include "text/texts_convert.h"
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

namespace {

QString fixture(const char* name) {
    return QStringLiteral(TONLOTSE_FIXTURES_DIR "/audio/") + QLatin1String(name);
}

const char* const settings[] = {"[SETTINGS]\r\nLANGUAGE=0\r\n[RS232]\r\nPORT=1\r\n",
                                "[SETTINGS]\r\nLANGUAGE=1\r\n[RS232]\r\nPORT=1\r\n",
                                "[SETTINGS]\r\nLANGUAGE=2\r\n[RS232]\r\nPORT=1\r\n"};

// Answers the conversion dialog when it comes up: once it has read the file, presses `button`.
void answer_dialog(const char* button, QString* problem = nullptr) {
    QTimer::singleShot(0, [button, problem] {
        QWidget* w = nullptr;
        QTRY_VERIFY((w = QApplication::activeModalWidget()) != nullptr);
        auto* dialog = qobject_cast<ConvertDialog*>(w);
        QVERIFY(dialog);
        auto* convert = dialog->findChild<QPushButton*>(QStringLiteral("cmd_convert"));
        QTRY_VERIFY(convert->isEnabled());
        if (problem)
            *problem = dialog->findChild<QLabel*>(QStringLiteral("lab_problem"))->text();
        QTest::mouseClick(dialog->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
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
        Project& p = rig.window->project();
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

    // No keeps today's behaviour: the slot takes the file and the analysis refuses it.
    void choose_and_say_no() {
        MainWindowRig rig(settings[1]);
        rig.window->start();
        Project& p = rig.window->project();
        p.projektordner = rig.folder() + '/';
        rig.dialogs.open_answers = {fixture("tone1k-44k-stereo.flac")};
        answer_dialog("cmd_no");
        rig.find<QToolButton>("cmd_open(0)")->click();
        QCOMPARE(p.slot(1).filename, QString());
        QCOMPARE(rig.dialogs.messages.size(), 1);
        QCOMPARE(rig.dialogs.messages[0].title, rig.window->texte()[297]); // the format message
        QVERIFY(rig.dialogs.messages[0].text.contains(fixture("tone1k-44k-stereo.flac")));
        QCOMPARE(QDir(rig.folder()).entryList({"*.wav"}), QStringList());
    }

    // Module-ready files need no dialog; several dropped files fill the rows below in turn.
    void module_ready_files_fill_rows() {
        MainWindowRig rig(settings[0]);
        rig.window->start();
        Project& p = rig.window->project();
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
