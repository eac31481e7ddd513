// The Cancel button beside the progress bar, pressed in the middle of each long transfer
// against the kora8-sim program paced at twice the real line's speed: the window is usable again
// within a second, the port is let go, the status says what the module holds, and the next upload
// of the same project completes with the module's flash equal to the image.

#include "link/module_link.h"
#include "main_window_rig.h"
#include "sound/flash_image.h"
#include "sound/test_wav.h"
#include "support/sim_process.h"
#include "text/texts_readback.h"
#include "text/texts_transfer.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

namespace {

constexpr int config_address = 0x3FE000;

void click(MainWindowRig& rig, const char* button) {
    QTest::mouseClick(rig.find<QPushButton>(QString::fromLatin1(button)), Qt::LeftButton);
}

} // namespace

class TestMainWindowCancel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cancel_data() {
        QTest::addColumn<QString>("transfer");
        QTest::addColumn<int>("sprache");
        QTest::newRow("sound upload, German") << "upload" << 0;
        QTest::newRow("verify, English") << "verify" << 1;
        QTest::newRow("backup, French") << "backup" << 2;
    }
    void cancel() {
        QFETCH(QString, transfer);
        QFETCH(int, sprache);
        QTemporaryDir sim_dir;
        LoggingSim sim(sim_dir, {QStringLiteral("--byte-rate"), QStringLiteral("23040")});
        QVERIFY(!sim.device().isEmpty());
        const QByteArray settings = "[SETTINGS]\r\nLANGUAGE=" + QByteArray::number(sprache) +
                                    "\r\n[RS232]\r\nDEVICE=" + sim.device().toLocal8Bit() + "\r\n" +
                                    (transfer == "verify" ? "VERIFY=1\r\n" : "");
        MainWindowRig rig(settings.constData());
        // Six blocks on the paced line: the cancel lands inside each phase with room to spare.
        const QString wav = rig.dir.filePath("idle.wav");
        QVERIFY(test_wav::write_mono(wav, 6000, 11025));
        rig.window->start();
        rig.session.project().slot(2).filename = wav;
        QVERIFY(rig.window->analyse_sounds());
        const TextTable& t = rig.window->texte();
        if (transfer == "backup") {
            click(rig, "cmd_daten_uebertragen");
            QVERIFY(!rig.session.link().transfer_stopped());
            rig.dialogs.save_answers << rig.dir.filePath(QStringLiteral("out/m.skp"));
        }

        // Cancel once the phase is under way; then time until the window is usable again.
        const QString phase = transfer == "upload"   ? t[285]
                              : transfer == "verify" ? t(texts_readback::verifying_sounds)
                                                     : t(texts_readback::reading_sounds);
        auto* status = rig.find<QLabel>(QStringLiteral("lab_status"));
        auto* bar = rig.find<QProgressBar>(QStringLiteral("bar_uebertragung"));
        auto* cancel = rig.find<QPushButton>(QStringLiteral("cmd_transfer_cancel"));
        auto* upload = rig.find<QPushButton>(QStringLiteral("cmd_daten_uebertragen"));
        QElapsedTimer since_cancel;
        qint64 usable_after = -1;
        QString caption;
        QTimer probe;
        connect(&probe, &QTimer::timeout, [&] {
            if (!since_cancel.isValid()) {
                if (status->text() == phase && bar->isVisible() && bar->value() > 0 &&
                    cancel->isVisible() && cancel->isEnabled()) {
                    caption = cancel->text();
                    QTest::mouseClick(cancel, Qt::LeftButton);
                    since_cancel.start();
                }
            } else if (usable_after < 0 && !rig.session.busy().is_busy() && upload->isEnabled()) {
                usable_after = since_cancel.elapsed();
            }
        });
        probe.start(5);
        if (transfer == "backup")
            rig.click_in_interface_menu("mnu_soundmodul_sichern");
        else
            click(rig, "cmd_daten_uebertragen");
        QTRY_VERIFY(usable_after >= 0);
        probe.stop();

        QCOMPARE(caption, t(texts_transfer::cancel_button));
        QVERIFY2(usable_after < 1000, qPrintable(QString::number(usable_after)));
        QVERIFY(rig.session.link().transfer_cancelled());
        QVERIFY(!rig.session.link().transfer_failed());
        QVERIFY(!rig.session.link().port_open());
        QVERIFY(!cancel->isVisible());
        QVERIFY(!bar->isVisible());
        QVERIFY(rig.dialogs.messages.isEmpty());
        const QString expected = transfer == "upload" ? t(texts_transfer::upload_cancelled_partly)
                                 : transfer == "verify"
                                     ? t(texts_transfer::upload_cancelled_unverified)
                                     : t(texts_readback::backup_cancelled);
        QVERIFY2(status->text().startsWith(expected), qPrintable(status->text()));

        // The next upload of the same project, as a whole (a resume offer answered No).
        rig.dialogs.answers << MsgAnswer::No;
        click(rig, "cmd_daten_uebertragen");
        QVERIFY(!rig.session.link().transfer_stopped());
        QVERIFY(!rig.session.project().sounddaten_changed);
        // The summary says whether the upload was verified.
        QStringList pieces = t(texts_transfer::summary_sounds_verified)
                                 .split(QRegularExpression(QStringLiteral("%\\d")));
        for (QString& piece : pieces)
            piece = QRegularExpression::escape(piece);
        const QRegularExpression summary(QLatin1Char('^') + pieces.join(QStringLiteral(".*")) +
                                         QLatin1Char('$'));
        QCOMPARE(summary.match(status->text()).hasMatch(), transfer == "verify");
        const FlashImage& image = rig.session.flash_image();
        const QByteArray sound = image.bytes.left(image.sound_data_end);
        const QByteArray config = rig.session.config_block().uploaded();
        sim.stop();
        const QByteArray flash = sim.flash();
        QVERIFY(flash.left(sound.size()) == sound);
        QCOMPARE(flash.mid(config_address, 1536), config);
    }
};

QTEST_MAIN(TestMainWindowCancel)
#include "tst_main_window_cancel.moc"
