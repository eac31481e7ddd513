// The software module seen from the wire: frames built here from the frame table, sent
// through a raw descriptor on its pseudo-terminal, replies read back in a local event loop
// (so the module, on the same thread, answers meanwhile).

#include "sim/lib/diagnostics_state.h"
#include "sim/lib/fault_plan.h"
#include "sim/lib/kora8_sim.h"
#include "sim/lib/kora8_sim_thread.h"
#include "sim/lib/nor_flash.h"
#include "sim/lib/sim_options.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

QByteArray hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text));
}

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        out.append(char(v & 0xFF));
    return out;
}

QByteArray address(quint32 a) {
    return bytes({int(a >> 16), int(a >> 8), int(a)});
}

quint8 sum_of(const QByteArray& bytes) {
    quint8 sum = 0;
    for (char c : bytes)
        sum = quint8(sum + quint8(c));
    return sum;
}

QByteArray pattern_bytes(int n, int seed) {
    QByteArray out(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        out[i] = char((i * 7 + seed * 13 + i / 251) & 0xFF);
    return out;
}

// The PC's end of the line: a raw, non-blocking descriptor on the module's device.
class Client {
public:
    explicit Client(const QString& path) {
        fd_ = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0)
            return;
        termios tio{};
        tcgetattr(fd_, &tio);
        cfmakeraw(&tio);
        tcsetattr(fd_, TCSANOW, &tio);
    }
    ~Client() { close(); }
    bool is_open() const { return fd_ >= 0; }
    bool hung_up() const { return hung_up_; }
    void close() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

    void send(const QByteArray& bytes) {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.constData() + done, size_t(bytes.size() - done));
            if (n > 0)
                done += n;
            else if (errno != EAGAIN && errno != EINTR)
                return;
            else
                wait_for(POLLOUT, 10);
        }
    }

    // Waits in a local event loop until `count` bytes have come or `seconds` have passed;
    // returns what came (possibly more than `count`).
    QByteArray receive(qsizetype count, double seconds = 2.0) {
        QByteArray got;
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        QSocketNotifier notifier(fd_, QSocketNotifier::Read);
        QObject::connect(&notifier, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
        QElapsedTimer clock;
        clock.start();
        while (got.size() < count && !hung_up_) {
            const qint64 left = qint64(seconds * 1000) - clock.elapsed();
            if (left <= 0)
                break;
            read_into(got);
            if (got.size() >= count || hung_up_)
                break;
            timer.start(int(left));
            loop.exec();
            read_into(got);
        }
        return got;
    }
    QByteArray exchange(const QByteArray& frame, qsizetype count, double seconds = 2.0) {
        send(frame);
        return receive(count, seconds);
    }
    // Nothing else is on its way: the reply to a begin frame sent now is the next thing that
    // comes (the module answers in order), so this waits for that reply, not for time.
    bool quiet_until_the_next_reply() { return exchange(hex("AA0800"), 1) == hex("08"); }

private:
    void read_into(QByteArray& got) {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n > 0) {
                got.append(buffer, n);
                continue;
            }
            if (n == 0 || (errno != EAGAIN && errno != EINTR))
                hung_up_ = true; // the module's end went away
            return;
        }
    }
    void wait_for(short events, int ms) {
        pollfd p{fd_, events, 0};
        ::poll(&p, 1, ms);
    }

    int fd_ = -1;
    bool hung_up_ = false;
};

QByteArray frame(quint8 code, const QByteArray& args = {}) {
    return bytes({0xAA, code}) + args;
}

} // namespace

class TestSim : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void every_frame_is_answered_data();
    void every_frame_is_answered();
    void flash_is_nor_data();
    void flash_is_nor();
    void data_blocks_data();
    void data_blocks();
    void frames_out_of_the_table_stay_unanswered_data();
    void frames_out_of_the_table_stay_unanswered();
    void faults_data();
    void faults();
    void a_fault_counts_only_its_command();
    void a_delayed_reply_comes_late();
    void a_module_without_buffer_loses_requests_sent_ahead_data();
    void a_module_without_buffer_loses_requests_sent_ahead();
    void an_unfinished_frame_is_dropped_after_silence();
    void a_client_that_leaves_takes_its_half_frame_along();
    void a_client_that_reopens_at_once_is_served_from_its_first_byte_data();
    void a_client_that_reopens_at_once_is_served_from_its_first_byte();
    void timing_and_identification_are_settable();
    void diagnostics_values_pattern_and_script();
    void the_walk_passes_the_test_program();
    void a_blocking_client_is_served_from_the_thread();
    void options_data();
    void options();
    void the_program();
};

// Frames of the table, each sent alone, and the module's reply (hex, all replies joined).
void TestSim::every_frame_is_answered_data() {
    QTest::addColumn<int>("firmware");
    QTest::addColumn<QByteArrayList>("frames");
    QTest::addColumn<QByteArray>("reply");

    const QByteArray id130 = QByteArray("\x01KORA-8 V1.30 ");
    QTest::newRow("identification") << 130 << QByteArrayList{hex("AA01")} << id130;
    QTest::newRow("identification 1.09")
        << 109 << QByteArrayList{hex("AA01")} << QByteArray("\x01KORA-8 V1.09 ");
    QTest::newRow("begin, end") << 130 << QByteArrayList{hex("AA0800"), hex("AA0801")}
                                << hex("0808");
    QTest::newRow("erase") << 130 << QByteArrayList{hex("AA033FE000")} << hex("03");
    QTest::newRow("write byte, read it")
        << 130 << QByteArrayList{hex("AA043FE0005A"), hex("AA063FE000")} << hex("04065A");
    QTest::newRow("read byte of erased flash")
        << 130 << QByteArrayList{hex("AA06000000")} << hex("06FF");
    QTest::newRow("write 3, read 4")
        << 130 << QByteArrayList{hex("AA05001000030102F0"), hex("AA0700100004")}
        << hex("05070102F0FF");
    QTest::newRow("announce and block, L = 2")
        << 130 << QByteArrayList{hex("AA0A0000000002"), hex("102030")} << hex("0A60");
    QTest::newRow("copy firmware") << 130 << QByteArrayList{hex("AA0B")} << hex("0B");
    QTest::newRow("install: no answer") << 130 << QByteArrayList{hex("AA09")} << QByteArray();
    QTest::newRow("two frames in one write")
        << 130 << QByteArrayList{hex("AA0800AA0801")} << hex("0808");
}

void TestSim::every_frame_is_answered() {
    QFETCH(int, firmware);
    QFETCH(QByteArrayList, frames);
    QFETCH(QByteArray, reply);
    Kora8Sim sim;
    sim.set_firmware_version(firmware);
    QVERIFY(sim.start());
    Client client(sim.device_path());
    QVERIFY(client.is_open());
    QSignalSpy taken(&sim, &Kora8Sim::received);
    for (const QByteArray& f : frames) {
        client.send(f);
        QVERIFY(taken.wait()); // each write on its own
    }
    const QByteArray got = client.receive(reply.size());
    QCOMPARE(got.toHex(' '), reply.toHex(' '));
    // Nothing more comes afterwards.
    QVERIFY(client.quiet_until_the_next_reply());
    QVERIFY2(sim.violations().isEmpty(), qPrintable(sim.violations().join('\n')));
    if (frames.first() == hex("AA09"))
        QCOMPARE(sim.installs(), 1);
}

void TestSim::flash_is_nor_data() {
    QTest::addColumn<quint32>("address");
    QTest::addColumn<quint32>("start");
    QTest::addColumn<quint32>("length");
    QTest::newRow("0") << 0u << 0u << 0x10000u;
    QTest::newRow("last of sector 62") << 0x3EFFFFu << 0x3E0000u << 0x10000u;
    QTest::newRow("staging, sector 63") << 0x3F0000u << 0x3F0000u << 0x2000u;
    QTest::newRow("end of sector 63") << 0x3F1FFFu << 0x3F0000u << 0x2000u;
    QTest::newRow("configuration") << 0x3FE5E4u << 0x3FE000u << 0x2000u;
    QTest::newRow("last byte") << 0x3FFFFFu << 0x3FE000u << 0x2000u;
}

// Erasing sets exactly the sector of the address to FF; a write only clears bits.
void TestSim::flash_is_nor() {
    QFETCH(quint32, address);
    QFETCH(quint32, start);
    QFETCH(quint32, length);
    kora8::NorFlash flash;
    flash.load(0, QByteArray(int(kora8::NorFlash::size()), char(0x00)));
    QCOMPARE(flash.erase_sector(address), start);
    QCOMPARE(flash.at(start), quint8(0xFF));
    QCOMPARE(flash.at(start + length - 1), quint8(0xFF));
    if (start > 0)
        QCOMPARE(flash.at(start - 1), quint8(0x00));
    if (start + length < kora8::NorFlash::size())
        QCOMPARE(flash.at(start + length), quint8(0x00));

    QCOMPARE(flash.write(start, hex("0F3C")), 0);
    QCOMPARE(flash.write(start, hex("F03C")), 1); // 0F then F0: the bits set need an erase
    QCOMPARE(flash.read(start, 2), hex("003C"));
}

void TestSim::data_blocks_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("chunk"); // bytes per write on the wire
    QTest::newRow("1,000 bytes in one write") << 1000 << 1000;
    QTest::newRow("1,000 bytes in pieces of 7") << 1000 << 7;
    QTest::newRow("one byte (L = 0)") << 1 << 1;
    QTest::newRow("announcement byte by byte") << 300 << 1;
}

// An accepted 0x0A takes exactly L + 1 raw bytes, however they are cut, and answers their sum.
void TestSim::data_blocks() {
    QFETCH(int, length);
    QFETCH(int, chunk);
    Kora8Sim sim;
    QVERIFY(sim.start());
    Client client(sim.device_path());
    const quint32 at = 0x012345;
    const QByteArray data = pattern_bytes(length, length);
    QCOMPARE(client.exchange(frame(0x03, address(at)), 1), hex("03"));
    const QByteArray announce = frame(0x0A, address(at) + bytes({(length - 1) >> 8, length - 1}));
    const QByteArray wire = announce + data;
    QByteArray got;
    for (qsizetype off = 0; off < wire.size(); off += chunk) {
        client.send(wire.mid(off, chunk));
        if (off < announce.size() && off + chunk >= announce.size())
            got += client.receive(1, 1.0); // the announcement's echo comes before the block
    }
    got += client.receive(2 - got.size(), 2.0);
    QCOMPARE(got.toHex(), (hex("0A") + char(sum_of(data))).toHex());
    QCOMPARE(sim.flash().read(at, length), data);
    QCOMPARE(sim.flash().at(at + quint32(length)), quint8(0xFF));
    QCOMPARE(sim.frame_lines().last().left(7), QStringLiteral("block: "));
    QVERIFY(sim.violations().isEmpty());
}

void TestSim::frames_out_of_the_table_stay_unanswered_data() {
    QTest::addColumn<int>("firmware");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QString>("violation");
    QTest::newRow("write of 59") << 130 << (hex("AA050000003B") + QByteArray(59, 'x'))
                                 << QStringLiteral("05 with N = 59");
    QTest::newRow("write of 0") << 130 << hex("AA0500000000") << QStringLiteral("05 with N = 0");
    QTest::newRow("read of 64") << 130 << hex("AA0700000040") << QStringLiteral("07 with N = 64");
    QTest::newRow("block of 1,001")
        << 130 << hex("AA0A00000003E8") << QStringLiteral("0A with L = 1000");
    QTest::newRow("address beyond 4 MB")
        << 130 << hex("AA03400000") << QStringLiteral("address 400000");
    QTest::newRow("unknown command") << 130 << hex("AA02") << QStringLiteral("unknown command 02");
    // Past the end of the flash nothing wraps round to address 0.
    QTest::newRow("write past the end") << 130 << (hex("AA053FFFFF02") + QByteArray(2, 'x'))
                                        << QStringLiteral("05 at 3FFFFF with 2 bytes runs past");
    QTest::newRow("read past the end")
        << 130 << hex("AA073FFFFE03") << QStringLiteral("07 at 3FFFFE with 3 bytes runs past");
    QTest::newRow("block past the end")
        << 130 << hex("AA0A3FFFFF0001") << QStringLiteral("0A at 3FFFFF with 2 bytes runs past");
    QTest::newRow("block with old firmware")
        << 109 << hex("AA0A0000000000") << QStringLiteral("0A is unknown");
    QTest::newRow("bytes outside a frame") << 130 << hex("0102") << QStringLiteral("2 bytes");
}

void TestSim::frames_out_of_the_table_stay_unanswered() {
    QFETCH(int, firmware);
    QFETCH(QByteArray, sent);
    QFETCH(QString, violation);
    Kora8Sim sim;
    sim.set_firmware_version(firmware);
    QVERIFY(sim.start());
    Client client(sim.device_path());
    QSignalSpy noted(&sim, &Kora8Sim::violation);
    client.send(sent);
    QVERIFY(noted.wait());
    QVERIFY(!sim.violations().isEmpty());
    QVERIFY2(sim.violations().first().startsWith(violation), qPrintable(sim.violations().first()));
    QVERIFY(sim.flash().read(0, 4) == QByteArray(4, char(0xFF)));
    // Nothing was answered, and the module is still in step: the next good frame's reply is
    // the first to come.
    QVERIFY(client.quiet_until_the_next_reply());
}

void TestSim::faults_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QByteArrayList>("frames"); // the last one meets the fault
    QTest::addColumn<QByteArray>("reply");      // to the last frame; empty: none
    QTest::addColumn<bool>("carried_out");      // the flash at 0x10000 changed
    QTest::addColumn<bool>("closed");

    const QByteArray erase = hex("AA03010000");
    const QByteArray write = hex("AA05010000020102");
    const QByteArray announce = hex("AA0A0100000001");
    QTest::newRow("ident silent") << "ident:1:silent" << QByteArrayList{hex("AA01")} << QByteArray()
                                  << false << false;
    QTest::newRow("begin echo") << "begin:1:echo" << QByteArrayList{hex("AA0800")} << hex("F7")
                                << false << false;
    QTest::newRow("end close") << "end:1:close" << QByteArrayList{hex("AA0800"), hex("AA0801")}
                               << QByteArray() << false << true;
    QTest::newRow("second erase silent")
        << "erase:2:silent" << QByteArrayList{erase, write, erase} << QByteArray() << true << false;
    QTest::newRow("write echo: not written")
        << "write:1:echo" << QByteArrayList{write} << hex("FA") << false << false;
    QTest::newRow("announce silent")
        << "announce:1:silent" << QByteArrayList{announce} << QByteArray() << false << false;
    QTest::newRow("announce checksum: the block's sum is wrong, data written")
        << "0A:1:checksum" << QByteArrayList{announce, hex("0102")} << hex("FC") << true << false;
    QTest::newRow("block checksum") << "block:1:checksum" << QByteArrayList{announce, hex("0102")}
                                    << hex("FC") << true << false;
    QTest::newRow("block close") << "block:1:close" << QByteArrayList{announce, hex("0102")}
                                 << QByteArray() << false << true;
    QTest::newRow("read checksum: data bytes wrong")
        << "read:1:checksum" << QByteArrayList{hex("AA0701000002")} << hex("070000") << false
        << false;
    QTest::newRow("variables short: 30 of 60 bytes")
        << "vars:1:short" << QByteArrayList{hex("AA1100")}
        << QByteArray::fromHex("11100f00000000007f7f7f7f7f00000000006401004b0000000000000000")
        << false << false;
    QTest::newRow("block short: written, no checksum")
        << "block:1:short" << QByteArrayList{announce, hex("0102")} << QByteArray() << true
        << false;
    QTest::newRow("ident echo") << "ident:1:echo" << QByteArrayList{hex("AA01")}
                                << QByteArray("\xFEKORA-8 V1.30 ") << false << false;
    QTest::newRow("read corrupt: the last data byte one bit off")
        << "read:1:corrupt" << QByteArrayList{write, hex("AA0701000002")} << hex("070103") << true
        << false;
    QTest::newRow("write corrupt: an echo alone stays right")
        << "write:1:corrupt" << QByteArrayList{write} << hex("05") << true << false;
    QTest::newRow("write twice") << "write:1:twice" << QByteArrayList{write} << hex("0505") << true
                                 << false;
    QTest::newRow("ident garbage")
        << "ident:1:garbage" << QByteArrayList{hex("AA01")}
        << (hex("FE0055") + QByteArray("\x01KORA-8 V1.30 ")) << false << false;
    QTest::newRow("write delay") << "write:1:delay=100" << QByteArrayList{write} << hex("05")
                                 << true << false;
}

void TestSim::faults() {
    QFETCH(QString, fault);
    QFETCH(QByteArrayList, frames);
    QFETCH(QByteArray, reply);
    QFETCH(bool, carried_out);
    QFETCH(bool, closed);
    const std::optional<kora8::FaultSpec> spec = kora8::FaultSpec::parse(fault);
    QVERIFY(spec);
    Kora8Sim sim;
    sim.add_fault(*spec);
    QVERIFY(sim.start());
    QSignalSpy fired(&sim, &Kora8Sim::fault_fired);
    Client client(sim.device_path());
    for (qsizetype i = 0; i + 1 < frames.size(); ++i) {
        client.send(frames[i]);
        QVERIFY(!client.receive(1, 1.0).isEmpty());
    }
    client.send(frames.last());
    QByteArray got;
    if (reply.isEmpty() && !closed) {
        // No answer: once the fault has fired, the next frame's reply is the first to come.
        QTRY_COMPARE(fired.size(), 1);
        QVERIFY(client.quiet_until_the_next_reply());
    } else {
        got = client.receive(qMax<qsizetype>(reply.size(), 1), 0.3);
    }
    QCOMPARE(got.toHex(' '), reply.toHex(' '));
    QCOMPARE(fired.size(), 1);
    QCOMPARE(sim.flash().at(0x10000) != 0xFF, carried_out);
    QCOMPARE(client.hung_up(), closed);
    QCOMPARE(!sim.is_open(), closed);
    if (closed) { // plugged in again: a new device that answers
        QVERIFY(sim.start());
        Client again(sim.device_path());
        QCOMPARE(again.exchange(hex("AA01"), 14).left(7), QByteArray("\x01KORA-8"));
    }
}

// A late reply keeps the module busy: nothing before its time, then the reply.
void TestSim::a_delayed_reply_comes_late() {
    Kora8Sim sim;
    sim.add_fault(*kora8::FaultSpec::parse(QStringLiteral("begin:1:delay=200")));
    QCOMPARE(kora8::FaultSpec::parse(QStringLiteral("BEGIN:1:Delay=200"))->to_string(),
             QStringLiteral("begin:1:delay=200"));
    QVERIFY(!kora8::FaultSpec::parse(QStringLiteral("begin:1:delay=soon")));
    QVERIFY(sim.start());
    Client client(sim.device_path());
    client.send(hex("AA0800"));
    QVERIFY(client.receive(1, 0.1).isEmpty());
    QCOMPARE(client.receive(1, 2.0), hex("08"));
}

// From a "nobuffer" fault on, a request that arrives while the module answers is lost: two
// requests in one write get one reply, paced or not; a request after the reply is answered.
void TestSim::a_module_without_buffer_loses_requests_sent_ahead_data() {
    QTest::addColumn<double>("rate");
    QTest::newRow("unpaced") << 0.0;
    QTest::newRow("115,200 baud") << 11520.0;
}
void TestSim::a_module_without_buffer_loses_requests_sent_ahead() {
    QFETCH(double, rate);
    Kora8Sim sim;
    sim.set_byte_rate(rate);
    sim.add_fault(*kora8::FaultSpec::parse(QStringLiteral("read:1:nobuffer")));
    QCOMPARE(kora8::FaultSpec::parse(QStringLiteral("read:1:NoBuffer"))->to_string(),
             QStringLiteral("read:1:nobuffer"));
    QVERIFY(sim.start());
    Client client(sim.device_path());
    const QByteArray read = hex("AA0700000010");
    QCOMPARE(client.exchange(read, 17, 1.0).size(), 17); // the fault fires here
    client.send(read + read);
    QCOMPARE(client.receive(17, 1.0).size(), 17);
    QVERIFY(client.quiet_until_the_next_reply()); // the second request got no reply
    QCOMPARE(sim.lost_bytes(), 6);
    QCOMPARE(client.exchange(read, 17, 1.0).size(), 17);
}

// Silence in the middle of a frame drops the frame; the next one is read from its start.
void TestSim::an_unfinished_frame_is_dropped_after_silence() {
    Kora8Sim sim;
    sim.set_unfinished_frame_time(0.05);
    QVERIFY(sim.start());
    Client client(sim.device_path());
    QSignalSpy dropped(&sim, &Kora8Sim::violation);
    client.send(hex("AA050000"));
    QVERIFY(dropped.wait());
    // The reply to the next frame is the first to come.
    QCOMPARE(client.exchange(hex("AA01"), 14, 1.0).left(7), QByteArray("\x01KORA-8"));
    QCOMPARE(sim.violations().size(), 1);
    QVERIFY2(sim.violations().first().startsWith(QStringLiteral("unfinished frame of 4 bytes")),
             qPrintable(sim.violations().first()));
}

// "erase:3" counts erases only; other frames between them do not move the count.
void TestSim::a_fault_counts_only_its_command() {
    Kora8Sim sim;
    sim.add_fault(*kora8::FaultSpec::parse(QStringLiteral("erase:3:echo")));
    QVERIFY(sim.start());
    Client client(sim.device_path());
    QByteArray got;
    for (int i = 0; i < 4; ++i) {
        got += client.exchange(hex("AA0800"), 1);
        got += client.exchange(hex("AA03000000"), 1);
    }
    QCOMPARE(got.toHex(), QByteArray("0803080308fc0803"));
}

// A client that closes the device in the middle of a frame leaves nothing behind: the next
// client's frame is read from its first byte.
void TestSim::a_client_that_leaves_takes_its_half_frame_along() {
    Kora8Sim sim;
    QVERIFY(sim.start());
    QSignalSpy left(&sim, &Kora8Sim::client_gone);
    {
        Client first(sim.device_path());
        first.send(hex("AA050000"));
        QVERIFY(first.receive(1, 0.1).isEmpty());
    }
    QTRY_COMPARE(left.size(), 1);
    Client second(sim.device_path());
    QCOMPARE(second.exchange(hex("AA01"), 14, 1.0).left(7), QByteArray("\x01KORA-8"));
}

// A client that closes the device and opens it again at once, before the module has seen it
// leave, is answered from its first frame on: with the module on the same thread (it sees
// the leave, the return and the frame together) and on a thread of its own (any order).
void TestSim::a_client_that_reopens_at_once_is_served_from_its_first_byte_data() {
    QTest::addColumn<bool>("own_thread");
    QTest::newRow("same thread") << false;
    QTest::newRow("own thread") << true;
}

void TestSim::a_client_that_reopens_at_once_is_served_from_its_first_byte() {
    QFETCH(bool, own_thread);
    Kora8Sim here;
    Kora8SimThread away;
    QVERIFY(own_thread ? away.start() : here.start());
    const QString device = own_thread ? away.device_path() : here.device_path();
    constexpr int rounds = 300;
    for (int i = 0; i < rounds; ++i) {
        Client client(device);
        QVERIFY(client.is_open());
        QCOMPARE(client.exchange(hex("AA01"), 14), QByteArray("\x01KORA-8 V1.30 "));
    }
    const auto lines = [](Kora8Sim& m) { return m.frame_lines(); };
    const QStringList frames = own_thread ? away.call(lines) : lines(here);
    QCOMPARE(frames.size(), rounds);
}

// Only lower bounds: the module must not answer before the erase or the wire allows.
void TestSim::timing_and_identification_are_settable() {
    Kora8Sim sim;
    sim.set_erase_time(0.3);
    sim.set_identification("OTHER DEVICE");
    QVERIFY(sim.start());
    Client client(sim.device_path());
    QCOMPARE(client.exchange(hex("AA01"), 14), QByteArray("\x01OTHER DEVICE "));
    client.send(hex("AA03000000"));
    QVERIFY(client.receive(1, 0.15).isEmpty()); // still erasing
    QCOMPARE(client.receive(1, 2.0), hex("03"));

    sim.set_byte_rate(2000); // a block of 1,000 bytes takes half a second on this wire
    QCOMPARE(client.exchange(hex("AA0A00000003E7"), 1), hex("0A"));
    client.send(QByteArray(1000, char(0x01)));
    QVERIFY(client.receive(1, 0.3).isEmpty());
    QCOMPARE(client.receive(1, 2.0), hex("E8")); // 1,000 mod 256
}

// The 0x11 reply: its length by request and firmware, the values set by name, the outputs
// switched on by the pattern, and a script taken one reply per request.
void TestSim::diagnostics_values_pattern_and_script() {
    struct Length {
        int firmware;
        QByteArray request;
        int length;
    };
    for (const Length& row : {Length{130, hex("AA1100"), 60}, Length{120, hex("AA1100"), 60},
                              Length{119, hex("AA1100"), 40}, Length{130, hex("AA11"), 40}}) {
        Kora8Sim sim;
        sim.set_firmware_version(row.firmware);
        QVERIFY(sim.start());
        Client client(sim.device_path());
        const QByteArray got = client.exchange(row.request, row.length);
        QCOMPARE(got.size(), row.length);
        QCOMPARE(quint8(got[0]), quint8(0x11));
        QVERIFY(client.quiet_until_the_next_reply()); // and not a byte more
    }

    Kora8Sim sim;
    QVERIFY(sim.start());
    auto& vars = sim.diagnostics();
    for (const char* setting : {"porta=5", "prop1=0xF6", "tmr0=200", "nautic14=9", "47=255"}) {
        const auto parsed = kora8::DiagnosticsState::parse_setting(QLatin1String(setting));
        QVERIFY2(parsed, setting);
        vars.set_value(parsed->first, parsed->second);
    }
    Client client(sim.device_path());
    const QByteArray rest = client.exchange(hex("AA11"), 40);
    QCOMPARE(quint8(rest[1]), quint8(5));     // position 2
    QCOMPARE(quint8(rest[13]), quint8(0xF6)); // position 14
    QCOMPARE(quint8(rest[18]), quint8(200));  // position 19
    QCOMPARE(quint8(rest[35]), quint8(9));    // position 36

    // Output n of the pattern lights the lamp bit the diagnostics window reads for it.
    const QList<QPair<int, quint8>> lamps = {{3, 0x40}, {3, 0x80}, {8, 0x04}, {8, 0x10},
                                             {7, 0x80}, {7, 0x40}, {7, 0x20}};
    for (int n = 0; n < 7; ++n) {
        const QByteArray got = client.exchange(frame(0x11, QByteArray(1, char(1 << n))), 60);
        QCOMPARE(got.size(), 60);
        QCOMPARE(quint8(got[46]), quint8(255)); // position 47
        for (int m = 0; m < 7; ++m) {
            const bool lit = quint8(got[lamps[m].first - 1]) & lamps[m].second;
            QCOMPARE(lit, m == n);
        }
    }

    const auto script =
        kora8::DiagnosticsState::parse_script(QStringLiteral("13=0 # trimmer\n\nsound=7 13=255\n"));
    QVERIFY(script);
    QCOMPARE(script->size(), 3);
    vars.set_script(*script);
    QList<int> trimmer;
    QList<int> sound;
    for (int i = 0; i < 4; ++i) {
        const QByteArray got = client.exchange(hex("AA1100"), 60);
        trimmer << quint8(got[12]);
        sound << quint8(got[45]);
    }
    QCOMPARE(trimmer, (QList<int>{0, 127, 255, 255}));
    QCOMPARE(sound, (QList<int>{0, 0, 7, 7}));
    QVERIFY(!kora8::DiagnosticsState::parse_script(QStringLiteral("61=1")));
    QVERIFY(!kora8::DiagnosticsState::parse_setting(QStringLiteral("portz=1")));
}

// The walk shows every item of the test program working, judged by its rules against the
// thresholds of a new project; the pattern of the output test lights the outputs.
void TestSim::the_walk_passes_the_test_program() {
    Kora8Sim sim;
    sim.diagnostics().set_script(kora8::DiagnosticsState::test_program_walk());
    QVERIFY(sim.start());
    Client client(sim.device_path());
    const int t1 = 60, t2 = 20, t3 = 20, t4 = 60;
    const auto letter_bit = [&](int v) {
        if (v > t1)
            return 2; // A
        if (t2 < v && v < t1)
            return 4; // B
        if (-t3 < v && v < t2)
            return 1; // N
        if (-t4 < v && v < -t3)
            return 8; // C
        if (v < -t4)
            return 16; // D
        return 0;
    };
    int items[17] = {};
    const quint8 lamp_bits[7][2] = {{3, 0x40}, {3, 0x80}, {8, 0x04}, {8, 0x10},
                                    {7, 0x80}, {7, 0x40}, {7, 0x20}};
    for (int poll = 0; poll < 20; ++poll) {
        const quint8 pattern = quint8(1 << (poll % 7));
        const QByteArray r = client.exchange(frame(0x11, QByteArray(1, char(pattern))), 60);
        QCOMPARE(r.size(), 60);
        const auto at = [&](int position) { return quint8(r[position - 1]); };
        QVERIFY(at(20) & 0x01); // the layout with proportional channels
        const double ms = std::round((1 + at(47) * 0.0039215) * 100) / 100;
        items[0] |= (ms == 1.5 ? 1 : 0) | (ms > 1.9 ? 2 : 0) | (ms < 1.1 ? 4 : 0);
        for (int ch = 0; ch < 3; ++ch)
            items[1 + ch] |= letter_bit(qint8(at(15 + ch)));
        items[4] |= (at(2) & 0x10) ? 0 : 1;
        for (int x = 0; x < 4; ++x)
            items[5 + x] |= at(9 + x) == 0 ? 1 : 0;
        for (int out = 0; out < 7; ++out)
            items[9 + out] |= (at(lamp_bits[out][0]) & lamp_bits[out][1]) ? 1 : 0;
        items[16] |= (at(13) == 0 ? 1 : 0) | (at(13) == 255 ? 2 : 0);
    }
    const int targets[17] = {7, 31, 31, 31, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3};
    for (int i = 0; i < 17; ++i)
        QVERIFY2(items[i] == targets[i], qPrintable(QStringLiteral("item %1").arg(i)));
    QCOMPARE(sim.diagnostics().script_remaining(), 0);
}

// A client that blocks its thread in poll() is still answered by a module on its own thread.
void TestSim::a_blocking_client_is_served_from_the_thread() {
    Kora8SimThread sim;
    QVERIFY(sim.start());
    const int fd = ::open(sim.device_path().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    QVERIFY(fd >= 0);
    termios tio{};
    tcgetattr(fd, &tio);
    cfmakeraw(&tio);
    tcsetattr(fd, TCSANOW, &tio);
    const QByteArray request = hex("AA0500001002ABCD");
    QCOMPARE(::write(fd, request.constData(), size_t(request.size())), ssize_t(request.size()));
    pollfd p{fd, POLLIN, 0};
    QCOMPARE(::poll(&p, 1, 2000), 1);
    char echo = 0;
    QCOMPARE(::read(fd, &echo, 1), ssize_t(1));
    QCOMPARE(quint8(echo), quint8(0x05));
    ::close(fd);
    QCOMPARE(sim.call([](Kora8Sim& m) { return m.flash().read(0x10, 2); }), hex("ABCD"));
    QCOMPARE(sim.call([](Kora8Sim& m) { return m.frame_lines().size(); }), 1);
}

void TestSim::options_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("valid");
    const auto row = [](const char* name, const QString& args, bool valid) {
        QTest::newRow(name) << args.split(' ', Qt::SkipEmptyParts) << valid;
    };
    row("everything",
        QStringLiteral("--firmware 109 --ident X --erase-time 1.5 --byte-rate 11520 "
                       "--fault erase:2:silent --fault 0x0A:1:close --var porta=5 "
                       "--var 47=0xFF --link /tmp/x --log-times --diag-walk"),
        true);
    row("firmware not a number", QStringLiteral("--firmware V1.30"), false);
    row("negative erase time", QStringLiteral("--erase-time -1"), false);
    row("fault at 0", QStringLiteral("--fault erase:0:silent"), false);
    row("unknown fault kind", QStringLiteral("--fault erase:1:loud"), false);
    row("unknown fault target", QStringLiteral("--fault flash:1:silent"), false);
    row("variable beyond 60", QStringLiteral("--var 61=1"), false);
    row("value above 255", QStringLiteral("--var speed=256"), false);
    row("walk and script", QStringLiteral("--diag-walk --diag-script f"), false);
    row("unknown option", QStringLiteral("--baud 9600"), false);
    row("stray argument", QStringLiteral("extra"), false);
}

void TestSim::options() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, valid);
    QString error;
    const auto options =
        kora8::SimOptions::parse(QStringList{QStringLiteral("kora8-sim")} + arguments, &error);
    QCOMPARE(bool(options), valid);
    QCOMPARE(error.isEmpty(), valid);
    if (QTest::currentDataTag() != QLatin1String("everything"))
        return;
    Kora8Sim sim;
    QVERIFY(options->apply(sim, &error));
    QCOMPARE(sim.firmware_version(), 109);
    QCOMPARE(sim.identification(), QByteArray("X            "));
    QCOMPARE(sim.erase_time(), 1.5);
    QCOMPARE(sim.byte_rate(), 11520.0);
    QCOMPARE(sim.diagnostics().value(2), quint8(5));
    QCOMPARE(sim.diagnostics().value(47), quint8(255));
    QCOMPARE(options->faults.size(), 2);
    QCOMPARE(options->faults[1].to_string(), QStringLiteral("announce:1:close"));
}

// The program: the device on its first line, the link, the log, the dump at its end, and
// its end when a fault closes the line.
void TestSim::the_program() {
    QTemporaryDir dir;
    const QString program = QStringLiteral(TONLOTSE_BIN_DIR "/kora8-sim");
    QVERIFY2(QFile::exists(program), "build kora8-sim first");
    const QString link = dir.filePath(QStringLiteral("module"));
    const QString log = dir.filePath(QStringLiteral("frames.log"));
    const QString dump = dir.filePath(QStringLiteral("flash.bin"));

    QProcess sim;
    sim.start(program, {QStringLiteral("--link"), link, QStringLiteral("--log"), log,
                        QStringLiteral("--dump"), dump, QStringLiteral("--fault"),
                        QStringLiteral("end:1:close")});
    QVERIFY(sim.waitForReadyRead(5000));
    const QString device = QString::fromLocal8Bit(sim.readLine()).trimmed();
    QVERIFY(device.startsWith(QLatin1String("/dev/pts/")));
    QCOMPARE(QFile::symLinkTarget(link), device);

    Client client(link);
    QCOMPARE(client.exchange(hex("AA0800"), 1), hex("08"));
    QCOMPARE(client.exchange(hex("AA050000000201FE"), 1), hex("05"));
    client.send(hex("AA0801"));
    QVERIFY(client.receive(1, 2.0).isEmpty());
    QVERIFY(client.hung_up());
    QVERIFY(sim.waitForFinished(5000));
    QCOMPARE(sim.exitCode(), 0);

    QFile flash(dump);
    QVERIFY(flash.open(QIODevice::ReadOnly));
    const QByteArray bytes = flash.readAll();
    QCOMPARE(bytes.size(), 0x400000);
    QCOMPARE(bytes.left(3), hex("01FEFF"));
    QFile frames(log);
    QVERIFY(frames.open(QIODevice::ReadOnly));
    QCOMPARE(frames.readAll(), QByteArray("AA 08 00\nAA 05 00 00 00 02 01 FE\nAA 08 01\n"));
    QVERIFY(!QFile::exists(link));

    QProcess help;
    help.start(program, {QStringLiteral("--help")});
    QVERIFY(help.waitForFinished(5000));
    QCOMPARE(help.exitCode(), 0);
    QVERIFY(help.readAllStandardOutput().contains("--fault <TARGET:N:KIND>"));
    QProcess bad;
    bad.start(program, {QStringLiteral("--fault"), QStringLiteral("x")});
    QVERIFY(bad.waitForFinished(5000));
    QCOMPARE(bad.exitCode(), 64);
}

QTEST_GUILESS_MAIN(TestSim)
#include "tst_sim.moc"
