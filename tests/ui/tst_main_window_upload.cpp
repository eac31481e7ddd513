// A sound upload through the window's button to the kora8-sim program: the progress bar
// moves, the busy controls stay disabled until the end, and a fault leaves the window
// unlocked with the reconnect notice.

#include "link/module_link.h"
#include "main_window_rig.h"
#include "sound/test_wav.h"
#include "ui/windows/frm_usbtest.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

namespace {

// The simulator, paced at twice the real line's speed so the upload takes a moment (a few of
// the debugger's read-out ticks).
class Sim {
public:
    // Starts kora8-sim with the pacing flags plus any extra arguments, then waits in steps of up
    // to five seconds until a line is ready or the process is no longer running. The first line,
    // trimmed, is taken as the device path, and the test rejects an empty one.
    explicit Sim(const QStringList& extra) {
        process_.start(QStringLiteral(TONLOTSE_BIN_DIR "/kora8-sim"),
                       QStringList{QStringLiteral("--byte-rate"), QStringLiteral("23040")} + extra);
        while (process_.state() != QProcess::NotRunning && !process_.canReadLine())
            process_.waitForReadyRead(5000);
        device_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
    }
    // terminate asks the simulator to stop; if it is still running after ten seconds it is killed,
    // so no process outlives the test.
    ~Sim() {
        process_.terminate();
        if (!process_.waitForFinished(10000))
            process_.kill();
    }
    QString device() const { return device_; }

private:
    QProcess process_;
    QString device_;
};

} // namespace

class TestMainWindowUpload : public QObject {
    Q_OBJECT
private slots:
    void upload_data();
    void upload();
};

// The fault row makes the simulator corrupt block 2's checksum. The debugger row keeps the
// debugger's cyclic read-out running during the upload.
void TestMainWindowUpload::upload_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("debugger"); // its cyclic read-out ticks all along
    QTest::newRow("complete") << QString() << false;
    QTest::newRow("block checksum") << "block:2:checksum" << false;
    QTest::newRow("debugger reading cyclically") << QString() << true;
}

void TestMainWindowUpload::upload() {
    QFETCH(QString, fault);
    QFETCH(bool, debugger);
    Sim sim(fault.isEmpty() ? QStringList() : QStringList{QStringLiteral("--fault"), fault});
    QVERIFY(!sim.device().isEmpty());
    const QByteArray settings = "[RS232]\r\nDEVICE=" + sim.device().toLocal8Bit() + "\r\n";
    MainWindowRig rig(settings.constData());
    const QString wav = rig.dir.filePath("idle.wav");
    QVERIFY(test_wav::write_mono(wav, 6000, 11025));
    rig.window->start();
    // Firmware 130 after start shows the window reached the simulator through the DEVICE setting.
    QCOMPARE(rig.session.link().firmware_version(), 130);
    rig.session.project().slot(2).filename = wav;
    QVERIFY(rig.window->analyse_sounds());

    int highest = -1;
    bool locked_seen = false;
    bool unlocked_while_busy = false;
    bool hourglass_seen = false;
    auto* button = rig.find<QPushButton>("cmd_daten_uebertragen");
    QTimer probe;
    // Sampled every 5 ms, and only while busy. It records the highest bar value, whether the full
    // lock was ever seen, whether any sample found a control enabled, and whether the wait cursor
    // was overridden.
    connect(&probe, &QTimer::timeout, [&] {
        if (!rig.session.busy().is_busy())
            return;
        auto* bar = rig.find<QProgressBar>("bar_uebertragung");
        if (bar->isVisible())
            highest = std::max(highest, bar->value());
        const bool locked = !button->isEnabled() && !rig.find<QTabBar>("ts_1")->isEnabled() &&
                            !rig.find<QToolButton>("cmd_open(0)")->isEnabled();
        locked_seen = locked_seen || locked;
        const QCursor* cursor = QApplication::overrideCursor();
        hourglass_seen = hourglass_seen || (cursor && cursor->shape() == Qt::WaitCursor);
        unlocked_while_busy = unlocked_while_busy || !locked;
    });
    probe.start(5);
    std::unique_ptr<FrmUsbtest> usbtest;
    if (debugger) {
        // The debugger window works on the same link. The upload must coexist with its cyclic
        // read-out, which must still be ticked afterwards.
        usbtest =
            std::make_unique<FrmUsbtest>(rig.session.link(), QLatin1Char('.'), rig.window.get());
        usbtest->show();
        auto* cyclic = usbtest->findChild<QCheckBox*>(QStringLiteral("chk_timer"));
        QTest::mouseClick(cyclic, Qt::LeftButton);
        QVERIFY(cyclic->isChecked());
        // A read-out came through before the upload starts.
        auto* variable = usbtest->findChild<QLineEdit*>(QStringLiteral("txt_variable(1)"));
        QTRY_VERIFY_WITH_TIMEOUT(!variable->text().isEmpty(), 5000);
    }
    // click returns only after the upload ends, so the probe can fire only through events
    // processed during the transfer.
    button->click();
    probe.stop();
    if (usbtest) {
        auto* cyclic = usbtest->findChild<QCheckBox*>(QStringLiteral("chk_timer"));
        QVERIFY(cyclic->isChecked()); // no failed read-out unticked it
        QTest::mouseClick(cyclic, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!usbtest->exchange_running(), 5000); // a read-out under way ends
    }

    // Afterwards the busy state, lock and cursor override must all be gone, even after a fault.
    QVERIFY(!rig.session.busy().is_busy());
    QVERIFY(locked_seen);
    QVERIFY(!unlocked_while_busy);
    QVERIFY(hourglass_seen);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QVERIFY(button->isEnabled());
    QVERIFY(rig.find<QTabBar>("ts_1")->isEnabled());
    const TextTable& t = rig.window->texte();
    const QString status = rig.find<QLabel>("lab_status")->text();
    if (fault.isEmpty()) {
        QVERIFY2(rig.dialogs.messages.isEmpty(), qPrintable(rig.dialogs.messages.value(0).text));
        QVERIFY(highest > 0);
        QVERIFY(!rig.session.project().sounddaten_changed);
    } else {
        // A fault gives exactly one message; the status must contain texts 265 and 290, and the
        // module port must be reset to 0.
        QCOMPARE(rig.dialogs.messages.size(), 1);
        QVERIFY2(status.contains(t[265]) && status.contains(t[290]), qPrintable(status));
        QCOMPARE(rig.session.link().module_port(), 0);
    }
}

QTEST_MAIN(TestMainWindowUpload)
#include "tst_main_window_upload.moc"
