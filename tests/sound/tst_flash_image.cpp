/*
 * Tests building a project's recordings into the sound area of a flash image and its settings into
 * an 8192-byte configuration block. Each test edits slots or CVs of a fresh project, runs the
 * sound analysis when recordings must be placed, then calls load_flashbuffer and checks the image
 * bytes, sound_data_end, the eight directory bytes of each slot and the CV bytes. init fills the
 * image with a marker byte and the block with 0xFF before every test, so a byte the build did not
 * write still shows that value. Placement comes from the analysis: a slot whose placement no
 * analysis made is skipped.
 */
#include "core/busy_state.h"
#include "core/new_project.h"
#include "core/project.h"
#include "sound/flash_image.h"
#include "sound/test_wav.h"
#include "support/fake_frontend.h"
#include "support/file_bytes.h"
#include "text/text_table.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Because init fills the whole image with this byte, an image byte still equal to it after the
// build was never written, which is how the tests see where the sound data stops.
constexpr char marker = char(0x5A); // what the image held before the build

using Entry = QList<int>;

// Reads slot `slot`'s eight directory bytes, which start at (slot - 1) * 8, so slot 2 is bytes
// 8..15. As the tests read them, bytes 0..2 hold the start offset and bytes 3..5 hold start plus
// sample count, both big-endian, e.g. 1001 + 70000 gives 0x011559.
Entry entry_of(const ConfigBlock& block, int slot) {
    Entry e;
    for (int i = 0; i < 8; ++i)
        e.append(block.at((slot - 1) * 8 + i));
    return e;
}

} // namespace

// The sound area of the flash image and the configuration block: directory and CV bytes.
class TestFlashImage : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    TextTable texte;
    FakeFrontend frontend;
    BusyState busy;
    Project project;
    // Rebuilt in place by every build; init resets sound_data_end to -1, so a test that reads it
    // sees the value this build set.
    FlashImage image;
    ConfigBlock block;
    FlashBuildOptions options;

    // Files live in one temporary folder for the whole test object, so a name reused by a later
    // test is simply overwritten.
    QString path(const QString& name) const { return dir.filePath(name); }
    // The fixture folder is pasted in as a string literal, so TONLOTSE_FIXTURES_DIR must be
    // defined as a quoted path when this file is compiled.
    QString fixture(const QString& name) const {
        return QStringLiteral(TONLOTSE_FIXTURES_DIR "/wav/") + name;
    }
    // QVERIFY inside a helper only returns from the helper when it fails; the test is marked
    // failed but its remaining lines still run. The comma is the decimal separator for duration
    // texts such as "0,000s".
    void analyse() { QVERIFY(analyse_sounds(project, {frontend, texte, busy, QLatin1Char(',')})); }
    // The build writes image and block and may rewrite project fields, as
    // change_points_before_the_rewrite shows.
    FlashBuildReport build() { return load_flashbuffer(project, options, image, block); }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        // Test mode makes QStandardPaths return test folders, so the per-user fallback checked in
        // log_folder is not the real user folder.
        QStandardPaths::setTestModeEnabled(true);
    }
    void init() {
        new_project(project);
        frontend = FakeFrontend{};
        options = FlashBuildOptions{};
        // 130 is the firmware the "firmware 1.30" rows use; rows that need another one set it
        // after init.
        options.firmware_version = 130;
        image.bytes.fill(marker);
        image.sound_data_end = -1;
        block.bytes.fill(char(0xFF));
    }

    // 1000 samples of 22 kHz from offset 0: bytes 3..5 read 0x0003E8 = 1000, byte 6 is 0x83 for
    // output 3 at firmware 1.30 and byte 7 is the mode, 2.
    void one_recording_in_slot_1() {
        QVERIFY(test_wav::write_mono(path("a.wav"), 1000, 22050));
        project.slot(1).filename = path("a.wav");
        project.slot(1).ausgang = 3;
        project.slot(1).mode = 2;
        analyse();
        const FlashBuildReport report = build();
        QVERIFY(report.unreadable_slots.isEmpty());
        QVERIFY(report.skipped_slots.isEmpty());

        QCOMPARE(image.bytes.left(1000), test_wav::pattern(1000));
        // A recording takes its samples plus the byte that follows its data chunk in the file, so
        // 1000 samples end at 1001.
        QCOMPARE(quint8(image.bytes[1000]), 0xEE); // the byte after the data chunk
        QCOMPARE(image.bytes[1001], marker);
        QCOMPARE(image.sound_data_end, 1001);

        QCOMPARE(block.bytes.size(), 8192);
        QCOMPARE(entry_of(block, 1), (Entry{0, 0, 0, 0, 0x03, 0xE8, 0x83, 2}));
        for (int n = 2; n <= 63; ++n) {
            // Empty slots still carry a kind in byte 7: 4 for slots 38..52, 8 for slots 53..62 and
            // 0 for the others.
            const int kind = n >= 38 && n <= 52 ? 4 : n >= 53 && n <= 62 ? 8 : 0;
            QCOMPARE(entry_of(block, n), (Entry{0, 0, 0, 0, 0, 0, 0, kind}));
        }
        // 63 slots of 8 bytes end at offset 504; from there on, the block bytes checked here are
        // 0, not the 0xFF from init.
        for (int off : {504, 511, 690, 1023, 1536, 8191})
            QCOMPARE(block.at(off), 0);
        // Only the first 1536 bytes of the block are what uploaded() returns.
        QCOMPARE(block.uploaded(), block.bytes.left(1536));
    }

    void no_recording() {
        // With no recording, sound_data_end is 0 and byte 0 keeps the marker: nothing is written
        // to the sound area.
        build();
        QCOMPARE(image.sound_data_end, 0);
        QCOMPARE(image.bytes[0], marker);
        QCOMPARE(entry_of(block, 1), (Entry{0, 0, 0, 0, 0, 0, 0, 0}));
        QCOMPARE(entry_of(block, 40), (Entry{0, 0, 0, 0, 0, 0, 0, 4}));
        QCOMPARE(entry_of(block, 62), (Entry{0, 0, 0, 0, 0, 0, 0, 8}));
    }

    void directory_bytes_6_and_7_data() {
        QTest::addColumn<int>("slot");
        QTest::addColumn<bool>("filled");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("ausgang");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("firmware");
        QTest::addColumn<int>("byte6");
        QTest::addColumn<int>("byte7");
        // Byte 6 combines the output with a 22 kHz flag that depends on the firmware; at 11 kHz it
        // is the output alone (0x7F). Byte 7 is the slot's range base plus the mode: slot 40 in
        // mode 3 gives 4 + 3 = 7, slot 53 in mode 1 gives 8 + 1 = 9, slot 63 in mode 2 gives 0 +
        // 2.
        QTest::newRow("22 kHz, firmware 1.30") << 1 << true << 22050 << 3 << 0 << 130 << 0x83 << 0;
        QTest::newRow("22 kHz, firmware 1.09") << 1 << true << 22050 << 3 << 0 << 109 << 0x07 << 0;
        QTest::newRow("22 kHz, firmware 1.10") << 1 << true << 22050 << 0 << 0 << 110 << 0x80 << 0;
        QTest::newRow("22 kHz, no module") << 1 << true << 22050 << 0 << 0 << 0 << 0x04 << 0;
        QTest::newRow("11 kHz: no flag") << 1 << true << 11025 << 0x7F << 1 << 130 << 0x7F << 1;
        QTest::newRow("slot 40 in mode 3") << 40 << true << 11025 << 0 << 3 << 130 << 0 << 7;
        // An empty slot gets byte 6 = 0 despite output 5, and byte 7 only its range base, 4.
        QTest::newRow("slot 40 empty") << 40 << false << 11025 << 5 << 3 << 130 << 0 << 4;
        QTest::newRow("slot 53 in mode 1") << 53 << true << 11025 << 0 << 1 << 130 << 0 << 9;
        QTest::newRow("slot 63 in mode 2") << 63 << true << 11025 << 0 << 2 << 130 << 0 << 2;
    }
    void directory_bytes_6_and_7() {
        QFETCH(int, slot);
        QFETCH(bool, filled);
        QFETCH(int, rate);
        QVERIFY(test_wav::write_mono(path("d.wav"), 300, quint32(rate)));
        if (filled)
            project.slot(slot).filename = path("d.wav");
        QFETCH(int, ausgang);
        QFETCH(int, mode);
        project.slot(slot).ausgang = qint16(ausgang);
        project.slot(slot).mode = qint16(mode);
        analyse();
        QFETCH(int, firmware);
        options.firmware_version = firmware;
        build();
        QTEST(int(block.at((slot - 1) * 8 + 6)), "byte6");
        QTEST(int(block.at((slot - 1) * 8 + 7)), "byte7");
        if (filled)
            QCOMPARE(entry_of(block, slot).mid(0, 6), (Entry{0, 0, 0, 0, 0x01, 0x2C}));
    }

    // Empty slots take no space: slot 2 occupies 0..1000, slot 60 starts right after it at 1001,
    // and the area ends at 71001 + 1 = 71002.
    void slots_follow_each_other() {
        QVERIFY(test_wav::write_mono(path("a.wav"), 1000, 22050, 1));
        QVERIFY(test_wav::write_mono(path("b.wav"), 70000, 11025, 2));
        project.slot(2).filename = path("a.wav");
        project.slot(60).filename = path("b.wav");
        analyse();
        build();
        QCOMPARE(entry_of(block, 2).mid(0, 6), (Entry{0, 0, 0, 0, 0x03, 0xE8}));
        // 1001 + 70000 = 71001 = 0x011559
        QCOMPARE(entry_of(block, 60).mid(0, 6), (Entry{0, 0x03, 0xE9, 0x01, 0x15, 0x59}));
        QCOMPARE(image.bytes.mid(1001, 70000), test_wav::pattern(70000, 2));
        QCOMPARE(image.sound_data_end, 71002);
    }

    // An empty data chunk still takes one byte: the one after the chunk.
    void empty_data_chunk() {
        QVERIFY(test_wav::write_mono(path("empty.wav"), 0));
        QVERIFY(test_wav::write_mono(path("next.wav"), 3));
        project.slot(1).filename = path("empty.wav");
        project.slot(2).filename = path("next.wav");
        analyse();
        QCOMPARE(project.slot(1).duration_text, QStringLiteral("0,000s"));
        build();
        // The byte following the empty chunk lands at 0, so slot 1 reads start 0 and end 0 while
        // slot 2 starts at 1, ends at 1 + 3 = 4, and the area ends at 5.
        QCOMPARE(quint8(image.bytes[0]), 0xEE);
        QCOMPARE(image.bytes.mid(1, 3), test_wav::pattern(3));
        QCOMPARE(image.sound_data_end, 5);
        QCOMPARE(entry_of(block, 1).mid(0, 6), (Entry{0, 0, 0, 0, 0, 0}));
        QCOMPARE(entry_of(block, 2).mid(0, 6), (Entry{0, 0, 1, 0, 0, 4}));
    }

    // The tag lies at byte 156: the samples are copied from byte 164, not from a guess.
    void list_chunk_copied_from_its_samples() {
        project.slot(1).filename = fixture("list-chunk-22k.wav");
        analyse();
        build();
        const QByteArray file = test_files::read_bytes(fixture("list-chunk-22k.wav"));
        // The image must match the file from byte 164 for all 5513 samples, which fails if the
        // samples were taken from any other offset.
        QCOMPARE(image.bytes.left(5513), file.mid(164, 5513));
        QCOMPARE(image.sound_data_end, 5513);
    }

    // horn-11k.wav ends right after its data chunk: the byte after it is silence.
    void file_ending_with_its_chunk() {
        project.slot(1).filename = fixture("horn-11k.wav");
        analyse();
        QVERIFY(build().unreadable_slots.isEmpty());
        // The samples start at byte 44 of the file; with no byte after them, byte 8820 gets
        // fill_byte and byte 8821 stays unwritten.
        QCOMPARE(image.bytes.left(8820), test_files::read_bytes(fixture("horn-11k.wav")).mid(44));
        QCOMPARE(image.bytes[8820], fill_byte);
        QCOMPARE(image.bytes[8821], marker);
    }

    void full_sound_area() {
        // 4128767 = 0x3EFFFF samples plus the byte after them end exactly at 0x3F0000, with the
        // marker still at that offset.
        QVERIFY(test_wav::write_mono(path("full.wav"), 4128767));
        project.slot(7).filename = path("full.wav");
        analyse();
        QVERIFY(build().unreadable_slots.isEmpty());
        QCOMPARE(image.sound_data_end, 0x3F0000);
        QCOMPARE(quint8(image.bytes[0x3EFFFF]), 0xEE);
        QCOMPARE(image.bytes[0x3F0000], marker);
        QCOMPARE(entry_of(block, 7).mid(0, 6), (Entry{0, 0, 0, 0x3E, 0xFF, 0xFF}));
    }

    // The file changes between the analysis and the build: nothing is written outside the
    // slot, what cannot be copied is silence, and later slots are copied as placed.
    void file_changed_after_the_analysis_data() {
        QTest::addColumn<QByteArray>("replacement"); // empty: the file is deleted
        QTest::addColumn<int>("samples_kept");
        QTest::newRow("vanished") << QByteArray() << 0;
        test_wav::Spec s;
        // The shorter file keeps its 40 samples; the rest of the slot's 101 bytes becomes
        // fill_byte.
        QTest::newRow("shorter") << test_wav::bytes(s, test_wav::pattern(40)) << 40;
        QTest::newRow("no recording") << QByteArray("plain text, not RIFF") << 0;
        s.size_field = 0xFFFFFFFF;
        // A size field claiming far more data than the file holds still yields only the 40 samples
        // actually there.
        QTest::newRow("chunk claims 4 GB") << test_wav::bytes(s, test_wav::pattern(40)) << 40;
    }
    // Slot 1 was placed for 100 samples plus one byte, 0..100, and slot 2 at 101 with 50 samples,
    // ending at 101 + 50 + 1 = 152. Whatever replaces c1.wav, slot 1 is reported unreadable, slot
    // 2 stays where the analysis placed it and byte 152 keeps the marker.
    void file_changed_after_the_analysis() {
        QFETCH(QByteArray, replacement);
        QFETCH(int, samples_kept);
        QVERIFY(test_wav::write_mono(path("c1.wav"), 100));
        QVERIFY(test_wav::write_mono(path("c2.wav"), 50, 22050, 3));
        project.slot(1).filename = path("c1.wav");
        project.slot(2).filename = path("c2.wav");
        analyse();
        if (replacement.isEmpty())
            QVERIFY(QFile::remove(path("c1.wav")));
        else
            QVERIFY(test_wav::write(path("c1.wav"), replacement));
        const FlashBuildReport report = build();
        QCOMPARE(report.unreadable_slots, QList<int>{1});
        QCOMPARE(image.bytes.left(samples_kept), test_wav::pattern(samples_kept));
        QCOMPARE(image.bytes.mid(samples_kept, 101 - samples_kept),
                 QByteArray(101 - samples_kept, fill_byte));
        QCOMPARE(image.bytes.mid(101, 50), test_wav::pattern(50, 3));
        QCOMPARE(image.sound_data_end, 152);
        QCOMPARE(image.bytes[152], marker);
    }

    // A placement that no analysis made (here: none ran) is left out, not copied anywhere.
    void placement_without_analysis() {
        // These fields describe a placement near the end of the area that no analysis made; the
        // build must report slot 1 as skipped, leave byte 0x3EFFFF unwritten and give it an
        // all-zero entry.
        project.slot(1).filename = fixture("horn-11k.wav");
        project.slot(1).flash_start = 0x3EFFFF;
        project.slot(1).data_length = 8820;
        project.slot(1).flash_end = 0x3EFFFF + 8820;
        project.slot(1).sample_rate = 11025;
        const FlashBuildReport report = build();
        QCOMPARE(report.skipped_slots, QList<int>{1});
        QCOMPARE(image.sound_data_end, 0);
        QCOMPARE(image.bytes[0x3EFFFF], marker);
        QCOMPARE(entry_of(block, 1), (Entry{0, 0, 0, 0, 0, 0, 0, 0}));
    }

    // Settings are written raw (pairs of CV and value) to reach the converter as stored.
    void cv_bytes_data() {
        QTest::addColumn<QList<int>>("settings");
        QTest::addColumn<int>("cv");
        QTest::addColumn<int>("byte");
        using L = QList<int>;
        // CV101 bit 3 follows CV100 bit 7 while the other bits of CV101 stay as stored: 0x00
        // becomes 0x08, 0xFF becomes 0xF7.
        QTest::newRow("CV101 bit 3 set from CV100 bit 7") << L{100, 0x80, 101, 0x00} << 101 << 0x08;
        QTest::newRow("CV101 bit 3 cleared") << L{100, 0x00, 101, 0xFF} << 101 << 0xF7;
        QTest::newRow("CV143 version") << L{143, 9} << 143 << 1;
        QTest::newRow("CV144 version") << L{} << 144 << 3;
        QTest::newRow("CV145 version") << L{} << 145 << 0;
        // The volume byte is 35 + 0.4 x percent, rounded: 50 % gives 55, 13 % gives 40.2 so 40, 11
        // % gives 39.4 so 39.
        QTest::newRow("volume 50 %") << L{149, 50} << 149 << 55;
        QTest::newRow("volume 100 %") << L{149, 100} << 149 << 75;
        QTest::newRow("volume 13 %: 40.2") << L{149, 13} << 149 << 40;
        QTest::newRow("volume 11 %: 39.4") << L{149, 11} << 149 << 39;
        QTest::newRow("CV219 itself") << L{219, 4} << 219 << 0;
        QTest::newRow("flicker aus") << L{222, 0} << 222 << 0;
        QTest::newRow("flicker leicht") << L{222, 1} << 222 << 90;
        QTest::newRow("flicker mittel") << L{222, 2} << 222 << 115;
        QTest::newRow("flicker stark") << L{222, 3} << 222 << 126;
        QTest::newRow("increase aus") << L{223, 0} << 223 << 255;
        QTest::newRow("increase 5%") << L{223, 1} << 223 << 43;
        QTest::newRow("increase 20%") << L{223, 3} << 223 << 15;
        QTest::newRow("increase 50%") << L{223, 6} << 223 << 6;
        QTest::newRow("gear counts") << L{224, 2} << 224 << 0;
        QTest::newRow("gear counts reverse") << L{225, 3} << 225 << 0;
        QTest::newRow("gear speeds first") << L{234, 100} << 234 << 0;
        QTest::newRow("gear speeds last") << L{253, 100} << 253 << 0;
        // CV255 and CV256 are CV254 minus and plus CV102, held within 0..255: 128 - 5 = 123, 3 - 5
        // is held at 0, 253 + 5 is held at 255.
        QTest::newRow("CV255: N - D") << L{254, 128, 102, 5} << 255 << 123;
        QTest::newRow("CV255 at least 0") << L{254, 3, 102, 5} << 255 << 0;
        QTest::newRow("CV256: N + D") << L{254, 128, 102, 5} << 256 << 133;
        QTest::newRow("CV256 at most 255") << L{254, 253, 102, 5} << 256 << 255;
        // CV261 is 100 + CV254 x 100 / 255, rounded: 128 gives 150.2 so 150, 140 gives 154.9 so
        // 155.
        QTest::newRow("CV261 for 128") << L{254, 128} << 261 << 150;
        QTest::newRow("CV261 for 0") << L{254, 0} << 261 << 100;
        QTest::newRow("CV261 for 255") << L{254, 255} << 261 << 200;
        QTest::newRow("CV261 for 140: 154.9") << L{254, 140} << 261 << 155;
        QTest::newRow("CV262 one motor: pulse") << L{100, 0, 219, 4} << 262 << 160;
        QTest::newRow("CV262 two motors") << L{100, 0x10, 254, 128, 219, 4} << 262 << 150;
        QTest::newRow("CV263 automatic") << L{219, 0} << 263 << 0;
        QTest::newRow("CV263 1,3ms") << L{219, 1} << 263 << 130;
        QTest::newRow("CV264 1,7ms") << L{219, 5} << 264 << 170;
        QTest::newRow("stored CV100") << L{100, 0x91} << 100 << 0x91;
        QTest::newRow("stored CV103") << L{103, 7} << 103 << 7;
        QTest::newRow("stored CV142") << L{142, 200} << 142 << 200;
        QTest::newRow("stored CV146") << L{146, 5} << 146 << 5;
        QTest::newRow("stored CV157") << L{157, 9} << 157 << 9;
        QTest::newRow("stored CV173") << L{173, 64} << 173 << 64;
        QTest::newRow("stored CV218") << L{218, 4} << 218 << 4;
        QTest::newRow("stored CV221") << L{221, 33} << 221 << 33;
        QTest::newRow("stored CV254") << L{254, 90} << 254 << 90;
        QTest::newRow("not in the catalogue: 158") << L{158, 9} << 158 << 0;
        QTest::newRow("not in the catalogue: 175") << L{175, 9} << 175 << 0;
        QTest::newRow("not in the catalogue: 205") << L{205, 9} << 205 << 0;
        // A value above a byte is written as 255, not truncated.
        QTest::newRow("above a byte: held at 255") << L{120, 300} << 120 << 255;
    }
    void cv_bytes() {
        QFETCH(QList<int>, settings);
        // Pairs are read up to the last complete one, so an odd trailing value would be ignored.
        for (int i = 0; i + 1 < settings.size(); i += 2)
            project.set_cv_raw(settings[i], settings[i + 1]);
        build();
        QFETCH(int, cv);
        QTEST(int(block.cv(cv)), "byte");
    }

    void unticked_box_gives_zero() {
        project.set_txt_cv(147, 30);
        project.set_indicators_auto_off(false);
        build();
        // With the box unticked CV147 is written as 0 although the project holds 30; ticked, the
        // stored 30 is written.
        QCOMPARE(block.cv(147), 0);
        project.set_indicators_auto_off(true);
        build();
        QCOMPARE(block.cv(147), 30);
    }

    void multi_switch_types_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<int>>("params");    // CV210..217
        QTest::addColumn<QList<int>>("positions"); // CV180..203
        QTest::addColumn<QList<int>>("extended");  // CV270..277
        using L = QList<int>;
        L assigned;
        for (int e = 1; e <= 24; ++e)
            assigned.append(e);
        // The first sixteen positions are taken in reversed pairs (15, 16, 13, 14, ... 1, 2);
        // positions 17..24 stay in order.
        const L reversed{15, 16, 13, 14, 11, 12, 9,  10, 7,  8,  5,  6,
                         3,  4,  1,  2,  17, 18, 19, 20, 21, 22, 23, 24};
        const L none(8, 0);
        QTest::newRow("0 Norvatec")
            << 0 << L{179, 255, 155, 179, 47, 127, 2, 8} << assigned << none;
        QTest::newRow("1 Robbe/Futaba V2")
            << 1 << L{190, 255, 160, 190, 47, 120, 1, 8} << reversed << none;
        // Manual type keeps the parameters 11..18 that the test itself writes; every other type
        // replaces them with its own set.
        QTest::newRow("2 manual") << 2 << L{11, 12, 13, 14, 15, 16, 17, 18} << assigned << none;
        QTest::newRow("3 Mergen 12")
            << 3 << L{179, 255, 155, 179, 47, 127, 1, 12}
            << L{0, 1, 0, 2, 0, 4, 0, 3, 0, 5, 0, 6, 0, 7, 0, 8, 17, 10, 19, 9, 21, 12, 23, 11}
            << none;
        QTest::newRow("4 nauticMC")
            << 4 << L{183, 255, 160, 183, 47, 127, 1, 12} << assigned << none;
        QTest::newRow("5 Robbe/Futaba V1")
            << 5 << L{47, 255, 101, 132, 165, 235, 1, 8} << reversed << none;
        QTest::newRow("6 Mergen 16")
            << 6 << L{179, 255, 155, 179, 47, 127, 1, 16}
            << L{0, 2, 0, 1, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0, 9, 0, 10, 0, 11, 0, 12}
            << L{0, 13, 0, 14, 0, 15, 0, 16};
    }
    void multi_switch_types() {
        QFETCH(int, type);
        // Positions 1..24 and parameters 11..18 are written before the build so each row shows
        // which of them its type rewrites.
        for (int e = 0; e < 24; ++e)
            project.set_cv_raw(180 + e, e + 1);
        for (int i = 0; i < 8; ++i)
            project.set_cv_raw(210 + i, 11 + i);
        project.set_cv_raw(218, type);
        build();
        QList<int> params, positions, extended;
        for (int i = 0; i < 8; ++i) {
            params.append(block.cv(210 + i));
            extended.append(block.cv(270 + i));
        }
        for (int e = 0; e < 24; ++e)
            positions.append(block.cv(180 + e));
        QTEST(params, "params");
        QTEST(positions, "positions");
        QTEST(extended, "extended");
    }

    void robbe_v2_moves_position_0_to_cv194() {
        QVERIFY(project.set_nautic_type(1));
        project.set_cv_raw(180, 0x51); // additional sound 1 with memory
        build();
        // For type 1 the block's CV194 gets the value stored at CV180, and the block's CV180 gets
        // what the project holds at CV194.
        QCOMPARE(block.cv(194), 0x51);
        QCOMPARE(block.cv(180), project.cv(194));
    }

    // The block carries the change points as stored when the build began; the model then
    // holds the rewritten fields.
    void change_points_before_the_rewrite() {
        project.set_cv_raw(224, 1); // two forward gears
        project.set_cv_raw(225, 0); // one reverse gear
        // Change points 226..233 get 200..207, distinct values that show which of them the build
        // rewrote.
        for (int cv = 226; cv <= 233; ++cv)
            project.set_cv_raw(cv, cv - 26);
        project.projekt_changed = false;
        build();
        for (int cv = 226; cv <= 233; ++cv)
            QCOMPARE(int(block.cv(cv)), cv - 26);
        // After the build the project holds the rewritten points: the first stays, those beyond
        // two forward gears become 255, the reverse ones 0, and projekt_changed is set.
        QCOMPARE(project.cv(226), 200);
        for (int cv = 227; cv <= 229; ++cv)
            QCOMPARE(project.cv(cv), 255);
        for (int cv = 230; cv <= 233; ++cv)
            QCOMPARE(project.cv(cv), 0);
        QVERIFY(project.projekt_changed);
    }

    void log_folder() {
        options.log_folder = dir.path();
        QVERIFY(build().log_written);
        const QByteArray log = test_files::read_bytes(path("fahrstufen.log"));
        // The log written to the given folder has 256 CRLF-ended lines, the first starting with 0
        // and a tab.
        QCOMPARE(log.count("\r\n"), 256);
        QVERIFY(log.startsWith("0\t"));

        // Beside the program only in portable use; else the per-user folder.
        const QString fallback = log_folder_for(dir.path());
        // A soundmodul.ini file in a folder makes log_folder_for return that folder; a folder
        // without one, or one that does not exist, gets the per-user folder.
        QVERIFY(QFile(path("soundmodul.ini")).open(QIODevice::WriteOnly));
        QCOMPARE(log_folder_for(dir.path()), dir.path());
        QCOMPARE(log_folder_for(path("no/such/folder")), fallback);
        QCOMPARE(fallback, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
        QVERIFY(QFileInfo(fallback).isDir());

        // A log folder that does not exist fails only the log: log_written is false while the
        // block is still filled.
        options.log_folder = path("no/such/folder");
        const FlashBuildReport report = build();
        QVERIFY(!report.log_written);
        QCOMPARE(block.at(1024 + 128), 2); // the tables are complete all the same
    }
};

QTEST_GUILESS_MAIN(TestFlashImage)
#include "tst_flash_image.moc"
