/*
 * Tests that drive upload_project and cmd_konfiguration_uebertragen_Click against a FakeLink rig
 * and compare the fake port's log with line lists built here. FakeImage writes its build calls
 * into the same log, so image builds can be checked in order against the opens, closes, busy and
 * idle marks and the described frames. The helpers rebuild the expected frames from plain sizes:
 * erases per 64 KiB sector, sound data as 1000-byte blocks or 58-byte write frames, and 27
 * configuration frames. Rows cover firmware that sends blocks (110 and up) and older firmware,
 * sizes, captions, injected faults, port handover and cancelling with a resume record.
 */
#include "link/config_upload.h"
#include "link/sound_upload.h"
#include "link/upload_image.h"
#include "link/upload_resume.h"
#include "support/fake_serial_port.h"
#include "support/unanswered_timing.h"
#include "text/texts_transfer.h"

#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

namespace {

// An image of `size` sound bytes and a configuration block, both in a recognisable pattern;
// each build is noted in the port's log.
class FakeImage : public UploadImage {
public:
    // Sound byte i holds i*7+3 and configuration byte i holds i%251, so neighbouring bytes differ
    // and a shifted slice would not compare equal.
    FakeImage(FakeSerialPort& port, qint64 size)
        : port_(port), sound_(size, '\0'), config_(1536, '\0') {
        for (qsizetype i = 0; i < sound_.size(); ++i)
            sound_[i] = char(i * 7 + 3);
        for (qsizetype i = 0; i < config_.size(); ++i)
            config_[i] = char(i % 251);
    }
    // Only records the version passed in, so the tests see when each upload part builds the image
    // and with which firmware number.
    void build(int firmware_version) override {
        port_.note(QStringLiteral("build %1").arg(firmware_version));
    }
    // A size of 0 is what no_sounds_no_frames uses to expect no port traffic at all.
    qint64 used_bytes() const override { return sound_.size(); }
    QByteArrayView sound_data() const override { return sound_; }
    QByteArrayView config_block() const override { return config_; }

private:
    FakeSerialPort& port_;
    QByteArray sound_;
    QByteArray config_;
};

// Pads the hex digits to six and regroups them as spaced upper-case bytes: 0x3FE000 gives "3F E0
// 00", 0 gives "00 00 00" and 65536 gives "01 00 00".
QString hex24(quint32 a) {
    return QString::fromLatin1(
        QByteArray::fromHex(QByteArray::number(a, 16).rightJustified(6, '0')).toHex(' ').toUpper());
}

// A write frame of n bytes as the log shows it.
QString write_frame(quint32 address, qint64 n) {
    // Address bytes, the length as two hex digits, then the length again in decimal after "+". For
    // address 0x3FE03A and 58 bytes: "AA 05 3F E0 3A 3A +58". toUpper applies to the whole line.
    return QStringLiteral("AA 05 %1 %2 +%3")
        .arg(hex24(address))
        .arg(n, 2, 16, QLatin1Char('0'))
        .arg(n)
        .toUpper();
}

// The 27 frames of the configuration, as the log shows them.
QStringList config_frames() {
    QStringList lines;
    // 1536 bytes in 58-byte steps from 0x3FE000: 26 full frames cover 1508 bytes, and the 27th
    // carries the remaining 28.
    for (int off = 0; off < 1536; off += 58)
        lines.append(write_frame(quint32(0x3FE000 + off), qMin(58, 1536 - off)));
    return lines;
}

QStringList erases(int sectors) {
    QStringList lines;
    // Sector s is erased at s*65536. erases(0) is empty, which lets the expected lists show that
    // the configuration pass erases no sound sector.
    for (int s = 0; s < sectors; ++s)
        lines.append(QStringLiteral("AA 03 ") + hex24(quint32(s) * 65536));
    return lines;
}

// The data frames of the sound upload: blocks (new firmware) or write frames (older).
QStringList data_frames(qint64 size, bool blocks) {
    QStringList lines;
    // 1000-byte blocks on new firmware, 58-byte write frames on older firmware. The last piece
    // takes whatever remains.
    const qint64 piece = blocks ? 1000 : 58;
    for (qint64 off = 0; off < size; off += piece) {
        const qint64 n = qMin(piece, size - off);
        if (blocks) {
            // An announcement holds the offset in three bytes and n-1 in the last two: for 2000
            // bytes, "AA 0A 00 00 00 03 E7" and then "AA 0A 00 03 E8 03 E7". Each announcement is
            // followed by its "data n" line.
            lines.append(QStringLiteral("AA 0A %1 %2")
                             .arg(hex24(quint32(off)), hex24(quint32(n - 1)).mid(3)));
            lines.append(QStringLiteral("data %1").arg(n));
        } else {
            lines.append(write_frame(quint32(off), n));
        }
    }
    return lines;
}

} // namespace

// Each private slot runs as a test. A slot named X_data supplies the rows that QFETCH reads in
// slot X.
class TestUploads : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sound_upload_order_with_new_firmware() {
        FakeLink rig(130);
        FakeImage image(rig.port, 2000);
        bool changed = true;
        upload_project(rig.link, image, changed);
        // On firmware 130 the port opens once for everything. The image is built twice, once
        // before the sound sector and once before the configuration sector, with idle and busy
        // around each part.
        const QStringList expected =
            QStringList{"open /dev/fake1", "AA 08 00", "build 130", "busy"} + erases(1) +
            data_frames(2000, true) + QStringList{"idle", "build 130", "busy"} + erases(0) +
            QStringList{"AA 03 3F E0 00"} + config_frames() +
            QStringList{"idle", "AA 08 01", "close"};
        QCOMPARE(rig.port.log, expected);
        // A complete upload clears the caller's changed flag and leaves the module on port 1;
        // after a fault the port is 0 (see faults).
        QVERIFY(!changed);
        QCOMPARE(rig.error_reports(), 0);
        QVERIFY(!rig.frontend.progress_visible);
        QVERIFY(!rig.frontend.wait_cursor);
        QCOMPARE(rig.link.module_port(), quint8(1));
        // Data and configuration go out byte for byte.
        QCOMPARE(rig.port.writes.at(3), image.sound_data().first(1000).toByteArray());
        QCOMPARE(rig.port.writes.last(), QByteArray::fromHex("AA0801"));
        // The second-to-last write is the 28-byte last configuration frame. Its 6-byte header (AA,
        // 05, three address bytes, length) is cut off, leaving config bytes 1508 to 1535.
        QCOMPARE(rig.port.writes.at(rig.port.writes.size() - 2).sliced(6),
                 image.config_block().sliced(1508).toByteArray());
        const QStringList statuses{rig.texte[269] + "0", rig.texte[285], rig.texte[286],
                                   rig.texte[270],       rig.texte[283], rig.texte[284]};
        QCOMPARE(rig.frontend.statuses, statuses);
    }

    void sound_upload_order_with_older_firmware() {
        FakeLink rig(109);
        FakeImage image(rig.port, 117);
        bool changed = true;
        upload_project(rig.link, image, changed);
        // On firmware 109 the image is built before the port opens. The begin line, the sound
        // part, the end line and the configuration begin each get their own open and close. The
        // 117 bytes go as frames of 58, 58 and 1.
        const QStringList expected =
            QStringList{"build 109", "open /dev/fake1", "AA 08 00", "close",
                        "busy",      "open /dev/fake1"} +
            erases(1) + data_frames(117, false) + QStringList{"close",
                                                              "open /dev/fake1",
                                                              "AA 08 01",
                                                              "close",
                                                              "idle",
                                                              "open /dev/fake1",
                                                              "AA 08 00",
                                                              "close",
                                                              "open /dev/fake1",
                                                              "build 109",
                                                              "busy",
                                                              "AA 03 3F E0 00"} +
            config_frames() + QStringList{"idle", "AA 08 01", "close"};
        QCOMPARE(rig.port.log, expected);
        QVERIFY(!changed);
        // Differs from the new-firmware list only in the third entry.
        const QStringList statuses{rig.texte[269] + "0", rig.texte[285], rig.texte[284],
                                   rig.texte[270],       rig.texte[283], rig.texte[284]};
        QCOMPARE(rig.frontend.statuses, statuses);
    }

    void sizes_data() {
        QTest::addColumn<int>("firmware");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("sectors");
        // 65,536 bytes exactly is expected to erase two sectors. Firmware 110 is the lowest row
        // that sends blocks, so 1001 bytes go as 1000 plus 1; on 109 and 100, 116 bytes go as
        // 58+58 and 117 as 58+58+1.
        QTest::addRow("2,000 in two blocks") << 130 << 2000 << 1;
        QTest::addRow("65,536 erases two sectors") << 130 << 65536 << 2;
        QTest::addRow("1,001 ends with a 1-byte block") << 110 << 1001 << 1;
        QTest::addRow("116 in two frames") << 109 << 116 << 1;
        QTest::addRow("117 ends with a 1-byte frame") << 100 << 117 << 1;
    }
    void sizes() {
        QFETCH(int, firmware);
        QFETCH(int, size);
        QFETCH(int, sectors);
        FakeLink rig(firmware);
        FakeImage image(rig.port, size);
        bool changed = true;
        upload_project(rig.link, image, changed);
        QVERIFY(!changed);
        const QStringList wire = rig.port.wire();
        // The firmware >= 110 test matches the rows above: blocks from 110, write frames below.
        const QStringList sound_part = erases(sectors) + data_frames(size, firmware >= 110);
        // The sector-0 erase anchors the sound part, so lines before it, such as the begin line,
        // do not matter here.
        const qsizetype first_erase = wire.indexOf(QStringLiteral("AA 03 00 00 00"));
        QCOMPARE(wire.mid(first_erase, sound_part.size()), sound_part);
        // In wire() the end line follows the last data frame directly, without the close and open
        // that the older-firmware log shows between them.
        QCOMPARE(wire.at(first_erase + sound_part.size()),
                 firmware >= 110 ? "AA 03 3F E0 00" : "AA 08 01");
    }

    void progress_caption_before_the_first_block() {
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // otherwise leave the German default for later tests.
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        FakeLink rig(130);
        FakeImage image(rig.port, 3000);
        bool changed = true;
        upload_project(rig.link, image, changed);
        QLocale::setDefault(saved);
        // 3000 bytes in three blocks: the 0 caption appears twice before the first block, then
        // 1000/3000 gives 33,3% and 2000/3000 gives 66,7%. No 100% caption is expected.
        QCOMPARE(rig.frontend.captions, (QStringList{"0,0% – 0 Bytes von 3,0 kB gesendet",
                                                     "0,0% – 0 Bytes von 3,0 kB gesendet",
                                                     "33,3% – 1,0 kB von 3,0 kB gesendet",
                                                     "66,7% – 2,0 kB von 3,0 kB gesendet"}));
    }

    void configuration_upload_data() {
        QTest::addColumn<int>("firmware");
        QTest::addColumn<QStringList>("expected");
        // "%1" stands for the firmware number and is filled in per row by replaceInStrings in
        // configuration_upload.
        const QStringList sector = QStringList{"build %1", "busy", "AA 03 3F E0 00"} +
                                   config_frames() + QStringList{"idle"};
        QTest::addRow("new firmware") << 120
                                      << QStringList{"open /dev/fake1", "AA 08 00"} + sector +
                                             QStringList{"AA 08 01", "close"};
        QTest::addRow("older firmware")
            << 109
            << QStringList{"open /dev/fake1", "AA 08 00", "close", "open /dev/fake1"} + sector +
                   QStringList{"AA 08 01", "close"};
    }
    void configuration_upload() {
        QFETCH(int, firmware);
        QFETCH(QStringList, expected);
        FakeLink rig(firmware);
        FakeImage image(rig.port, 5000);
        // The image has 5000 sound bytes, yet only the configuration sector is expected on the
        // wire.
        cmd_konfiguration_uebertragen_Click(rig.link, image);
        expected.replaceInStrings(QStringLiteral("%1"), QString::number(firmware));
        QCOMPARE(rig.port.log, expected);
        QCOMPARE(rig.frontend.statuses.last(), rig.texte[284]);
        QCOMPARE(rig.error_reports(), 0);
    }

    void no_sounds_no_frames() {
        FakeLink rig(130);
        FakeImage image(rig.port, 0);
        bool changed = true;
        upload_project(rig.link, image, changed);
        // Both calls are expected to leave the log empty, with no open and no build, and between
        // them to show two messages. The first message carries texts 287 and 288.
        cmd_konfiguration_uebertragen_Click(rig.link, image);
        QVERIFY(rig.port.log.isEmpty());
        QCOMPARE(rig.frontend.messages.size(), 2);
        QCOMPARE(rig.frontend.messages.first().title, rig.texte[287]);
        QCOMPARE(rig.frontend.messages.first().text, rig.texte[288]);
        QVERIFY(changed);
    }

    void no_module_found_ends_quietly() {
        FakeLink rig(130);
        // With no devices and no remembered module, the search finds nothing; nothing is written,
        // no message is shown and the flag stays set.
        rig.port.devices.clear();
        rig.link.forget_module();
        FakeImage image(rig.port, 2000);
        bool changed = true;
        upload_project(rig.link, image, changed);
        QVERIFY(rig.port.wire().isEmpty());
        QVERIFY(rig.frontend.messages.isEmpty());
        QVERIFY(changed);
    }

    // One fault at one exchange: exactly one error report with its message, nothing more on
    // the wire after the failing exchange, the port closed and forgotten, the flag kept.
    void faults_data() {
        QTest::addColumn<int>("firmware");
        QTest::addColumn<QString>("at");
        QTest::addColumn<int>("nth");
        QTest::addColumn<FakeSerialPort::Reply>("reply");
        QTest::addColumn<int>("reason");
        // Three kinds of reply: silent, a wrong 0x55 echo, and the port gone. Silent and gone rows
        // expect reason 266, wrong echoes 267, and a zero-byte block checksum 282.
        const FakeSerialPort::Reply silent{};
        const FakeSerialPort::Reply wrong{"\x55"};
        const FakeSerialPort::Reply gone{{}, 0, true};
        QTest::addRow("begin silent") << 130 << "AA 08 00" << 1 << silent << 266;
        QTest::addRow("erase wrong echo") << 130 << "AA 03 00 00 00" << 1 << wrong << 267;
        // nth counts wire lines that start with at: here the second announcement. "block checksum
        // wrong" hits the third and last block of 3000 bytes. "AA 05 3F E0 3A" is the second
        // configuration frame, and "AA 05 00 00 3A" the second sound frame, at offset 58.
        QTest::addRow("announcement gone") << 130 << "AA 0A" << 2 << gone << 266;
        QTest::addRow("block checksum wrong")
            << 130 << "data" << 3 << FakeSerialPort::Reply{QByteArray(1, '\0')} << 282;
        QTest::addRow("block checksum silent") << 130 << "data" << 1 << silent << 266;
        QTest::addRow("configuration frame wrong echo")
            << 130 << "AA 05 3F E0 3A" << 1 << wrong << 267;
        QTest::addRow("end line gone") << 130 << "AA 08 01" << 1 << gone << 266;
        QTest::addRow("old: frame silent") << 109 << "AA 05 00 00 3A" << 1 << silent << 266;
        QTest::addRow("old: sound end wrong echo") << 109 << "AA 08 01" << 1 << wrong << 267;
        QTest::addRow("old: config erase gone") << 109 << "AA 03 3F" << 1 << gone << 266;
    }
    void faults() {
        QFETCH(int, firmware);
        QFETCH(QString, at);
        QFETCH(int, nth);
        QFETCH(FakeSerialPort::Reply, reply);
        QFETCH(int, reason);
        FakeLink rig(firmware);
        // Only the rows that expect no answer (reason 266) switch the link to unanswered_timing().
        if (reason == 266)
            rig.link.set_timing(unanswered_timing());
        rig.module.faults.append({at, nth, reply});
        FakeImage image(rig.port, 3000);
        bool changed = true;
        upload_project(rig.link, image, changed);

        QCOMPARE(rig.error_reports(), 1);
        QCOMPARE(rig.frontend.messages.size(), 1);
        // The message puts a blank line between text 265 and the reason; the last status instead
        // joins 265 and 290 with one line break.
        QCOMPARE(rig.frontend.messages.first().text,
                 rig.texte[265] + "\r\n\r\n" + rig.texte[reason]);
        QVERIFY(rig.link.transfer_failed());
        QVERIFY(changed);
        QCOMPARE(rig.link.module_port(), quint8(0));
        QVERIFY(!rig.port.is_open());
        QVERIFY(!rig.busy.is_busy());
        QVERIFY(!rig.frontend.progress_visible);
        QCOMPARE(rig.frontend.statuses.last(), rig.texte[265] + "\r\n" + rig.texte[290]);
        // The failing exchange is the last thing on the wire.
        const QStringList wire = rig.port.wire();
        int seen = 0;
        qsizetype failed_at = -1;
        // Finds the nth matching line and stops there. If no line matches, failed_at stays -1 and
        // the comparison below fails.
        for (qsizetype i = 0; i < wire.size() && failed_at < 0; ++i) {
            if (wire[i].startsWith(at) && ++seen == nth)
                failed_at = i;
        }
        QCOMPARE(failed_at, wire.size() - 1);
    }

    // The port the search found is the port the upload uses, held all along: no other program
    // can take it in between.
    void search_hands_the_port_over() {
        FakeLink rig(130);
        // Forgetting the module forces the "AA 01" identify search before the upload.
        rig.link.forget_module();
        FakeImage image(rig.port, 2000);
        bool changed = true;
        QVERIFY(upload_project(rig.link, image, changed));
        const QStringList& log = rig.port.log;
        const qsizetype identify = log.indexOf(QStringLiteral("AA 01"));
        const qsizetype begin = log.indexOf(QStringLiteral("AA 08 00"));
        QVERIFY(identify >= 0 && begin > identify);
        // No close between the identify line and the begin line, and only one open in the whole
        // log, means the port found by the search is the port the upload keeps.
        QVERIFY(!log.mid(identify, begin - identify).contains(QStringLiteral("close")));
        QCOMPARE(log.filter(QStringLiteral("open ")).size(), 1);
        QCOMPARE(log.last(), QStringLiteral("close"));
    }

    // Cancel stops the sound data at the next block, ends the transfer as the module expects,
    // cleans up, says what the module holds, and records how far it got; the next complete
    // upload removes the record.
    void cancel_between_blocks_data() {
        QTest::addColumn<int>("firmware");
        QTest::addColumn<QString>("piece"); // what is counted on the wire
        QTest::addColumn<int>("piece_bytes");
        QTest::addRow("blocks") << 130 << "data" << 1000;
        // "AA 05 00" matches every sound frame, because 5500 bytes stay below address 0x010000.
        // Configuration frames start "AA 05 3F" and are not counted.
        QTest::addRow("old: write frames") << 109 << "AA 05 00" << 58;
    }
    void cancel_between_blocks() {
        QFETCH(int, firmware);
        QFETCH(QString, piece);
        QFETCH(int, piece_bytes);
        FakeLink rig(firmware);
        QTemporaryDir dir;
        const QString record = dir.filePath(QStringLiteral("upload-resume.ini"));
        rig.link.set_resume_record_path(record);
        FakeImage image(rig.port, 5500);
        int pieces = 0;
        // Requests the cancel while the second piece is being answered, and still answers it
        // normally. The upload should then stop before a third piece and confirm two: 2000 bytes
        // with blocks, 116 with frames.
        rig.port.responders[FakeLink::device] = [&](const QByteArray& written) {
            if (FakeSerialPort::describe(written).startsWith(piece) && ++pieces == 2)
                rig.link.request_cancel();
            return rig.module.answer(written);
        };
        bool changed = true;
        // A cancelled upload returns false and leaves the changed flag set.
        QVERIFY(!upload_project(rig.link, image, changed));

        QVERIFY(changed);
        QVERIFY(rig.link.transfer_cancelled());
        QCOMPARE(rig.error_reports(), 0);
        QCOMPARE(pieces, 2);
        QCOMPARE(rig.port.wire().last(), QStringLiteral("AA 08 01"));
        QVERIFY(!rig.port.is_open());
        QVERIFY(!rig.busy.is_busy());
        QVERIFY(!rig.frontend.progress_visible);
        QVERIFY(!rig.frontend.wait_cursor);
        // Cancel is offered during the transfer and withdrawn at the end.
        QCOMPARE(rig.frontend.cancel_offers,
                 (QList<CancelOffer>{CancelOffer::available, CancelOffer::none}));
        QVERIFY(rig.frontend.statuses.last().startsWith(
            rig.texte(texts_transfer::upload_cancelled_partly)));
        const auto kept = read_resume_record(record);
        QVERIFY(kept);
        QCOMPARE(kept->confirmed, 2 * piece_bytes);
        QCOMPARE(kept->image_hash, sound_data_hash(image.sound_data()));
        // For both confirmed counts, 2000 and 116, resume_start is expected to give 0.
        QCOMPARE(resume_start(kept->confirmed), 0);

        // With the normal responder back, the second upload completes, and the resume record file
        // is expected to be gone afterwards.
        rig.port.responders[FakeLink::device] = rig.module.responder();
        QVERIFY(upload_project(rig.link, image, changed));
        QVERIFY(!rig.link.transfer_cancelled());
        QVERIFY(!QFileInfo::exists(record));
    }
};

// Runs the test object with a console application only, no GUI.
QTEST_GUILESS_MAIN(TestUploads)
#include "tst_uploads.moc"
