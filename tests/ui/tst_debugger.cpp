/*
 * Drives the debugger window FrmUsbtest against the simulated module in SimRig. It checks which
 * frames the module received, what the window shows and what the frontend reported. Each test
 * builds a fresh rig and opens the window on its link. It then presses a button or calls a handler
 * directly and compares rig.frames, the frontend's messages and the port state. Faults and timing
 * changes are put on the rig before the window is built, so the window's first exchange already
 * meets them. Each _data slot supplies one row per button or fault to the test slot of the same
 * name.
 */
#include "support/unanswered_timing.h"
#include "tst_diagnose_rig.h"

#include "ui/windows/frm_usbtest.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

namespace {

// Fills a named line edit of the window, as a user would type into it before pressing a button.
void set_text(QWidget* window, const QString& name, const QString& text) {
    window->findChild<QLineEdit*>(name)->setText(text);
}

} // namespace

// Each private slot is a test run by QTest; a slot ending in _data supplies the rows for the slot
// of the same name without that suffix.
class TestDebugger : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buttons_send_their_frames_data();
    void buttons_send_their_frames();
    void read_byte_shows_hex();
    void variables();
    void no_module_data();
    void no_module();
    void failed_cyclic_read_out_stops_after_one_message();
    void waits_while_the_main_window_is_busy();
    void main_window_input_waits_for_an_exchange();
    void flash_test();
    void flash_test_stops_when_the_begin_is_not_confirmed_data();
    void flash_test_stops_when_the_begin_is_not_confirmed();
};

// Each row gives the object name to click and the single frame the module must receive. The
// address 3FE000 and data 5A that the test types in show up inside the frames of the buttons that
// use them.
void TestDebugger::buttons_send_their_frames_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QByteArray>("frame");
    QTest::newRow("Read version") << "Command1" << QByteArray::fromHex("AA01");
    QTest::newRow("Sector-Erase") << "Command3" << QByteArray::fromHex("AA033FE000");
    QTest::newRow("Write Byte") << "Command2" << QByteArray::fromHex("AA043FE0005A");
    QTest::newRow("Read Byte") << "Command5" << QByteArray::fromHex("AA063FE000");
    QTest::newRow("Auslesen") << "cmd_variablenauslesen" << QByteArray::fromHex("AA11");
    QTest::newRow("Copy Firmwareupdate")
        << "cmd_copy_firmwareupdate" << QByteArray::fromHex("AA0B");
}

void TestDebugger::buttons_send_their_frames() {
    QFETCH(QString, button);
    QFETCH(QByteArray, frame);
    SimRig rig;
    // The module's reply to the version request; only the Command1 row checks it in Text1.
    rig.sim.set_identification("KORA-8 V1.30 ");
    FrmUsbtest w(rig.link, QLatin1Char('.'));
    set_text(&w, "txt_adr", "3FE000");
    set_text(&w, "txt_data", "5A");
    // invokeMethod reaches the button's click slot by name, so the press goes through the same
    // signal path as a user click.
    QMetaObject::invokeMethod(w.findChild<QPushButton*>(button), "click");
    // Exactly one frame: the button sends its request once and nothing else goes out.
    QCOMPARE(rig.frames, QList<QByteArray>{frame});
    QVERIFY(rig.frontend.messages.isEmpty());
    // A clean exchange raises no message and leaves the port closed afterwards.
    QVERIFY(!rig.port.is_open());
    if (button == "Command1")
        QCOMPARE(shown(&w, "Text1"), QStringLiteral("KORA-8 V1.30 "));
}

void TestDebugger::read_byte_shows_hex() {
    SimRig rig;
    // The byte 0x05 stored at the address typed into txt_adr comes back in hex without a leading
    // zero, so the box shows "5", not "05".
    rig.sim.flash().load(0x3FE000, QByteArray(1, char(0x05)));
    FrmUsbtest w(rig.link, QLatin1Char('.'));
    set_text(&w, "txt_adr", "3FE000");
    w.Command5_Click();
    QCOMPARE(shown(&w, "txt_data"), QStringLiteral("5"));
}

void TestDebugger::variables() {
    SimRig rig;
    // Reply position p is shown in txt_variable(p - 1): 2 goes to box 1, 9 to 8, 14 to 13, 15 to
    // 14 and 19 to 18.
    rig.sim.diagnostics().set_value(2, 0x05);
    rig.sim.diagnostics().set_value(9, 200);
    // 0xF6 is 246 unsigned and 246 - 256 = -10 signed, and box 13 shows -10; 0x7F stays 127 either
    // way.
    rig.sim.diagnostics().set_value(14, 0xF6);
    rig.sim.diagnostics().set_value(15, 0x7F);
    rig.sim.diagnostics().set_value(19, 33);
    // Positions 23 to 36 hold their own numbers, so txt_nautic must show 23 to 36, each preceded
    // by a space.
    for (int p = 23; p <= 36; ++p)
        rig.sim.diagnostics().set_value(p, quint8(p));
    FrmUsbtest w(rig.link, QLatin1Char('.'));
    w.cmd_variablenauslesen_Click();
    // Position 2 is shown as eight binary digits: 0x05 becomes 00000101.
    QCOMPARE(shown(&w, "txt_variable(1)"), QStringLiteral("00000101"));
    QCOMPARE(shown(&w, "txt_variable(8)"), QStringLiteral("200"));
    QCOMPARE(shown(&w, "txt_variable(13)"), QStringLiteral("-10"));
    QCOMPARE(shown(&w, "txt_variable(14)"), QStringLiteral("127"));
    QCOMPARE(shown(&w, "txt_variable(18)"), QStringLiteral("33"));
    QCOMPARE(shown(&w, "txt_nautic"), QStringLiteral(" 23 24 25 26 27 28 29 30 31 32 33 34 35 36"));
}

// One row per button whose request the module leaves unanswered in no_module.
void TestDebugger::no_module_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("Read version") << "Command1";
    QTest::newRow("Sector-Erase") << "Command3";
    QTest::newRow("Write Byte") << "Command2";
    QTest::newRow("Read Byte") << "Command5";
    QTest::newRow("Auslesen") << "cmd_variablenauslesen";
}

void TestDebugger::no_module() {
    QFETCH(QString, button);
    SimRig rig;
    // The one frame sent is never answered, and no reply needs a margin: time-outs of a fiftieth.
    LinkTiming timing = LinkTiming::from_environment();
    timing.timeout_scale = 0.02;
    rig.link.set_timing(timing);
    // A silent fault for each request kind, so whichever button the row presses meets a module
    // that does not answer.
    for (const char* fault : {"ident:1:silent", "erase:1:silent", "writebyte:1:silent",
                              "readbyte:1:silent", "vars:1:silent"})
        rig.sim.add_fault(*kora8::FaultSpec::parse(QLatin1String(fault)));
    FrmUsbtest w(rig.link, QLatin1Char('.'));
    QMetaObject::invokeMethod(w.findChild<QPushButton*>(button), "click");
    // One transfer-error message; its text joins a fixed lead with the time-out reason.
    QCOMPARE(rig.frontend.messages.size(), 1);
    QCOMPARE(rig.frontend.messages[0].title, QStringLiteral("Übertragungsfehler"));
    QCOMPARE(rig.frontend.messages[0].text,
             QStringLiteral("Fehler bei Datenübertragung!\r\n\r\nTimeout."));
    QVERIFY(!rig.port.is_open());
    // The failure changes neither the link's module port nor its transfer_failed flag.
    QCOMPARE(rig.link.module_port(), quint8(1));
    QVERIFY(!rig.link.transfer_failed());
}

void TestDebugger::failed_cyclic_read_out_stops_after_one_message() {
    SimRig rig;
    rig.sim.add_fault(*kora8::FaultSpec::parse("vars:3:echo"));
    FrmUsbtest w(rig.link, QLatin1Char('.'));
    auto* chk = w.findChild<QCheckBox*>("chk_timer");
    // Checking chk_timer starts Timer1, whose ticks read the variables over and over.
    chk->setChecked(true);
    QVERIFY(w.Timer1().isActive());
    // Waits up to five seconds for the one failure message the echo fault raises during the cyclic
    // read-out.
    QTRY_COMPARE_WITH_TIMEOUT(rig.frontend.messages.size(), 1, 5000);
    // The failure unchecks the box, and the timer stops with it.
    QVERIFY(!chk->isChecked());
    // The stopped timer is what keeps further ticks away; a tick already queued would show
    // once the pending events ran.
    QVERIFY(!w.Timer1().isActive());
    // Runs pending events so that any tick already queued would fire; the counts below must not
    // change because of it.
    QCoreApplication::processEvents();
    QCOMPARE(rig.frontend.messages.size(), 1);
    // Three requests went out, so the message came from the third poll and no poll followed it.
    QCOMPARE(rig.frames.size(), 3);
    QVERIFY(rig.frontend.messages[0].text.endsWith("Falsches Zeichen empfangen."));
}

void TestDebugger::waits_while_the_main_window_is_busy() {
    SimRig rig;
    FrmUsbtest w(rig.link, QLatin1Char('.'));
    // While the shared BusyState is entered, neither the button press nor a timer tick may send a
    // frame or open the port.
    rig.busy.enter_busy();
    w.Command1_Click();
    w.Timer1_Timer();
    QVERIFY(rig.frames.isEmpty());
    QVERIFY(!rig.port.is_open());
    rig.busy.leave_busy();
    // Once busy state is left, a single tick sends exactly one frame.
    w.Timer1_Timer();
    QCOMPARE(rig.frames.size(), 1);
}

void TestDebugger::main_window_input_waits_for_an_exchange() {
    SimRig rig;
    rig.sim.set_byte_rate(300); // the 40-byte reply takes well over 100 ms
    QWidget main_window;
    auto* upload = new QPushButton("upload", &main_window);
    int uploads = 0;
    connect(upload, &QPushButton::clicked, [&] { ++uploads; });
    main_window.show();
    // The window is built with main_window as parent; main_window's button is what the test clicks
    // during the exchange.
    FrmUsbtest w(rig.link, QLatin1Char('.'), &main_window);
    int during = -1;
    // The module has the request: the exchange waits for its reply.
    QObject::connect(
        &rig.sim, &Kora8Sim::received, &w,
        [&] {
            // Clicks the main window's button while the module holds the request. It then runs
            // events, so a click that got through would already have counted.
            QTest::mouseClick(upload, Qt::LeftButton);
            QCoreApplication::processEvents();
            during = uploads;
        },
        Qt::SingleShotConnection);
    w.cmd_variablenauslesen_Click();
    // The mid-exchange click must not reach the button while the exchange runs; QTRY_COMPARE then
    // requires that it arrives once the exchange is over.
    QCOMPARE(during, 0);
    QTRY_COMPARE(uploads, 1);
    QVERIFY(rig.frontend.messages.isEmpty());
}

void TestDebugger::flash_test() {
    SimRig rig;
    rig.sim.set_erase_time(0.002); // 63 sectors; the window shows whatever time it measures
    // With a comma as decimal separator, each measured time in Text1 must appear as one digit, a
    // comma and three digits.
    FrmUsbtest w(rig.link, QLatin1Char(','));
    w.cmd_flashtest_Click();
    QVERIFY(rig.frontend.messages.isEmpty());
    // 64 frames: the begin frame followed by one erase per sector, the last addressing 3E0000.
    QCOMPARE(rig.frames.size(), 64);
    QCOMPARE(rig.frames.first(), QByteArray::fromHex("AA0800"));
    QCOMPARE(rig.frames.last(), QByteArray::fromHex("AA033E0000"));
    const QString text = shown(&w, "Text1");
    // Text1 must end with two lines, sector 62 with its time and then the slowest sector; the line
    // breaks may be LF or CRLF.
    QVERIFY2(QRegularExpression("^Sector 62: \\d,\\d{3}\r?\n\r?\nMaximum: Sector \\d+: \\d,\\d{3}$")
                 .match(text)
                 .hasMatch(),
             qPrintable(text));
    QVERIFY(!rig.port.is_open());
}

// Two ways a begin can go unconfirmed, each with the text the window must report.
void TestDebugger::flash_test_stops_when_the_begin_is_not_confirmed_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("no answer") << "begin:1:silent"
                               << "Fehler bei Datenübertragung!\r\n\r\nTimeout.";
    QTest::newRow("wrong echo")
        << "begin:1:echo"
        << "Fehler bei Datenübertragung!\r\n\r\nFalsches Zeichen empfangen.";
}

// Nothing is erased after a begin the module did not confirm.
void TestDebugger::flash_test_stops_when_the_begin_is_not_confirmed() {
    QFETCH(QString, fault);
    QFETCH(QString, message);
    SimRig rig;
    // A silent module is waited for until it times out, so only that row switches to
    // unanswered_timing.
    if (fault.endsWith(QLatin1String(":silent")))
        rig.link.set_timing(unanswered_timing());
    rig.sim.add_fault(*kora8::FaultSpec::parse(fault));
    FrmUsbtest w(rig.link, QLatin1Char(','));
    w.cmd_flashtest_Click();
    // The begin frame is the only one sent.
    QCOMPARE(rig.frames, QList<QByteArray>{QByteArray::fromHex("AA0800")});
    QCOMPARE(rig.frontend.messages.size(), 1);
    QCOMPARE(rig.frontend.messages[0].text, message);
    QVERIFY(!rig.port.is_open());
    // After the failure the window no longer reports an exchange as running.
    QVERIFY(!w.exchange_running());
}

// QTEST_MAIN supplies main(): it creates the application object the widgets need and runs every
// test slot.
QTEST_MAIN(TestDebugger)
#include "tst_debugger.moc"
