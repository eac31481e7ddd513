// The reading engine against a scripted module on the fake port: replies lost, doubled,
// preceded by noise or wrong, over a flash whose first two pieces hold the same bytes, so
// that replies shifted by one or two pieces agree with each other.

#include "link/frames.h"
#include "link/readback.h"
#include "support/fake_serial_port.h"
#include "support/unanswered_timing.h"

#include <QTest>

namespace {

// Three whole pieces: the first two alike, the third not.
QByteArray flash_bytes() {
    return QByteArray(2 * frames::max_read_bytes, '\x11') +
           QByteArray(frames::max_read_bytes, '\x22');
}

} // namespace

class TestReadback : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // What the module does to the n-th (from 1) read request; every other one is answered.
    void faults_of_the_line_data() {
        QTest::addColumn<QList<int>>("lost");
        QTest::addColumn<int>("doubled");
        QTest::addColumn<int>("noise");
        QTest::addColumn<int>("inverted");
        QTest::addColumn<bool>("one_at_a_time");
        // Without the count of replies, the two lost requests would hand piece 2's reads to
        // piece 1, and both would agree.
        QTest::newRow("second and third request lost") << QList<int>{2, 3} << 0 << 0 << 0 << true;
        QTest::newRow("first reply doubled") << QList<int>{} << 1 << 0 << 0 << false;
        QTest::newRow("last reply doubled") << QList<int>{} << 6 << 0 << 0 << false;
        QTest::newRow("noise before the fourth reply") << QList<int>{} << 0 << 4 << 0 << false;
        QTest::newRow("fifth reply inverted") << QList<int>{} << 0 << 0 << 5 << false;
    }
    void faults_of_the_line() {
        QFETCH(QList<int>, lost);
        QFETCH(int, doubled);
        QFETCH(int, noise);
        QFETCH(int, inverted);
        QFETCH(bool, one_at_a_time);
        const QByteArray flash = flash_bytes();
        FakeLink rig;
        if (!lost.isEmpty()) // a lost request's reply is waited for to its time-out
            rig.link.set_timing(unanswered_timing());
        int requests = 0;
        rig.port.responders[FakeLink::device] = [&](const QByteArray& w) {
            FakeSerialPort::Reply reply;
            ++requests;
            if (quint8(w.at(1)) != frames::read_bytes_code || lost.contains(requests))
                return reply;
            const int address = (quint8(w.at(2)) << 16) | (quint8(w.at(3)) << 8) | quint8(w.at(4));
            QByteArray data = flash.mid(address, quint8(w.at(5)));
            if (requests == inverted)
                for (char& c : data)
                    c = char(~c);
            reply.bytes = char(frames::read_bytes_code) + data;
            if (requests == doubled)
                reply.bytes += reply.bytes;
            if (requests == noise)
                reply.bytes.prepend("\xFE\x00\x55", 3);
            return reply;
        };
        QVERIFY(rig.link.open_module_port());
        FlashReader reader(rig.link, flash.size());
        const auto read = reader.read(0, flash.size());
        QVERIFY(read);
        QCOMPARE(read->toHex(), flash.toHex());
        // Something was read again: a run thrown away, or a piece read a third time.
        QVERIFY(reader.stats().spoilt_passes + reader.stats().extra_reads >= 1);
        QCOMPARE(rig.link.one_request_at_a_time(), one_at_a_time);
        QVERIFY(!rig.link.transfer_failed());
        QCOMPARE(rig.error_reports(), 0);
    }

    // A piece whose five reads all differ ends the reading with one report naming its address
    // and a status that asks to repeat the reading; the transfer's end closes the port.
    void no_two_reads_alike() {
        FakeLink rig;
        int n = 0;
        rig.port.responders[FakeLink::device] = [&](const QByteArray& w) {
            return FakeSerialPort::Reply{char(frames::read_bytes_code) +
                                         QByteArray(quint8(w.at(5)), char(++n))};
        };
        {
            const Transfer transfer = rig.link.begin_transfer();
            QVERIFY(rig.link.open_module_port());
            FlashReader reader(rig.link, 63);
            QVERIFY(!reader.read(0x3FE000, 63));
        }
        QCOMPARE(n, 5);
        QCOMPARE(rig.error_reports(), 1);
        QVERIFY(rig.frontend.messages.last().text.contains(QStringLiteral("0x3FE000")));
        QCOMPARE(rig.frontend.statuses.last(),
                 rig.texte[265] + QStringLiteral("\r\n") +
                     QStringLiteral("Bitte das USB-Kabel des Soundmoduls kurz aus- und wieder "
                                    "einstecken und das Lesen wiederholen."));
        QVERIFY(!rig.port.is_open());
    }
};

QTEST_GUILESS_MAIN(TestReadback)
#include "tst_readback.moc"
