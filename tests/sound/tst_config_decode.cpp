/*
 * Checks that the configuration block a project builds to decodes back into a project that builds
 * the same bytes. build runs load_flashbuffer for a firmware version and keeps only the block's
 * uploaded bytes; rebuilt decodes them with decode_config_block, applies them to a fresh new
 * project and builds again. Fixed edits, 300 seeded random projects, single CVs, CVs the block
 * does not carry, directory entries and random bytes are each put through this path.
 */
#include "core/cv_catalogue.h"
#include "core/new_project.h"
#include "core/project.h"
#include "sound/config_decode.h"
#include "sound/flash_image.h"

#include <QRandomGenerator>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The 1,536 bytes a project builds to (no recordings: the directory holds only the kinds).
QByteArray build(Project project, int firmware) {
    // The flash image is built alongside the block but only the block's uploaded bytes are
    // returned; the project is taken by value, so the caller's copy is not touched.
    auto image = std::make_unique<FlashImage>();
    ConfigBlock block;
    FlashBuildOptions options;
    options.firmware_version = firmware;
    load_flashbuffer(project, options, *image, block);
    return block.uploaded();
}

// Decoding starts from new_project defaults, so any CV the block does not carry keeps its default;
// decoded, when given, receives the project before it is rebuilt.
QByteArray rebuilt(const QByteArray& bytes, int firmware, Project* decoded = nullptr) {
    Project p;
    new_project(p);
    apply_decoded_config(p, decode_config_block(bytes, firmware));
    if (decoded)
        *decoded = p;
    return build(p, firmware);
}

// Index of the first differing byte, -1 when equal; when one array is a prefix of the other, the
// shorter length, e.g. "ab" against "abc" gives 2.
int first_difference(const QByteArray& a, const QByteArray& b) {
    for (int i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return i;
    return a.size() == b.size() ? -1 : int(std::min(a.size(), b.size()));
}

using Edit = std::function<void(Project&)>;

// A project as a user could set it up: every control through the model, within its range.
void randomise(Project& p, QRandomGenerator& rng) {
    // QRandomGenerator::bounded excludes its upper bound, so hi + 1 makes pick inclusive of hi.
    auto pick = [&](int lo, int hi) { return int(rng.bounded(lo, hi + 1)); };
    p.set_modus(pick(0, 2));
    p.set_prop3(pick(0, 2));
    p.set_prop2(pick(0, 1));
    for (int bit : {2, 3, 5, 6, 7})
        p.set_chk_cv100(bit, pick(0, 1));
    for (int bit : {0, 2, 3, 4, 6})
        p.set_chk_cv101(bit, pick(0, 1));
    // CVs 102 to 142 are drawn within the ranges cv_info gives; 102 and 103 are then drawn again
    // within narrower ranges.
    for (int n = 102; n <= 142; ++n) {
        const CvInfo* info = cv_info(n);
        p.set_txt_cv(n, pick(info->min, info->max));
    }
    p.set_txt_cv(102, pick(0, 30));
    p.set_txt_cv(103, pick(0, 10));
    for (int k = 0; k < 4; ++k)
        p.set_chk_cv146(k, pick(0, 1));
    // 147 and 148 are drawn from 1 to 255, each together with its tick box, as the user sets them.
    p.set_txt_cv(147, pick(1, 255));
    p.set_indicators_auto_off(pick(0, 1));
    p.set_txt_cv(148, pick(1, 255));
    p.set_brake_light_afterglow(pick(0, 1));
    p.set_txt_cv(149, pick(10, 100));
    for (int k = 1; k <= 8; ++k)
        for (int b = 0; b < 4; ++b)
            p.set_zufall(k, b, pick(0, 1));
    for (int a = 1; a <= 7; ++a)
        p.set_ausgang_funktion(a, pick(0, ausgang_funktion_count - 1));
    for (int e = 0; e < 24; ++e) {
        p.set_nautic_list(e, pick(0, nautic_list_count - 1));
        p.set_nautic_memory(e, pick(0, 1));
    }
    for (int n = 210; n <= 217; ++n)
        p.set_txt_cv(n, pick(0, 255));
    p.set_nautic_type(pick(0, nautic_type_count - 1));
    p.set_neutral_position(pick(0, neutral_position_count - 1));
    p.set_chk_cv220(0, pick(0, 1));
    p.set_chk_cv220(1, pick(0, 1));
    p.set_txt_cv(221, pick(1, 255));
    p.set_light_flicker(pick(0, 3));
    p.set_volume_reduction(pick(0, 6));
    p.set_txt_cv(254, pick(40, 215));
    p.set_fg_vw(pick(0, 4));
    p.set_fg_rw(pick(0, 4));
    for (int n = 234; n <= 253; ++n)
        p.set_txt_cv(n, pick(0, 400));
}

} // namespace

// The configuration block decoded back into a project that builds the same bytes.
class TestConfigDecode : public QObject {
    Q_OBJECT

private slots:
    void round_trip_data() {
        QTest::addColumn<int>("firmware");
        QTest::addColumn<Edit>("edit");
        // The same defaults built for firmware 130 and for 100, since the decoder reads the block
        // according to the firmware version.
        QTest::newRow("new project") << 130 << Edit([](Project&) {});
        QTest::newRow("old firmware") << 100 << Edit([](Project&) {});
        QTest::newRow("mix, two motors, fast switching") << 130 << Edit([](Project& p) {
            p.set_modus(Project::Mix);
            p.set_prop2(1);
            p.set_chk_cv100(7, true);
            p.set_chk_cv101(3, false);
        });
        QTest::newRow("unticked boxes keep 0") << 130 << Edit([](Project& p) {
            p.set_txt_cv(147, 9);
            p.set_indicators_auto_off(false);
            p.set_brake_light_afterglow(true);
            p.set_txt_cv(148, 200);
        });
        QTest::newRow("volume between bytes")
            << 130 << Edit([](Project& p) { p.set_txt_cv(149, 13); });
        // One row per multi-switch type; the lists cycle through (e × 5 + type) mod
        // nautic_list_count, so each type sees different entries.
        for (int type = 0; type < nautic_type_count; ++type) {
            QTest::addRow("multi-switch type %d", type) << 130 << Edit([type](Project& p) {
                for (int e = 0; e < 24; ++e)
                    p.set_nautic_list(e, (e * 5 + type) % nautic_list_count);
                p.set_nautic_memory(3, true);
                p.set_txt_cv(216, 3);
                p.set_nautic_type(type);
            });
        }
        QTest::newRow("five gears each way, steep ramps") << 130 << Edit([](Project& p) {
            p.set_modus(Project::Digital);
            p.set_txt_cv(254, 100);
            p.set_fg_vw(4);
            p.set_fg_rw(4);
            for (int n = 234; n <= 253; ++n)
                p.set_txt_cv(n, n % 2 ? 395 : 35 + n % 7);
        });
        QTest::newRow("zero dead band, no hysteresis") << 130 << Edit([](Project& p) {
            p.set_txt_cv(102, 0);
            p.set_txt_cv(103, 0);
            p.set_fg_vw(2);
        });
        QTest::newRow("neutral and lists") << 130 << Edit([](Project& p) {
            p.set_neutral_position(5);
            p.set_light_flicker(3);
            p.set_volume_reduction(6);
        });
    }
    void round_trip() {
        QFETCH(int, firmware);
        QFETCH(Edit, edit);
        Project p;
        new_project(p);
        edit(p);
        const QByteArray bytes = build(p, firmware);
        // Equal bytes give -1; otherwise the first offset where the rebuilt block differs is
        // shown.
        QCOMPARE(first_difference(rebuilt(bytes, firmware), bytes), -1);
    }

    void random_projects_round_trip() {
        // A fixed seed makes every run draw the same 300 projects, so a failing index can be
        // reproduced.
        QRandomGenerator rng(16);
        for (int i = 0; i < 300; ++i) {
            Project p;
            new_project(p);
            randomise(p, rng);
            const QByteArray bytes = build(p, 130);
            const int diff = first_difference(rebuilt(bytes, 130), bytes);
            if (diff != -1)
                QFAIL(qPrintable(
                    QStringLiteral("project %1: first difference at offset %2").arg(i).arg(diff)));
        }
    }

    // Where the conversion is one to one the decoded project holds the user's own values.
    void decodes_the_users_values() {
        Project p;
        new_project(p);
        p.set_modus(Project::Digital);
        p.set_txt_cv(149, 70);
        p.set_txt_cv(254, 120);
        p.set_fg_vw(2);
        p.set_txt_cv(236, 150);
        p.set_txt_cv(237, 250);
        p.set_neutral_position(4);
        p.set_volume_reduction(3);
        Project d;
        rebuilt(build(p, 130), 130, &d);
        // Only these CVs are compared; the others need not come back as the user entered them.
        for (int cv : {100, 101, 149, 219, 223, 224, 225, 226, 227, 236, 237, 254})
            QVERIFY2(d.cv(cv) == p.cv(cv), qPrintable(QString::number(cv)));
    }

    // A CV that does not reach the module keeps what the open project holds.
    void undetermined_cvs_keep_the_projects_values() {
        Project p;
        new_project(p);
        // With multi-switch type 0 the manual values are not in the block, so CV 210 is
        // undetermined.
        p.set_nautic_type(0); // the manual values are not sent
        DecodedConfig c = decode_config_block(build(p, 130), 130);
        QVERIFY(!c.has(210));
        Project open;
        new_project(open);
        open.set_txt_cv(210, 11);
        open.set_nautic_type(2);
        // Applying leaves 210 at the open project's 11; 218 is the only CV changed, to the 0 of
        // the built project.
        const QList<int> changed = apply_decoded_config(open, c);
        QCOMPARE(open.cv(210), 11);
        QCOMPARE(open.cv(218), 0);
        QCOMPARE(changed, QList<int>{218});
    }

    void directory_entries_data() {
        QTest::addColumn<int>("firmware");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("ausgang");
        QTest::addColumn<int>("mode");
        // Each row pairs a firmware version and rate with its own output and mode values, so the
        // fields cannot pass by accident.
        QTest::newRow("22050 new firmware") << 130 << 22050 << 0x7F << 3;
        QTest::newRow("11025 new firmware") << 130 << 11025 << 0x05 << 1;
        QTest::newRow("22050 old firmware") << 100 << 22050 << 0x03 << 2;
        QTest::newRow("11025 old firmware") << 100 << 11025 << 0x7B << 0;
    }
    void directory_entries() {
        QFETCH(int, firmware);
        QFETCH(int, rate);
        QFETCH(int, ausgang);
        QFETCH(int, mode);
        Project p;
        SoundSlot& s = p.slot(40);
        s.flash_start = 0x012345;
        s.flash_end = 0x0ABCDE;
        s.sample_rate = rate;
        s.ausgang = qint16(ausgang);
        s.mode = qint16(mode);
        const DecodedSlot d =
            decode_directory_entry(directory_entry(p, 40, firmware, true), firmware);
        QVERIFY(d.has_recording);
        QCOMPARE(d.start, s.flash_start);
        QCOMPARE(d.end, s.flash_end);
        QCOMPARE(d.sample_rate, rate);
        QCOMPARE(d.ausgang, ausgang);
        QCOMPARE(d.mode, mode);
        QVERIFY(!decode_directory_entry(directory_entry(p, 40, firmware, false), firmware)
                     .has_recording);
    }

    // Bytes from anywhere (a module written by other means) decode without harm.
    void arbitrary_bytes_decode() {
        // Twenty blocks of seeded random bytes of the uploaded size; the test passes if decoding
        // and applying them completes.
        QRandomGenerator rng(7);
        for (int i = 0; i < 20; ++i) {
            QByteArray bytes(ConfigBlock::uploaded_size, '\0');
            for (char& c : bytes)
                c = char(rng.bounded(256));
            Project p;
            new_project(p);
            apply_decoded_config(p, decode_config_block(bytes, 130));
        }
        // An empty block applied to a Project that never went through new_project.
        apply_decoded_config(*std::make_unique<Project>(), decode_config_block(QByteArray(), 130));
    }
};

QTEST_GUILESS_MAIN(TestConfigDecode)
#include "tst_config_decode.moc"
