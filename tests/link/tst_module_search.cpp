/*
 * Tests the search for the module over candidate serial ports and what follows a find.
 * order_candidates and candidate_number decide which devices are tried and in which order.
 * mnu_schnittstelle_suchen_Click then probes each one through the fake port with the identify
 * frame and keeps the first whose reply names_the_module accepts. It reports the outcome in the
 * status line. A module reporting version 1.09 gets a Yes/No question, and Yes runs LinkSetup's
 * firmware_update callback with the configured file.
 */
#include "link/candidate_ports.h"
#include "link/module_search.h"
#include "support/fake_serial_port.h"

#include <QTest>

namespace {

// Every frame the device receives gets the same fixed reply.
FakeSerialPort::Responder answering(const QByteArray& reply) {
    return [reply](const QByteArray&) { return FakeSerialPort::Reply{reply}; };
}

} // namespace

class TestModuleSearch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // USB serial ports first, each group in natural order; a fixed device not listed is added
    // at the end, so it is the first the search tries.
    void candidate_order() {
        // /dev/ttyUSB9 appears twice but is kept once, and it sorts before /dev/ttyUSB10 by
        // number, not by text.
        QStringList ports = order_candidates({"/dev/ttyS1", "/dev/ttyUSB10", "/dev/ttyACM0",
                                              "/dev/ttyUSB9", "/dev/ttyS0", "/dev/ttyUSB9"});
        QCOMPARE(ports, (QStringList{"/dev/ttyACM0", "/dev/ttyUSB9", "/dev/ttyUSB10", "/dev/ttyS0",
                                     "/dev/ttyS1"}));
        // Numbers count from 1 in the ordered list.
        QCOMPARE(candidate_number(ports, QStringLiteral("/dev/ttyUSB9")), 2);
        // The unlisted device is appended after the five ordered entries as number 6, which is why
        // ports grows to six.
        QCOMPARE(candidate_number(ports, QStringLiteral("/dev/pts/4")), 6);
        QCOMPARE(ports.size(), 6);
    }

    // Ports 1..7: the module on 3, a device on 7 that answers something else, 5 silent,
    // the others missing. The search goes from 7 down and stops at 3.
    void finds_the_module_below_a_foreign_device() {
        LinkSetup ports;
        for (int i = 1; i <= 7; ++i)
            ports.candidates.append(QStringLiteral("/dev/p%1").arg(i));
        FakeLink rig(130, ports);
        // Devices and responders are cleared so that only the three added below exist; p6 and p4
        // fail to open.
        rig.port.devices.clear();
        rig.port.responders.clear();
        rig.link.forget_module();
        rig.port.add_device(QStringLiteral("/dev/p7"), answering("\x01 OTHER DEVICE OK"));
        rig.port.add_device(QStringLiteral("/dev/p5"));
        rig.port.add_device(QStringLiteral("/dev/p3"), rig.module.responder());

        mnu_schnittstelle_suchen_Click(rig.link);

        QCOMPARE(rig.link.module_port(), quint8(3));
        QCOMPARE(rig.link.firmware_version(), 130);
        // Each device that opens gets the identify frame AA 01 and is closed before the next one
        // is tried; the busy and idle marks enclose the whole search.
        QCOMPARE(rig.port.log,
                 (QStringList{"busy", "open /dev/p7", "AA 01", "close", "open failed /dev/p6",
                              "open /dev/p5", "AA 01", "close", "open failed /dev/p4",
                              "open /dev/p3", "AA 01", "close", "idle"}));
        // Each port is named in the status line as it is tried.
        QCOMPARE(rig.frontend.statuses.first(), rig.texte[237]);
        QCOMPARE(rig.frontend.statuses.at(1),
                 rig.texte[237] + QStringLiteral(" (Port 7: /dev/p7)"));
        // Two blanks between "Soundmodul" and the device label.
        QCOMPARE(rig.frontend.statuses.last(),
                 QStringLiteral("Soundmodul  KORA-8 (V1.30 ) an Port 3 (/dev/p3) gefunden."));
        QVERIFY(rig.frontend.messages.isEmpty());
    }

    void no_module_anywhere() {
        LinkSetup ports;
        ports.candidates = {FakeLink::device, QStringLiteral("/dev/missing")};
        FakeLink rig(130, ports);
        rig.port.responders.clear(); // the one device stays silent
        rig.link.forget_module();

        mnu_schnittstelle_suchen_Click(rig.link);

        QCOMPARE(rig.link.module_port(), quint8(0));
        QCOMPARE(rig.link.firmware_version(), 0);
        QVERIFY(!rig.port.is_open());
        QVERIFY(!rig.busy.is_busy());
        QVERIFY(rig.frontend.messages.isEmpty());
        QCOMPARE(rig.frontend.statuses.last(),
                 rig.texte[246] + "\r\n" + rig.texte[247] + "\r\n" + rig.texte[248]);
    }

    void version_and_firmware_offer_data() {
        QTest::addColumn<QByteArray>("identification");
        QTest::addColumn<int>("answer"); // -1: no question expected
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("update_run");
        QTest::addRow("1.30") << QByteArray("KORA-8 V1.30 ") << -1 << 130 << false;
        QTest::addRow("1.31") << QByteArray("KORA-8 V1.31 ") << -1 << 131 << false;
        QTest::addRow("1.09, No") << QByteArray("KORA-8 V1.09 ") << int(MsgAnswer::No) << 109
                                  << false;
        QTest::addRow("1.09, Yes")
            << QByteArray("KORA-8 V1.09 ") << int(MsgAnswer::Yes) << 130 << true;
    }
    void version_and_firmware_offer() {
        QFETCH(QByteArray, identification);
        QFETCH(int, answer);
        QFETCH(int, version);
        QFETCH(bool, update_run);
        QString update_path;
        // The lambda is built before rig exists, so it reaches the busy state through this
        // pointer, which is set just after rig is constructed.
        const BusyState* busy = nullptr;
        LinkSetup setup;
        setup.firmware_file = QStringLiteral("/opt/tool/Firmware-Update.bin");
        setup.firmware_update = [&](const QString& path) {
            // The update must run only after the search has left the busy state.
            QVERIFY(busy && !busy->is_busy());
            update_path = path;
        };
        FakeLink rig(130, setup);
        busy = &rig.busy;
        rig.link.forget_module();
        rig.module.identification = identification;
        if (answer >= 0)
            rig.frontend.answers.append(MsgAnswer(answer));

        mnu_schnittstelle_suchen_Click(rig.link);

        QCOMPARE(rig.link.module_port(), quint8(1));
        // After Yes, the version read back is 130; after No, the old 109 stays.
        QCOMPARE(rig.link.firmware_version(), version);
        QCOMPARE(rig.frontend.messages.size(), answer >= 0 ? 1 : 0);
        if (answer >= 0) {
            const FakeFrontend::Message& m = rig.frontend.messages.first();
            QCOMPARE(m.title, rig.texte[245]);
            QCOMPARE(m.buttons, MsgButtons::YesNo);
            // For "\x01KORA-8 V1.09 ", the six characters from index 8 are "V1.09 ".
            QVERIFY(m.text.startsWith(rig.texte[241] +
                                      QString::fromLatin1(("\x01" + identification).mid(8, 6)) +
                                      rig.texte[242] + "\r\n\r\n" + rig.texte[243]));
        }
        QCOMPARE(update_path, update_run ? setup.firmware_file : QString());
        QVERIFY(!rig.port.is_open());
    }

    // Only the module's own form is a module: line noise holding the name, a version that is
    // not digits, the name out of place, a wrong echo are "no module" and ask nothing.
    void replies_not_of_the_module_form_data() {
        QTest::addColumn<QByteArray>("reply");
        // The explicit length 17 keeps the embedded zero byte, which would otherwise end the
        // literal.
        QTest::addRow("noise before the reply") << QByteArray("\xFE\x00\x55\x01KORA-8 V1.30 ", 17);
        QTest::addRow("version not digits") << QByteArray("\x01KORA-8 Vx.yz ");
        QTest::addRow("name elsewhere") << QByteArray("\x01  KORA-8 V1.3");
        QTest::addRow("wrong echo") << QByteArray("\x02KORA-8 V1.30 ");
        QTest::addRow("no V") << QByteArray("\x01KORA-8  1.30 ");
    }
    void replies_not_of_the_module_form() {
        QFETCH(QByteArray, reply);
        // Each reply is refused both by names_the_module directly and by a whole search.
        QVERIFY(!names_the_module(reply));
        FakeLink rig;
        rig.link.forget_module();
        rig.port.responders[FakeLink::device] = answering(reply);
        mnu_schnittstelle_suchen_Click(rig.link);
        QCOMPARE(rig.link.module_port(), quint8(0));
        QCOMPARE(rig.link.firmware_version(), 0);
        QVERIFY(rig.frontend.messages.isEmpty());
        // The well-formed reply passes, so the refusals above come only from the altered parts.
        QVERIFY(names_the_module(QByteArray("\x01KORA-8 V1.30 ")));
    }

    void norvatec_edition_names_its_device() {
        LinkSetup norvatec;
        norvatec.norvatec = true;
        FakeLink rig(130, norvatec);
        rig.link.forget_module();
        // English is selected, so the expected status is built from the English texts.
        rig.texte.apply_language(TextTable::English);
        mnu_schnittstelle_suchen_Click(rig.link);
        // This edition labels the device "Tonbake 1" where the default uses "KORA-8", and the
        // sentence is assembled from texts 238 to 240.
        QCOMPARE(rig.frontend.statuses.last(), rig.texte[238] + " Tonbake 1 (V1.30 )" +
                                                   rig.texte[239] + "1 (/dev/fake1)" +
                                                   rig.texte[240]);
    }
};

QTEST_GUILESS_MAIN(TestModuleSearch)
#include "tst_module_search.moc"
