/*
 * Exercises ModuleLink through a scripted fake port and through a real pseudo-terminal. The tests
 * check the byte layout of each command frame and the error texts built from the TextTable. They
 * check how rs232_in collects a reply against a time-out while still serving the event loop, and
 * how LinkTiming scales pauses and time-outs. They also check how a failed exchange is reported
 * and then undone when its Transfer ends. The pseudo-terminal cases cover stale bytes already
 * waiting on the line and a line that disappears. QtTest runs the slots in declaration order,
 * which lets the tracing test come last.
 */
#include "link/frame_trace.h"
#include "link/frames.h"
#include "link/link_messages.h"
#include "link/module_link.h"
#include "link/pauses.h"
#include "link/qt_serial_port.h"
#include "support/fake_serial_port.h"
#include "support/file_bytes.h"
#include "support/unanswered_timing.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

Q_DECLARE_METATYPE(SerialPort::OpenFailure)

// A ModuleLink on the real port object, with the module's place at the near end of a
// pseudo-terminal whose far end (`master`) the test writes and closes.
struct PtyLink {
    // Members are initialised in declaration order, so the descriptor, port, front end, busy state
    // and text table all exist before link is built from references to them.
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    QString slave;
    QtSerialPort port;
    CaptionFrontend frontend;
    BusyState busy;
    TextTable texte;
    ModuleLink link{port, frontend, busy, texte};

    PtyLink() {
        // module_at is called only when all three pseudo-terminal steps succeed; otherwise slave
        // stays empty and made() reports false.
        if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0) {
            slave = QString::fromLocal8Bit(ptsname(master));
            link.module_at(slave);
        }
    }
    ~PtyLink() {
        // close_far_end sets master to -1, so a test that already closed the far end does not
        // close the descriptor a second time here.
        port.close();
        close_far_end();
    }
    bool made() const { return !slave.isEmpty(); }
    void close_far_end() {
        if (master >= 0)
            ::close(master);
        master = -1;
    }
};

class TestModuleLink : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void address_and_frames_data() {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QByteArray>("expected");
        // Each frame is 0xAA and a command byte, followed for addressed commands by a three-byte
        // big-endian address: 0x3FE000 is 3F E0 00.
        QTest::addRow("erase config sector")
            << frames::erase(0x3FE000) << QByteArray::fromHex("AA033FE000");
        // 65536 is 0x010000, so the address bytes are 01 00 00.
        QTest::addRow("erase sector 1")
            << frames::erase(65536) << QByteArray::fromHex("AA03010000");
        // After the address come two bytes holding the length minus one: 1000 gives 03 E7, and a
        // length of 1 gives 00 00.
        QTest::addRow("block 1000 at 1000")
            << frames::block(1000, 1000) << QByteArray::fromHex("AA0A0003E803E7");
        QTest::addRow("block of 1 byte")
            << frames::block(1000, 1) << QByteArray::fromHex("AA0A0003E80000");
        // Only the six header bytes are compared: the address 3F E5 E4 and the count 28 = 0x1C.
        QTest::addRow("write 28 at 3FE5E4")
            << frames::write_bytes(0x3FE5E4, QByteArray(28, '\x11')).first(6)
            << QByteArray::fromHex("AA053FE5E41C");
        QTest::addRow("read 6 at 3F6FF9")
            << frames::read_bytes(0x3F6FF9, 6) << QByteArray::fromHex("AA073F6FF906");
        QTest::addRow("begin") << frames::transfer(frames::transfer_begin)
                               << QByteArray::fromHex("AA0800");
        QTest::addRow("end") << frames::transfer(frames::transfer_end)
                             << QByteArray::fromHex("AA0801");
        QTest::addRow("identify") << frames::identify() << QByteArray::fromHex("AA01");
        QTest::addRow("variables with pattern")
            << frames::variables(0x55) << QByteArray::fromHex("AA1155");
    }
    void address_and_frames() {
        QFETCH(QByteArray, frame);
        QTEST(frame, "expected");
    }

    void write_frame_carries_its_data_in_one_write() {
        const QByteArray data = QByteArray::fromHex("0102FF");
        // The header ends with the count 3, and the data follows in the same byte array.
        QCOMPARE(frames::write_bytes(0x000102, data), QByteArray::fromHex("AA0500010203") + data);
        // 0xFF + 0x02 + 0x03 = 0x104, whose low byte 0x04 matches the expected checksum.
        QCOMPARE(frames::block_checksum(QByteArray::fromHex("FF0203")), quint8(0x04));
    }

    void messages_are_built_from_the_text_table() {
        const TextTable texte;
        QCOMPARE(link_messages::timeout(texte), texte[265] + "\r\n\r\n" + texte[266]);
        QCOMPARE(link_messages::wrong_character(texte), texte[265] + "\r\n\r\n" + texte[267]);
        QCOMPARE(link_messages::wrong_checksum(texte), texte[265] + "\r\n\r\n" + texte[282]);
        QCOMPARE(link_messages::reconnect_status(texte), texte[265] + "\r\n" + texte[290]);
        // The default text table gives the German wording.
        QCOMPARE(link_messages::erasing_sector(texte, 3), QStringLiteral("Lösche Flash Sektor 3"));
    }

    void percent_uses_the_locale_separator() {
        const QLocale saved;
        // German uses a decimal comma; the saved default is restored at the end so later tests
        // keep their locale.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(link_messages::percent(0, 2000), QStringLiteral("0,0%"));
        // One decimal place: 1000 of 3000 shows as 33,3%.
        QCOMPARE(link_messages::percent(1000, 3000), QStringLiteral("33,3%"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(link_messages::percent(1000, 3000), QStringLiteral("33.3%"));
        QLocale::setDefault(saved);
    }

    // Replies are scripted as (delay in ms, bytes) pieces that arrive after the call begins.
    void rs232_in_data() {
        QTest::addColumn<int>("menge");
        QTest::addColumn<double>("max_time");
        QTest::addColumn<QList<int>>("delays");
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<QByteArray>("expected");
        // timeout_reply is what rs232_in returns when a reply is missing or short, so the rows
        // compare it like any other reply.
        const QByteArray timeout = ModuleLink::timeout_reply;
        const QByteArray ident = "\x01KORA-8 V1.30 ";
        QTest::addRow("no answer") << 14 << 0.2 << QList<int>{} << QList<QByteArray>{} << timeout;
        QTest::addRow("in two pieces")
            << 14 << 0.5 << QList<int>{20, 60} << QList<QByteArray>{ident.first(5), ident.sliced(5)}
            << ident;
        // 13 of the 14 requested bytes arrive; an incomplete reply also ends as the time-out
        // reply.
        QTest::addRow("too few bytes")
            << 14 << 0.3 << QList<int>{10} << QList<QByteArray>{ident.first(13)} << timeout;
        // With menge 1, all three bytes that arrive together are returned.
        QTest::addRow("longer reply kept whole")
            << 1 << 1.0 << QList<int>{10} << QList<QByteArray>{"\x0A\x77\x66"}
            << QByteArray("\x0A\x77\x66");
        // The byte lands at 350 ms, after the 0.2 s time-out.
        QTest::addRow("after the time-out")
            << 1 << 0.2 << QList<int>{350} << QList<QByteArray>{"\x08"} << timeout;
        // With menge 0 the call returns an empty array without waiting for the byte due at 300 ms.
        QTest::addRow("menge 0 returns at once")
            << 0 << 1.0 << QList<int>{300} << QList<QByteArray>{"\x08"} << QByteArray();
    }
    void rs232_in() {
        QFETCH(int, menge);
        QFETCH(double, max_time);
        QFETCH(QList<int>, delays);
        QFETCH(QList<QByteArray>, pieces);
        FakeLink rig;
        rig.link.set_timing(LinkTiming{}); // real durations
        rig.port.set_port(FakeLink::device);
        rig.port.open();
        // Each piece is delivered at its delay, so the pieces land while rs232_in is waiting.
        for (qsizetype i = 0; i < pieces.size(); ++i)
            rig.port.deliver(pieces[i], delays[i]);
        QElapsedTimer clock;
        clock.start();
        QTEST(rig.link.rs232_in(quint8(menge), max_time), "expected");
        // Allows 250 ms beyond max_time for scheduling; a call that overstays its time-out by more
        // than that fails.
        QVERIFY(clock.elapsed() < qint64(max_time * 1000) + 250);
    }

    void rs232_in_times_out_on_time_and_keeps_the_window_alive() {
        FakeLink rig;
        rig.link.set_timing(LinkTiming{}); // real durations
        rig.port.set_port(FakeLink::device);
        rig.port.open();
        int ticks = 0;
        QTimer paint;
        connect(&paint, &QTimer::timeout, [&] { ++ticks; });
        // A 10 ms timer must tick at least ten times during the 500 ms wait, which it can only do
        // if rs232_in keeps the event loop running.
        paint.start(10);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(rig.link.rs232_in(14, 0.5), ModuleLink::timeout_reply);
        QVERIFY(clock.elapsed() >= 500);
        QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
    }

    // A window handler that runs past the time-out while the reply lands: the pass that sees
    // the reply also sees the time passed, and the time-out wins.
    void reply_completed_on_the_timing_out_pass_is_a_timeout() {
        FakeLink rig;
        rig.link.set_timing(LinkTiming{}); // real durations
        rig.port.set_port(FakeLink::device);
        rig.port.open();
        // The handler starts 10 ms into the wait and blocks for 250 ms, beyond the 200 ms
        // time-out, before the byte arrives.
        QTimer::singleShot(10, [&] {
            QThread::msleep(250);
            rig.port.arrive("\x08");
        });
        QCOMPARE(rig.link.rs232_in(1, 0.2), ModuleLink::timeout_reply);
    }

    void link_timing_is_read_from_the_environment_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("pause");
        QTest::addColumn<double>("timeout");
        // The text is "pause scale,time-out scale"; blanks around the numbers are accepted, and
        // values from 0 to 1 pass.
        QTest::newRow("both") << QByteArray("0,0.25") << true << 0.0 << 0.25;
        QTest::newRow("blanks") << QByteArray(" 1 , 0.5 ") << true << 1.0 << 0.5;
        // Each rejected text leaves both scales at 1.0, the real durations.
        QTest::newRow("one number") << QByteArray("0.5") << false << 1.0 << 1.0;
        QTest::newRow("above 1") << QByteArray("2,1") << false << 1.0 << 1.0;
        QTest::newRow("negative") << QByteArray("0,-1") << false << 1.0 << 1.0;
        QTest::newRow("not a number") << QByteArray("x,0") << false << 1.0 << 1.0;
    }
    void link_timing_is_read_from_the_environment() {
        QFETCH(QByteArray, text);
        QFETCH(bool, ok);
        QFETCH(double, pause);
        QFETCH(double, timeout);
        LinkTiming timing;
        QCOMPARE(LinkTiming::parse(text.constData(), timing), ok);
        QCOMPARE(timing.pause_scale, pause);
        QCOMPARE(timing.timeout_scale, timeout);
    }

    // The scales shorten the waits; the order of frames and the time-out itself stay.
    void scaled_timing_shortens_pauses_and_time_outs() {
        FakeLink rig;
        // Pause scale 0 and time-out scale 0.1: the 2 s wait takes no time and the 1 s time-out
        // lasts about 100 ms, well under 900 ms in all.
        rig.link.set_timing({0.0, 0.1});
        QVERIFY(rig.link.open_module_port());
        QElapsedTimer clock;
        clock.start();
        rig.link.wait_seconds(2.0);
        QVERIFY(rig.link.send_command(frames::transfer_begin));
        QCOMPARE(rig.port.wire(), QStringList{"AA 08 00"});
        QCOMPARE(rig.link.rs232_in(1, 1.0), ModuleLink::timeout_reply);
        QVERIFY(clock.elapsed() >= 100);
        QVERIFY2(clock.elapsed() < 900, qPrintable(QString::number(clock.elapsed())));
    }

    void wait_seconds_pauses_at_least_as_long() {
        FakeLink rig;
        rig.link.set_timing(LinkTiming{}); // real durations
        QElapsedTimer clock;
        clock.start();
        rig.link.wait_seconds(0.2);
        QVERIFY(clock.elapsed() >= 200);
    }

    void exchange_checks_the_echo_data() {
        QTest::addColumn<FakeSerialPort::Reply>("reply");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("reason"); // text of the message's last line; 0 = none
        QTest::addRow("echo") << FakeSerialPort::Reply{"\x03"} << true << 0;
        QTest::addRow("echo with more bytes") << FakeSerialPort::Reply{"\x03\x99"} << true << 0;
        QTest::addRow("wrong first byte") << FakeSerialPort::Reply{"\x30\x03"} << false << 267;
        QTest::addRow("silence") << FakeSerialPort::Reply{} << false << 266;
        QTest::addRow("line gone") << FakeSerialPort::Reply{{}, 5, true} << false << 266;
    }
    void exchange_checks_the_echo() {
        QFETCH(FakeSerialPort::Reply, reply);
        QFETCH(bool, ok);
        QFETCH(int, reason);
        FakeLink rig;
        // Only the silent and lost-line rows end by waiting out the time-out, so only they use the
        // shortened timing.
        if (reason == 266)
            rig.link.set_timing(unanswered_timing());
        // The fault names the erase frame's first bytes, AA 03, together with this row's reply.
        rig.module.faults.append({QStringLiteral("AA 03"), 1, reply});
        rig.link.enter_pruefmodus();
        {
            const Transfer transfer = rig.link.begin_transfer();
            rig.link.lock();
            rig.frontend.set_wait_cursor(true);
            rig.frontend.show_progress(QStringLiteral("1,0%"), 10, 1000);
            QVERIFY(rig.link.open_module_port());
            // The echo expected here is the command byte 0x03 within 1.0 s; more bytes after it
            // are still accepted.
            QCOMPARE(rig.link.exchange(frames::erase(0), 1, 1.0), ok);
            if (ok) {
                QCOMPARE(rig.error_reports(), 0);
                QVERIFY(rig.port.is_open());
                // Returning here still ends the transfer, because its destructor runs when the
                // scope is left.
                return;
            }
            // The report only reports; the transfer holds the rest until its end.
            QVERIFY(rig.busy.is_busy());
            QVERIFY(rig.frontend.progress_visible);
        }
        // The error report: one message, port forgotten, the reconnect request in the status
        // line; the transfer's end: window unlocked, progress hidden, port closed.
        QCOMPARE(rig.error_reports(), 1);
        const FakeFrontend::Message& m = rig.frontend.messages.first();
        QCOMPARE(m.text, rig.texte[265] + "\r\n\r\n" + rig.texte[reason]);
        QCOMPARE(m.icon, MsgIcon::Critical);
        QVERIFY(rig.link.transfer_failed());
        QVERIFY(!rig.link.pruefmodus());
        QVERIFY(!rig.busy.is_busy());
        QVERIFY(!rig.frontend.progress_visible);
        QVERIFY(!rig.frontend.wait_cursor);
        QCOMPARE(rig.frontend.statuses.last(), rig.texte[265] + "\r\n" + rig.texte[290]);
        // The port number drops to 0, the same value that a fruitless search leaves.
        QCOMPARE(rig.link.module_port(), quint8(0));
        QVERIFY(!rig.port.is_open());
    }

    // A failure stays known after its transfer (front ends read it then) and through the
    // transfers nested in the one that failed; only the next transfer of its own clears it.
    void a_failure_lasts_until_the_next_transfer() {
        FakeLink rig;
        {
            const Transfer outer = rig.link.begin_transfer();
            // The error is reported inside the outer transfer; the nested transfer that begins
            // afterwards must not clear it.
            rig.link.report_transfer_error(QStringLiteral("x"));
            const Transfer inner = rig.link.begin_transfer();
            QVERIFY(rig.link.transfer_failed());
        }
        QVERIFY(rig.link.transfer_failed());
        // transfer_stopped also stays set after the failed transfer has ended.
        QVERIFY(rig.link.transfer_stopped());
        // Only a transfer begun after the failed one has ended clears the flag.
        const Transfer next = rig.link.begin_transfer();
        QVERIFY(!rig.link.transfer_failed());
    }

    void send_command_pauses_around_the_exchange() {
        FakeLink rig;
        const LinkTiming fifth{0.2, 1.0}; // pauses of a fifth, so the test waits 200 ms
        rig.link.set_timing(fifth);
        QVERIFY(rig.link.open_module_port());
        QElapsedTimer clock;
        clock.start();
        QVERIFY(rig.link.send_command(frames::transfer_begin));
        // With scale 0.2, each pause of pauses::around_transfer_command seconds lasts that many
        // times 200 ms. Two such pauses, one before and one after the exchange, must have passed.
        QVERIFY(clock.elapsed() >= qint64(2 * pauses::around_transfer_command * 200));
        QCOMPARE(rig.port.wire(), QStringList{"AA 08 00"});
        QVERIFY(rig.port.is_open());
        QVERIFY(!rig.link.transfer_failed());
    }

    void send_command_reopening_opens_and_closes() {
        FakeLink rig(109);
        QVERIFY(rig.link.send_command_reopening(frames::transfer_end));
        // The closed port is opened on the module's device, used for the one frame and closed
        // again.
        QCOMPARE(rig.port.log, (QStringList{"open /dev/fake1", "AA 08 01", "close"}));
        // Found open: used as it is, and closed.
        rig.port.log.clear();
        QVERIFY(rig.link.open_module_port());
        QVERIFY(rig.link.send_command_reopening(frames::transfer_begin));
        // The single open in the log comes from open_module_port; send_command_reopening used the
        // port as it found it and still closed it.
        QCOMPARE(rig.port.log, (QStringList{"open /dev/fake1", "AA 08 00", "close"}));
        QCOMPARE(rig.error_reports(), 0);
    }

    // #264 first, then why, in the user's language.
    void send_command_reopening_reports_a_port_that_stays_closed_data() {
        QTest::addColumn<SerialPort::OpenFailure>("failure");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("reason");
        using F = SerialPort::OpenFailure;
        QTest::newRow("permission") << F::PermissionDenied << 0 << "dialout";
        QTest::newRow("permission, English") << F::PermissionDenied << 1 << "log out and in again";
        QTest::newRow("busy") << F::Busy << 0 << "anderes Programm";
        QTest::newRow("busy, French") << F::Busy << 2 << "autre programme";
        QTest::newRow("no such device") << F::NoSuchDevice << 1 << "No such device";
    }
    void send_command_reopening_reports_a_port_that_stays_closed() {
        QFETCH(SerialPort::OpenFailure, failure);
        QFETCH(int, language);
        QFETCH(QString, reason);
        FakeLink rig(109);
        // As the expected words show, the rows use 0 for German, 1 for English and 2 for French.
        rig.texte.apply_language(language);
        rig.port.devices.clear();
        // With no devices listed and an open failure set for the module's device, the port cannot
        // be opened.
        rig.port.open_failures.insert(FakeLink::device, failure);
        QVERIFY(!rig.link.send_command_reopening(frames::transfer_begin));
        QCOMPARE(rig.error_reports(), 1);
        const QString text = rig.frontend.messages.first().text;
        QVERIFY2(text.startsWith(rig.texte[264] + QStringLiteral("\r\n\r\n")) &&
                     text.contains(reason),
                 qPrintable(text));
        // Nothing reaches the wire, and the module port is forgotten.
        QVERIFY(rig.port.wire().isEmpty());
        QCOMPARE(rig.link.module_port(), quint8(0));
    }

    // Bytes that waited on the line before the port was opened (a late reply to an earlier
    // exchange) are never taken for the next answer.
    void opening_discards_stale_input() {
        PtyLink rig;
        QVERIFY(rig.made());
        // Held open, so the line keeps what is written before the link opens it.
        const int holder = ::open(qPrintable(rig.slave), O_RDWR | O_NOCTTY);
        QVERIFY(holder >= 0);
        termios raw{};
        tcgetattr(holder, &raw);
        // Raw mode makes the written bytes readable at once instead of being held by line editing
        // until a newline.
        cfmakeraw(&raw);
        tcsetattr(holder, TCSANOW, &raw);
        // The stale bytes begin with 0x01, which could pass for the first byte of a reply if the
        // link kept them.
        QCOMPARE(::write(rig.master, "\x01stale", 6), ssize_t(6));
        int waiting = 0; // until the line holds the stale bytes
        // QTRY_VERIFY polls, so the link opens only after all six bytes are waiting on the line.
        QTRY_VERIFY(::ioctl(holder, FIONREAD, &waiting) == 0 && waiting == 6);

        QVERIFY(rig.link.open_module_port());
        QCOMPARE(::write(rig.master, "\x08", 1), ssize_t(1));
        // Only the byte written after opening comes back.
        QCOMPARE(rig.link.rs232_in(1, 1.0), QByteArray("\x08"));
        rig.port.close();
        ::close(holder);
    }

    // A line that goes away while a reply is awaited (a pulled cable) ends the wait at once:
    // no reply can come any more, and the user is not kept waiting for the time-out.
    void a_line_that_goes_away_ends_the_wait() {
        PtyLink rig;
        QVERIFY(rig.made());
        rig.link.set_timing(LinkTiming{}); // real durations
        QVERIFY(rig.link.open_module_port());
        // The far end closes 10 ms into the wait.
        QTimer::singleShot(10, [&rig] { rig.close_far_end(); });
        QElapsedTimer clock;
        clock.start();
        // An hour: a wait for the time-out would outlast the test's own time limit.
        QCOMPARE(rig.link.rs232_in(1, 3600.0), ModuleLink::timeout_reply);
        QVERIFY2(clock.elapsed() < 60000, qPrintable(QString::number(clock.elapsed())));
        // master at -1 shows that the timer's close ran, and the link has closed its own port in
        // response.
        QCOMPARE(rig.master, -1);
        QVERIFY(!rig.port.is_open());
    }

    void settings_fix_the_port() {
        FakeLink rig;
        rig.link.forget_module();
        // With first argument 0, the given path becomes the module port's device; with 1 and an
        // empty path, the device reverts to FakeLink::device.
        rig.link.apply_port_settings(0, QStringLiteral("/dev/pts/7"));
        QCOMPARE(rig.link.port_device(rig.link.module_port()), QStringLiteral("/dev/pts/7"));
        QCOMPARE(rig.link.firmware_version(), 130);
        rig.link.apply_port_settings(1, QString());
        QCOMPARE(rig.link.port_device(rig.link.module_port()), FakeLink::device);
    }

    // The window's trace file: every line appended with its time; a path that cannot be
    // opened gives the system's reason. (Last: it leaves the trace on for the process.)
    void trace_goes_to_a_file() {
        QTemporaryDir dir;
        // A path inside a missing directory yields a non-empty error text and leaves tracing off.
        QVERIFY(!frame_trace::to_file(dir.filePath(QStringLiteral("no/such/trace.log"))).isEmpty());
        QVERIFY(!frame_trace::enabled());
        const QString path = dir.filePath(QStringLiteral("trace.log"));
        QCOMPARE(frame_trace::to_file(path), QString());
        frame_trace::sent(frames::identify());
        frame_trace::received(QByteArray("\x01KORA", 5));
        frame_trace::event(QStringLiteral("port error: gone"));
        const QStringList lines = QString::fromLatin1(test_files::read_bytes(path))
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Each line starts with a time in seconds to three decimals, possibly padded with blanks;
        // the capture keeps only the text after it.
        static const QRegularExpression timed(QStringLiteral("^ *\\d+\\.\\d{3} (.*)$"));
        QStringList texts;
        for (const QString& line : lines)
            texts.append(timed.match(line).captured(1));
        // Sent frames are marked >, received bytes < and events *, with bytes written as
        // blank-separated upper-case hex.
        QCOMPARE(texts, (QStringList{"> AA 01", "< 01 4B 4F 52 41", "* port error: gone"}));
    }
};

QTEST_GUILESS_MAIN(TestModuleLink)
#include "tst_module_link.moc"
