/*
 * Drives the diagnostics window FrmDiagnose against the simulated module. It checks how each
 * poll's reply is decoded into boxes, lamps, markers and letters, and how the output test and the
 * test program step. It also covers failures, closing mid-poll and the report upload. open_window
 * builds a window that deletes itself on close and has its timer stopped, so each test triggers
 * polls by calling Timer1_Timer itself. A QPointer then tells whether the window has gone. Reply
 * values are set on the simulator's diagnostics by position before the tick that reads them, and
 * flush_deletes runs before any check that a window was deleted.
 */
#include "support/unanswered_timing.h"
#include "tst_diagnose_rig.h"

#include "ui/windows/frm_diagnose.h"
#include "ui/windows/twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

using Settings = QList<QPair<int, int>>;      // reply position, value
using Shown = QList<QPair<QString, QString>>; // objectName, what it shows

// Q_DECLARE_METATYPE lets the two list aliases serve as QTest columns.
Q_DECLARE_METATYPE(Settings)
Q_DECLARE_METATYPE(Shown)

namespace {

// A window whose ticks the test runs itself.
FrmDiagnose* open_window(SimRig& rig, QChar decimal = QLatin1Char('.')) {
    auto* w = new FrmDiagnose(rig.context(decimal));
    // With WA_DeleteOnClose, close() schedules the deletion; flush_deletes lets it happen, after
    // which the QPointer reads null.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->Timer1().stop();
    w->show();
    return w;
}

// The poll request the tests expect: the fixed prefix followed by one byte, the output pattern
// driven in the output test.
QByteArray request(quint8 pattern) {
    return QByteArray::fromHex("AA11") + char(pattern);
}

} // namespace

class TestDiagnose : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decoding_data();
    void decoding();
    void letters_data();
    void letters();
    void reply_length_follows_firmware();
    void output_test_data();
    void output_test();
    void nautic_read_out();
    void failures_close_the_window_data();
    void failures_close_the_window();
    void tick_during_a_poll_is_skipped();
    void closing_during_a_poll_waits_for_it();
    void test_program_walks_to_ok();
    void report_reaches_the_server();
};

void TestDiagnose::decoding_data() {
    QTest::addColumn<int>("firmware");
    QTest::addColumn<bool>("two_motors");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<Settings>("values");
    QTest::addColumn<Shown>("expected");

    const Shown rest{{"txt_tabelle", "127"}, {"txt_hyst", "5"}, {"txt_vol", "100%"}};
    QTest::newRow("channel 1 centre") << 130 << false << "." << Settings{{47, 127}}
                                      << Shown{{"txt_prop(0)", "1.50"}, {"lin_prop(0)", "1200"}};
    QTest::newRow("channel 1 low") << 130 << false << "." << Settings{{47, 0}}
                                   << Shown{{"txt_prop(0)", "1.00"}, {"lin_prop(0)", "1000"}};
    QTest::newRow("channel 1 high, comma")
        << 130 << false << "," << Settings{{47, 255}}
        << Shown{{"txt_prop(0)", "2,00"}, {"lin_prop(0)", "1400"}};
    // Position 15 is read as signed: 200 - 256 = -56.
    QTest::newRow("channel 2 signed") << 130 << false << "." << Settings{{15, 200}}
                                      << Shown{{"txt_prop(1)", "-56"}, {"lin_prop(1)", "1088"}};
    QTest::newRow("two motors") << 130 << true << "," << Settings{{48, 255}}
                                << Shown{{"txt_prop(1)", "2,00"},
                                         {"lab_prop2", "ms"},
                                         {"lin_prop(1)", "1400"}};
    // At position 22, 75 shows as 100% and 35 as 0%.
    QTest::newRow("volume full") << 130 << false << "." << Settings{{22, 75}}
                                 << Shown{{"txt_vol", "100%"}};
    QTest::newRow("volume zero") << 130 << false << "." << Settings{{22, 35}}
                                 << Shown{{"txt_vol", "0%"}};
    // Firmware 130 gets a 60-byte reply, so positions such as 45, 46 and 49 exist and fill their
    // boxes.
    QTest::newRow("60-byte values")
        << 130 << false << "." << Settings{{45, 42}, {46, 17}, {49, 9}, {13, 255}, {18, 50}}
        << Shown{{"txt_tabelle", "42"},    {"txt_sound_slot", "17"}, {"txt_hyst", "9"},
                 {"txt_analog(4)", "255"}, {"lin_prop(4)", "2378"},  {"txt_speed", "50"},
                 {"lin_prop(9)", "2040"}};
    // At firmware 119 the reply is 40 bytes. The boxes fed from later positions stay empty, while
    // the channel-1 marker rests at its centre 1200 and the volume shows its default.
    QTest::newRow("40 bytes leave the boxes beyond empty")
        << 119 << false << "." << Settings{}
        << Shown{{"txt_tabelle", ""}, {"txt_sound_slot", ""},  {"txt_hyst", ""},
                 {"txt_prop(0)", ""}, {"lin_prop(0)", "1200"}, {"txt_vol", "100%"}};
    // Zero at position 2 changes the analog inputs' display: label texts change, lamps take the
    // values of positions 9 and 10, and Label2(5) and Shape1(6) are hidden.
    QTest::newRow("analog inputs as switches")
        << 130 << false << "." << Settings{{9, 55}, {10, 56}, {2, 0x00}}
        << Shown{{"Label2(1)", "X1/7:"},  {"Shape1(1)", "lit"},   {"Shape1(2)", "dark"},
                 {"txt_analog(0)", "55"}, {"lin_prop(5)", "958"}, {"Shape1(0)", "lit"},
                 {"Label2(5)", "hidden"}, {"Shape1(6)", "hidden"}};
    // Values at positions 3, 7 and 8 set the output lamps Shape1(7) to Shape1(13) checked here.
    QTest::newRow("outputs") << 130 << false << "." << Settings{{3, 0x4F}, {8, 0x10}, {7, 0x20}}
                             << Shown{{"Shape1(7)", "lit"},   {"Shape1(8)", "dark"},
                                      {"Shape1(9)", "dark"},  {"Shape1(10)", "lit"},
                                      {"Shape1(11)", "dark"}, {"Shape1(13)", "lit"}};
    // With position 20 at zero the labels move to another connector layout, and some boxes empty
    // while their markers still move.
    QTest::newRow("switch layout")
        << 130 << false << "." << Settings{{20, 0x00}, {3, 0x0E}, {11, 10}, {12, 200}}
        << Shown{{"Label2(1)", "X2/1:"},  {"Shape1(1)", "lit"},   {"Shape1(2)", "dark"},
                 {"Label2(5)", "X1/9:"},  {"Shape1(5)", "lit"},   {"Shape1(6)", "dark"},
                 {"txt_prop(0)", ""},     {"lab_prop2", ""},      {"txt_analog(2)", ""},
                 {"lin_prop(7)", "1080"}, {"lin_prop(2)", "1200"}};
    // Position 20 at 0x12 hides the fifth switch pair and shows analog input 2 as a number.
    QTest::newRow("switch layout variants")
        << 130 << false << "." << Settings{{20, 0x12}, {11, 10}}
        << Shown{{"Label2(5)", "hidden"}, {"Shape1(5)", "hidden"}, {"txt_analog(2)", "10"}};
    // No values set: the simulator's defaults must yield the common rest texts.
    QTest::newRow("defaults") << 130 << false << "." << Settings{} << rest;
}

void TestDiagnose::decoding() {
    QFETCH(int, firmware);
    QFETCH(bool, two_motors);
    QFETCH(QString, decimal);
    QFETCH(Settings, values);
    QFETCH(Shown, expected);

    SimRig rig(firmware);
    // prop2 = 1 makes channel 2 decode like channel 1, with 255 giving 2,00 and the unit ms.
    rig.project.set_prop2(two_motors ? 1 : 0);
    for (const auto& [position, value] : values)
        rig.sim.diagnostics().set_value(position, quint8(value));
    // Passes the row's separator, so "," gives 2,00 where "." gives 2.00.
    QPointer<FrmDiagnose> w = open_window(rig, decimal.at(0));
    w->Timer1_Timer();
    QVERIFY(rig.frontend.messages.isEmpty());
    for (const auto& [name, text] : expected)
        QCOMPARE(shown(w, name), text);
    w->close();
}

void TestDiagnose::letters_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("letter");
    // Thresholds 60, 30, 30, 60; the window showed "B" before.
    QTest::newRow("A") << 70 << "A";
    QTest::newRow("B") << 40 << "B";
    QTest::newRow("N") << 0 << "N";
    QTest::newRow("C") << -40 << "C";
    QTest::newRow("D") << -70 << "D";
    // A value exactly on a threshold leaves the letter as it was, so the B from the first tick
    // stays, at 30 as at -60.
    QTest::newRow("on a bound keeps the letter") << 30 << "B";
    QTest::newRow("on the lower bound") << -60 << "B";
}

void TestDiagnose::letters() {
    QFETCH(int, value);
    QFETCH(QString, letter);
    SimRig rig;
    // CVs 104 to 115 hold four thresholds for each of three channels: channel c uses 104 + 4c to
    // 107 + 4c.
    const int thresholds[4] = {60, 30, 30, 60};
    for (int channel = 0; channel < 3; ++channel)
        for (int k = 0; k < 4; ++k)
            rig.project.set_txt_cv(104 + channel * 4 + k, thresholds[k]);
    QPointer<FrmDiagnose> w = open_window(rig);
    // A first tick at 40 puts every letter at B, the state the bound rows must keep.
    for (int p = 15; p <= 17; ++p)
        rig.sim.diagnostics().set_value(p, 40);
    w->Timer1_Timer();
    for (int p = 15; p <= 17; ++p)
        rig.sim.diagnostics().set_value(p, quint8(value & 0xFF));
    w->Timer1_Timer();
    QCOMPARE(shown(w, "lab_prop2"), letter);
    QCOMPARE(shown(w, "lab_prop3"), letter);
    QCOMPARE(shown(w, "lab_prop4"), letter);
    w->close();
}

void TestDiagnose::reply_length_follows_firmware() {
    // A module of firmware 1.19 sends 40 bytes: a window that believes 1.20 waits for 60.
    SimRig rig(119);
    rig.link.set_timing(unanswered_timing());
    // Telling the link the module runs 120 while the simulator runs 119 makes the window wait for
    // the longer reply.
    rig.link.module_found(rig.link.module_port(), 120);
    QPointer<FrmDiagnose> w = open_window(rig);
    w->Timer1_Timer();
    QCOMPARE(rig.frontend.messages.size(), 1);
    QCOMPARE(rig.frontend.messages[0].text,
             QStringLiteral("Fehler bei Datenübertragung!\r\n\r\nTimeout"));
    // The time-out closes the window, and once the deferred delete runs the pointer is null.
    flush_deletes();
    QVERIFY(!w);
}

// The rows differ only in pruefmodus, which decides whether the output test ends after its third
// cycle.
void TestDiagnose::output_test_data() {
    QTest::addColumn<bool>("pruefmodus");
    QTest::addColumn<bool>("checked_after_three_cycles");
    QTest::newRow("test program stops after three cycles") << true << false;
    QTest::newRow("otherwise the cycles go on") << false << true;
}

void TestDiagnose::output_test() {
    QFETCH(bool, pruefmodus);
    QFETCH(bool, checked_after_three_cycles);
    SimRig rig;
    if (pruefmodus)
        rig.link.enter_pruefmodus();
    QPointer<FrmDiagnose> w = open_window(rig);
    auto* chk = w->findChild<QCheckBox*>("chk_test");
    chk->setChecked(true);

    // Two polls per output, outputs 1 to 7 in turn; the lamp of the driven output lights.
    const quint8 first_cycle[14] = {0, 1, 1, 2, 2, 4, 4, 8, 8, 16, 16, 32, 32, 64};
    for (int poll = 0; poll < 14; ++poll) {
        w->Timer1_Timer();
        QCOMPARE(rig.frames.last(), request(first_cycle[poll]));
        // Lamp Shape1(7 + out) lights only when the pattern equals 1 << out, so pattern 0 leaves
        // all seven dark.
        for (int out = 0; out < 7; ++out)
            QCOMPARE(shown(w, QStringLiteral("Shape1(%1)").arg(7 + out)),
                     first_cycle[poll] == (1 << out) ? QString("lit") : QString("dark"));
    }
    // Polls 15 to 41 run the rest of the second and third cycles, stopping one poll short of the
    // third cycle's end.
    for (int poll = 14; poll < 41; ++poll)
        w->Timer1_Timer();
    QVERIFY(chk->isChecked());
    w->Timer1_Timer(); // the 42nd poll completes the third cycle
    QCOMPARE(rig.frames.last(), request(64));
    QCOMPARE(chk->isChecked(), checked_after_three_cycles);
    w->Timer1_Timer();
    // Without pruefmodus the 43rd poll still sends 64, continuing the cycles; with it the test has
    // stopped and 0 goes out.
    QCOMPARE(rig.frames.last(), request(checked_after_three_cycles ? 64 : 0));
    w->close();
}

void TestDiagnose::nautic_read_out() {
    SimRig rig;
    // Position 21 at 0x20 enables the nautic read-out; at 0 the button and its frame are disabled.
    rig.sim.diagnostics().set_value(21, 0x20);
    for (int p = 23; p <= 36; ++p)
        rig.sim.diagnostics().set_value(p, quint8(p - 22));
    rig.sim.diagnostics().set_value(36, 255);
    QPointer<FrmDiagnose> w = open_window(rig);
    auto* lesen = w->findChild<QPushButton*>("cmd_nautic_lesen");
    w->Timer1_Timer();
    // Before any press a poll leaves the nautic box empty.
    QCOMPARE(shown(w, "txt_nautic"), QString());
    QCOMPARE(shown(w, "lab_prop3"), QString());
    QVERIFY(lesen->isEnabled());

    lesen->click();
    w->Timer1_Timer();
    const QString filled =
        QStringLiteral("001 002 003 004 005 006 007 008 009 010 011 012 013 255 ");
    QCOMPARE(shown(w, "txt_nautic"), filled);
    QCOMPARE(filled.size(), 56);

    rig.sim.diagnostics().set_value(23, 99);
    w->Timer1_Timer();
    QCOMPARE(shown(w, "txt_nautic"), filled); // once per press
    lesen->click();
    w->Timer1_Timer();
    // A second press reads again and shows the changed value 99 first.
    QVERIFY(shown(w, "txt_nautic").startsWith("099 002"));

    rig.sim.diagnostics().set_value(21, 0);
    w->Timer1_Timer();
    QVERIFY(!lesen->isEnabled());
    QVERIFY(!w->findChild<QWidget*>("fra_nautic")->isEnabled());
    rig.sim.diagnostics().set_value(21, 0x20);
    w->Timer1_Timer();
    QVERIFY(lesen->isEnabled()); // back with the mode, so it can be pressed again
    w->close();
}

void TestDiagnose::failures_close_the_window_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("no answer") << "vars:1:silent"
                               << "Fehler bei Datenübertragung!\r\n\r\nTimeout";
    QTest::newRow("wrong echo") << "vars:1:echo"
                                << "Fehler bei Datenübertragung!\r\n\r\nFalsches Zeichen empfangen";
    // An empty fault stands for a port that cannot be opened at all.
    QTest::newRow("port missing")
        << ""
        << "Port konnte nicht geöffnet werden!\r\n\r\nDas Gerät gibt es nicht "
           "(nicht angeschlossen?).";
}

void TestDiagnose::failures_close_the_window() {
    QFETCH(QString, fault);
    QFETCH(QString, message);
    SimRig rig;
    if (fault.endsWith(QLatin1String(":silent")))
        rig.link.set_timing(unanswered_timing());
    // The link is pointed at a device path that does not exist, so opening the port fails before
    // any exchange.
    if (fault.isEmpty())
        rig.link.module_at(QStringLiteral("/dev/tonlotse-no-such-port"),
                           rig.link.firmware_version());
    else
        rig.sim.add_fault(*kora8::FaultSpec::parse(fault));
    QPointer<FrmDiagnose> w = open_window(rig);
    w->Timer1().start(); // ticks keep falling due while the message is up
    // The window must close itself within five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!w, 5000);
    // Exactly one message, although ticks kept falling due while it was shown.
    QCOMPARE(rig.frontend.messages.size(), 1);
    QCOMPARE(rig.frontend.messages[0].title, QStringLiteral("USB-Übertragungsfehler"));
    QCOMPARE(rig.frontend.messages[0].text, message);
    QCOMPARE(rig.frontend.messages[0].icon, MsgIcon::Critical);
    QVERIFY(!rig.port.is_open());
    // diagnose_aktiv in the shared live state is cleared when the window goes.
    QVERIFY(!rig.live.diagnose_aktiv);
    QCOMPARE(rig.link.module_port(), quint8(1)); // the window's own messages, not the error report
}

void TestDiagnose::tick_during_a_poll_is_skipped() {
    SimRig rig;
    rig.sim.set_byte_rate(300); // a 60-byte reply takes 200 ms
    QPointer<FrmDiagnose> w = open_window(rig);
    bool was_polling = false;
    // The module has the poll's request: its reply is on the way.
    QObject::connect(
        &rig.sim, &Kora8Sim::received, w,
        [&] {
            // Records whether the window flags a poll in progress while the reply is pending, then
            // sends a tick into that poll.
            was_polling = w->abfrage_laeuft();
            w->Timer1_Timer();
        },
        Qt::SingleShotConnection);
    w->Timer1_Timer();
    QVERIFY(was_polling);
    // Still one frame and no message: the inner tick sent nothing and the running poll finished
    // normally.
    QCOMPARE(rig.frames.size(), 1);
    QVERIFY(rig.frontend.messages.isEmpty());
    w->close();
}

void TestDiagnose::closing_during_a_poll_waits_for_it() {
    SimRig rig;
    rig.sim.set_byte_rate(300);
    QPointer<FrmDiagnose> w = open_window(rig);
    bool open_while_polling = false;
    QObject::connect(
        &rig.sim, &Kora8Sim::received, w,
        [&] {
            w->close();
            // Right after close() the window, still polling, must remain alive, visible and
            // holding the port open.
            open_while_polling = w && w->isVisible() && rig.port.is_open();
        },
        Qt::SingleShotConnection);
    w->Timer1_Timer();
    QVERIFY(open_while_polling);
    // Once the poll has finished and the deferred delete has run, the window is gone, the port
    // closed and diagnose_aktiv cleared.
    flush_deletes();
    QVERIFY(!w);
    QVERIFY(!rig.port.is_open());
    QVERIFY(rig.frontend.messages.isEmpty());
    QVERIFY(!rig.live.diagnose_aktiv);
}

void TestDiagnose::test_program_walks_to_ok() {
    SimRig rig;
    rig.link.enter_pruefmodus();
    const int thresholds[4] = {60, 30, 30, 60};
    for (int channel = 0; channel < 3; ++channel)
        for (int k = 0; k < 4; ++k)
            rig.project.set_txt_cv(104 + channel * 4 + k, thresholds[k]);

    // A tester working through the items; the outputs come from the window's own stimulus.
    QList<kora8::DiagnosticsState::Changes> script;
    // Channel 1 at centre, top and bottom.
    for (int v : {127, 255, 0})
        script.append({{47, quint8(v)}});
    // Channels 2 to 4 at once through 70, 40, 0, -40 and -70, which with the thresholds below give
    // A, B, N, C and D.
    for (int v : {70, 40, 0, -40, -70})
        script.append({{15, quint8(v & 0xFF)}, {16, quint8(v & 0xFF)}, {17, quint8(v & 0xFF)}});
    script.append({{2, 0x00}});
    script.append({{9, 0}, {10, 0}, {11, 0}, {12, 0}, {13, 0}});
    script.append({{13, 255}});
    script.append(kora8::DiagnosticsState::Changes{}); // at rest: what passed stays passed
    rig.sim.diagnostics().set_script(script);

    QPointer<FrmDiagnose> w = open_window(rig);
    // The test program window is 6330 twips wide, converted to pixels by twips::px.
    QCOMPARE(w->width(), twips::px(6330));
    // In pruefmodus the window opens with chk_test already checked and the total at NIO.
    QVERIFY(w->findChild<QCheckBox*>("chk_test")->isChecked());
    auto* total = w->findChild<QLabel*>("lab_gesamt");
    QCOMPARE(total->text(), QStringLiteral("NIO"));
    // Twelve polls work through the script. Items that passed show OK in green (0, 128, 0), while
    // the output not yet driven stays NIO in red.
    for (int i = 0; i < 12; ++i)
        w->Timer1_Timer();
    QCOMPARE(shown(w, "lab_p(0)"), QStringLiteral("OK"));
    QCOMPARE(shown(w, "lab_p(1)"), QStringLiteral("OK"));
    QCOMPARE(shown(w, "lab_p(16)"), QStringLiteral("OK"));
    QCOMPARE(shown(w, "lab_p(15)"), QStringLiteral("NIO")); // output 7 not driven yet
    QCOMPARE(w->findChild<QLabel*>("lab_p(15)")->palette().color(QPalette::WindowText),
             QColor(255, 0, 0));
    QCOMPARE(w->findChild<QLabel*>("lab_p(0)")->palette().color(QPalette::WindowText),
             QColor(0, 128, 0));

    // The 14th poll drives output 7; then the window waits (two seconds, here scaled to
    // half a second) and closes.
    rig.link.set_timing({0.25, 1.0});
    bool all_passed_while_waiting = false;
    // At 100 ms, inside the wait, the window must still be open with the total at OK.
    QTimer::singleShot(
        100, [&] { all_passed_while_waiting = w && w->isVisible() && total->text() == "OK"; });
    // The 13th and 14th polls; the check below requires the 100 ms timer to have fired inside
    // these calls.
    w->Timer1_Timer();
    w->Timer1_Timer();
    QVERIFY(all_passed_while_waiting);
    flush_deletes();
    QVERIFY(!w);
    QVERIFY(!rig.port.is_open());
    QVERIFY(rig.frontend.messages.isEmpty());
}

void TestDiagnose::report_reaches_the_server() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    QByteArray request_text;
    // A local server collects the request and answers 200 with an empty body once the header end
    // \r\n\r\n has arrived.
    connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket* socket = server.nextPendingConnection();
        connect(socket, &QTcpSocket::readyRead, [&, socket] {
            request_text += socket->readAll();
            if (request_text.contains("\r\n\r\n"))
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        });
    });

    SimRig rig;
    // Positions 2 to 60 all zero, which the report sends as 59 values.
    rig.set_all(0);
    DiagnoseContext ctx = rig.context();
    // Points the report at the local server instead of the context's host.
    ctx.web_host = QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
    // Built directly rather than through open_window, so it does not delete itself on close until
    // 650 sets the attribute.
    QPointer<FrmDiagnose> w = new FrmDiagnose(ctx);
    w->Timer1().stop();
    w->show();
    QSignalSpy sent(&rig.reports, &ReportSender::sent);
    // Shift+F5 asks for a report; the next tick sends it, and the spy counts the sent signal.
    QTest::keyClick(w, Qt::Key_F5, Qt::ShiftModifier);
    w->Timer1_Timer();
    QCOMPARE(sent.size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(request_text.contains("\r\n\r\n"), 5000);

    // The second space-separated token of the request line is the target, made into a URL to read
    // its path and data parameter.
    const QByteArray target = request_text.split(' ').value(1);
    const QUrl url(QStringLiteral("http://host") + QString::fromLatin1(target));
    QCOMPARE(url.path(), QStringLiteral("/modellbau/service/kora-8/diagnose/diagnose.php"));
    const QString data = QUrlQuery(url).queryItemValue("data", QUrl::FullyDecoded);
    // Each value is three digits and a bar, so 59 zeros give "000|" 59 times.
    QCOMPARE(data, QStringLiteral("000|").repeated(59));

    // Sent once per press.
    // A request leaves within the tick that sends it, so the count is final after the tick.
    request_text.clear();
    w->Timer1_Timer();
    QCOMPARE(sent.size(), 1);
    QCoreApplication::processEvents();
    QVERIFY(request_text.isEmpty());
    // Set only now, so that close() deletes the window and the QPointer can confirm it.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->close();
    flush_deletes();
    QVERIFY(!w);
    QVERIFY(!rig.port.is_open());
}

// QTEST_MAIN supplies main() and runs every test slot of TestDiagnose.
QTEST_MAIN(TestDiagnose)
#include "tst_diagnose.moc"
