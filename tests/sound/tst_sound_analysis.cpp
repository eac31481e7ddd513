/*
 * Drives analyse_sounds over a fresh project in each test and checks what it leaves behind. That
 * covers each filled slot's sample rate, data length, duration text and flash placement, and the
 * project's used_bytes. It also covers the per-slot verdict in the AnalysisReport, the critical
 * messages sent to a FakeFrontend, and the gauges and refreshes sent to a RecordingView. Files are
 * WAVs written into a temporary directory with test_wav, or fixtures from the source tree.
 * Placement runs in slot order, each accepted slot taking data_length + 1 bytes after the previous
 * one, and a file refused for any reason leaves its slot while the pass goes on.
 */
#include "core/busy_state.h"
#include "core/new_project.h"
#include "core/project.h"
#include "sound/flash_image.h"
#include "sound/test_wav.h"
#include "support/fake_frontend.h"
#include "text/text_table.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Records what the window would redraw.
struct RecordingView : SoundPageView {
    // Every gauge shown, in order; the last one is the state at the end of the pass.
    QList<MemoryGauge> gauges;
    // Counts refresh_sound_page calls; the tests expect one per file the pass drops.
    int refreshes = 0;
    void show_speicherbelegung(const MemoryGauge& g) override { gauges.append(g); }
    void refresh_sound_page() override { ++refreshes; }
};

// The blank line between two paragraphs of a message text.
const QString crlf2 = QStringLiteral("\r\n\r\n");

} // namespace

// The analysis pass: checks, messages, placement and the memory budget.
class TestSoundAnalysis : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Message texts looked up by number. Expected messages are built from the same table, so the
    // wording itself is not fixed by these tests.
    TextTable texte;
    FakeFrontend frontend;
    BusyState busy;
    RecordingView view;
    // Filled by run() with a verdict per slot number and the count of dropped files.
    AnalysisReport report;
    Project project;

    // All tests write into the one temporary directory this object holds, so each test picks its
    // own file names.
    QString path(const QString& name) const { return dir.filePath(name); }
    QString fixture(const QString& name) const {
        // TONLOTSE_FIXTURES_DIR is a string literal joined to the suffix by literal concatenation.
        return QStringLiteral(TONLOTSE_FIXTURES_DIR "/wav/") + name;
    }
    bool run() {
        // The comma is the decimal separator for every text the pass formats, and view and report
        // receive the output. The tests expect false when the pass is skipped while busy or a file
        // is refused for its format, and true after missing or oversized files.
        return analyse_sounds(project, {frontend, texte, busy, QLatin1Char(','), &view, &report});
    }

private slots:
    void init() {
        QVERIFY(dir.isValid());
        // Frontend and view start empty, and busy is left so that skipped_while_busy cannot block
        // the next test. new_project then clears every slot.
        frontend = FakeFrontend{};
        view = RecordingView{};
        busy.leave_busy();
        new_project(project);
    }

    void empty_project() {
        QVERIFY(run());
        for (int n = 1; n <= Project::slot_count; ++n) {
            // With no files, every slot reports zero length and rate. The duration text reads
            // 0,000s even though the rate is 0.
            QCOMPARE(project.slot(n).duration_text, QStringLiteral("0,000s"));
            QCOMPARE(project.slot(n).sample_rate, 0);
            QCOMPARE(project.slot(n).data_length, 0);
        }
        QCOMPARE(project.used_bytes, 0);
        QVERIFY(frontend.messages.isEmpty());
        // Even an empty pass shows the gauge once.
        QCOMPARE(view.gauges.size(), 1);
        QCOMPARE(view.gauges.last().share_text, QStringLiteral("0,0 %"));
        QCOMPARE(view.gauges.last().used_width, 0);
    }

    void placement_in_slot_order() {
        QVERIFY(test_wav::write_mono(path("a.wav"), 1000, 22050));
        QVERIFY(test_wav::write_mono(path("b.wav"), 500, 11025));
        project.slot(1).filename = path("a.wav");
        project.slot(3).filename = path("b.wav");
        project.slot(2).flash_start = 777; // an empty slot's placement is left alone
        QVERIFY(run());
        const SoundSlot& a = project.slot(1);
        const SoundSlot& b = project.slot(3);
        // Slot 1 occupies bytes 0 to 1000, since end = start + length, so slot 3 starts at 1001.
        // Empty slot 2 takes no bytes between them.
        QCOMPARE(a.flash_start, 0);
        QCOMPARE(a.flash_end, 1000);
        QCOMPARE(b.flash_start, 1001);
        QCOMPARE(b.flash_end, 1501);
        QCOMPARE(a.sample_rate, 22050);
        QCOMPARE(b.sample_rate, 11025);
        // 1000 / 22050 and 500 / 11025 both give about 0.04535 s, which rounds to 0,045.
        QCOMPARE(a.duration_text, QStringLiteral("0,045s"));
        QCOMPARE(b.duration_text, QStringLiteral("0,045s"));
        QCOMPARE(project.slot(2).flash_start, 777);
        // used_bytes sums the data lengths, 1000 + 500, without the extra byte each slot occupies.
        QCOMPARE(project.used_bytes, 1500);
        QCOMPARE(report.verdict[1], SlotVerdict::Accepted);
        QCOMPARE(report.verdict[2], SlotVerdict::Empty);
    }

    // Each slot takes data_length + 1 bytes, and the sound area ends at 0x3F0000.
    void capacity_data() {
        QTest::addColumn<QList<qint64>>("sizes"); // data sizes of slots 1, 2, ...
        QTest::addColumn<QList<bool>>("accepted");
        QTest::addColumn<qint64>("used");
        QTest::addColumn<QString>("share");
        QTest::addColumn<int>("width");
        // 4128767 data bytes plus the extra byte fill all 4128768 bytes below 0x3F0000, so the
        // gauge reaches its full width of 2895.
        QTest::newRow("one slot filling the area")
            << QList<qint64>{4128767} << QList<bool>{true} << 4128767LL << "100,0 %" << 2895;
        // 4128768 bytes would need 4128769, so the file is refused. Slot 2 is then placed from 0,
        // and its 100 bytes are well under 0,05 %.
        QTest::newRow("one byte more: refused, the pass goes on")
            << QList<qint64>{4128768, 100} << QList<bool>{false, true} << 100LL << "0,0 %" << 0;
        // Slot 1 ends at 2000000. Slot 2 would need 2128769 bytes from 2000001 and run past the
        // area. Slot 3's 2128766 bytes end at 4128767, the last byte, and the 4128766 used bytes
        // round to 100,0 %.
        QTest::newRow("data chunks adding up to the capacity: the last does not fit")
            << QList<qint64>{2000000, 2128768, 2128766} << QList<bool>{true, false, true}
            << 4128766LL << "100,0 %" << 2895;
        // 1548288 / 4128768 is exactly 0.375, and 2895 × 0.375 = 1085.6 gives width 1086.
        QTest::newRow("4,128,769 bytes alone")
            << QList<qint64>{4128769, 1548288} << QList<bool>{false, true} << 1548288LL << "37,5 %"
            << 1086;
    }
    void capacity() {
        QFETCH(QList<qint64>, sizes);
        QFETCH(QList<bool>, accepted);
        for (int i = 0; i < sizes.size(); ++i) {
            const QString file = path(QStringLiteral("big%1.wav").arg(i));
            QVERIFY(test_wav::write_mono(file, sizes[i]));
            project.slot(i + 1).filename = file;
        }
        QVERIFY(run());
        qint64 next = 0;
        int refused = 0;
        for (int i = 0; i < sizes.size(); ++i) {
            const SoundSlot& s = project.slot(i + 1);
            if (accepted[i]) {
                // Accepted slots must sit back to back, each starting one past the previous
                // flash_end.
                QCOMPARE(s.flash_start, next);
                QCOMPARE(s.data_length, sizes[i]);
                next = s.flash_end + 1;
                continue;
            }
            // Refused slots are emptied and reported in order, so the n-th message belongs to the
            // n-th refused file.
            ++refused;
            QVERIFY(s.filename.isEmpty());
            QCOMPARE(s.data_length, 0);
            const auto& m = frontend.messages.at(refused - 1);
            QCOMPARE(m.title, texte[304]);
            QCOMPARE(m.text, texte[292] + path(QStringLiteral("big%1.wav").arg(i)) + texte[303]);
            QCOMPARE(m.icon, MsgIcon::Critical);
        }
        QCOMPARE(frontend.messages.size(), refused);
        // Whatever was placed must end within sound_capacity.
        QVERIFY(next <= sound_capacity);
        QTEST(project.used_bytes, "used");
        QTEST(view.gauges.last().share_text, "share");
        QTEST(view.gauges.last().used_width, "width");
        // Each refusal refreshes the sound page once.
        QCOMPARE(view.refreshes, refused);
    }

    void missing_file_is_dropped_and_the_pass_goes_on() {
        QVERIFY(test_wav::write_mono(path("six.wav"), 10));
        const QString gone = path("gone.wav");
        // Slot 5 names a file that was never written. Slot 6 must still be placed, and it starts
        // at 0 because slot 5 took nothing.
        project.slot(5).filename = gone;
        project.slot(6).filename = path("six.wav");
        QVERIFY(run());
        QCOMPARE(frontend.messages.size(), 1);
        QCOMPARE(frontend.messages[0].title, texte[291]);
        QCOMPARE(frontend.messages[0].text,
                 texte[292] + gone + texte[293] + "5" + texte[294] + crlf2 + texte[295]);
        QCOMPARE(frontend.messages[0].icon, MsgIcon::Critical);
        QVERIFY(project.slot(5).filename.isEmpty());
        QCOMPARE(project.slot(5).duration_text, QStringLiteral("0,000s"));
        QCOMPARE(project.slot(6).data_length, 10);
        QCOMPARE(project.slot(6).flash_start, 0);
        QCOMPARE(report.verdict[5], SlotVerdict::Missing);
        QCOMPARE(report.dropped, 1);
        QCOMPARE(view.refreshes, 1);
        QCOMPARE(view.gauges.size(), 2); // when dropping, and at the end
    }

    void bad_format_drops_only_that_file_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("ending"); // the text after "Die Datei '" & path
        // Only the format refusals end with this advice paragraph; rows expecting texte[296] carry
        // none.
        const QString advice = crlf2 + texte[305];
        QTest::newRow("stereo") << fixture("cd-quality-stereo.wav") << texte[298] + advice;
        QTest::newRow("16 bit") << fixture("mono-16bit-22k.wav")
                                << texte[301] + "16" + texte[302] + advice;
        QTest::newRow("8000 Hz") << fixture("mono-8bit-8k.wav")
                                 << texte[299] + "8000" + texte[300] + advice;
        // Bare names refer to files the test writes into the temporary directory; the other rows
        // are fixtures.
        QTest::newRow("44100 Hz") << "44k.wav" << texte[299] + "44100" + texte[300] + advice;
        QTest::newRow("not RIFF") << "text.wav" << texte[296];
        QTest::newRow("no data tag") << "notag.wav" << texte[296];
        QTest::newRow("chunk longer than the file") << "cut.wav" << texte[296];
    }
    // The refused file leaves its slot; the pass goes on, so the slots after it are placed
    // and the gauge equals that of the same project without the file.
    void bad_format_drops_only_that_file() {
        QFETCH(QString, file);
        QFETCH(QString, ending);
        test_wav::Spec fast;
        fast.rate = 44100;
        test_wav::Spec notag;
        notag.tag = "dada";
        test_wav::Spec cut;
        // A size field of 0x7FFFFFFF claims far more data than the three sample bytes written.
        cut.size_field = 0x7FFFFFFF;
        QVERIFY(test_wav::write(path("44k.wav"), test_wav::bytes(fast, "abc")));
        QVERIFY(test_wav::write(path("text.wav"), "Hello, this is no recording at all"));
        QVERIFY(test_wav::write(path("notag.wav"), test_wav::bytes(notag, "abc")));
        QVERIFY(test_wav::write(path("cut.wav"), test_wav::bytes(cut, "abc")));
        QVERIFY(test_wav::write_mono(path("ok.wav"), 10));
        QVERIFY(test_wav::write_mono(path("big.wav"), 40000));
        // Fixture paths contain a slash, and bare names are resolved in the temporary directory.
        const QString bad = file.contains('/') ? file : path(file);

        project.slot(3).filename = path("ok.wav");
        project.slot(4).filename = path("big.wav");
        // The first run, without the bad file, places 10 + 40000 bytes and yields the reference
        // gauge. The view is then reset so the second run's gauges stand alone.
        QVERIFY(run());
        const MemoryGauge without = view.gauges.last();
        view = RecordingView{};

        project.slot(1).filename = path("ok.wav");
        project.slot(2).filename = bad;
        project.slot(3).filename = path("big.wav");
        project.slot(4).filename = bad;
        project.slot(5).filename = path("ok.wav");
        // The same bad file in slots 2 and 4 is refused twice. The pass reports failure, yet it
        // still places slots 1, 3 and 5.
        QVERIFY(!run());
        QCOMPARE(frontend.messages.size(), 2); // one per refused file
        QCOMPARE(frontend.messages[0].title, texte[297]);
        QCOMPARE(frontend.messages[0].text, texte[292] + bad + ending);
        QCOMPARE(frontend.messages[0].icon, MsgIcon::Critical);
        for (int n : {2, 4}) {
            QVERIFY(project.slot(n).filename.isEmpty());
            QCOMPARE(project.slot(n).duration_text, QStringLiteral("0,000s"));
            QCOMPARE(project.slot(n).sample_rate, 0);
            QCOMPARE(report.verdict[n], SlotVerdict::BadFormat);
        }
        QCOMPARE(report.dropped, 2);
        // Slot 1 takes bytes 0 to 10, so big.wav runs from 11 to 40011 and slot 5 starts at 40012.
        // That gives used bytes of 10 + 40000 + 10 = 40020.
        QCOMPARE(project.slot(3).flash_start, 11);
        QCOMPARE(project.slot(5).flash_start, 40012);
        QCOMPARE(project.slot(5).sample_rate, 22050);
        QCOMPARE(project.used_bytes, 40020);
        // The 40020 bytes here and the first run's 40010 differ too little to change the rounded
        // share text or width.
        QCOMPARE(view.gauges.last().share_text, without.share_text);
        QCOMPARE(view.gauges.last().used_width, without.used_width);
    }

    void real_recordings_admitted_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("rate");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<QString>("duration");
        // Each length is rate × duration, for example 11025 × 0.8 = 8820. The LIST and comment
        // files show that extra chunks do not disturb the reading.
        QTest::newRow("11 kHz") << "horn-11k.wav" << 11025 << 8820LL << "0,800s";
        QTest::newRow("22 kHz") << "engine-idle-22k.wav" << 22050 << 33075LL << "1,500s";
        QTest::newRow("LIST chunk") << "list-chunk-22k.wav" << 22050 << 5512LL << "0,250s";
        QTest::newRow("comment") << "with-comment-22k.wav" << 22050 << 6615LL << "0,300s";
    }
    void real_recordings_admitted() {
        QFETCH(QString, file);
        project.slot(1).filename = fixture(file);
        QVERIFY(run());
        QVERIFY(frontend.messages.isEmpty());
        QTEST(project.slot(1).sample_rate, "rate");
        QTEST(project.slot(1).data_length, "length");
        QTEST(project.slot(1).duration_text, "duration");
    }

    void skipped_while_busy() {
        project.slot(1).filename = fixture("horn-11k.wav");
        project.slot(2).filename = path("gone.wav");
        project.slot(1).duration_text = QStringLiteral("old");
        project.used_bytes = 99;
        // While busy, analyse_sounds must change nothing: not the stale duration, not the missing
        // file's slot, not used_bytes. It must also show no message or gauge.
        busy.enter_busy();
        QVERIFY(!run());
        QCOMPARE(project.slot(1).duration_text, QStringLiteral("old"));
        QCOMPARE(project.slot(2).filename, path("gone.wav"));
        QCOMPARE(project.used_bytes, 99);
        QVERIFY(frontend.messages.isEmpty());
        QVERIFY(view.gauges.isEmpty());
    }

    void gauge_data() {
        QTest::addColumn<qint64>("used");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("share");
        QTest::addColumn<int>("width");
        QTest::newRow("empty") << 0LL << QChar(',') << "0,0 %" << 0;
        QTest::newRow("three eighths") << 1548288LL << QChar(',') << "37,5 %" << 1086;
        // Only the separator changes between this row and the one before.
        QTest::newRow("point") << 1548288LL << QChar('.') << "37.5 %" << 1086;
        QTest::newRow("full") << 4128768LL << QChar(',') << "100,0 %" << 2895;
        // 1 / 4128768 is far below 0,05 %, so both share and width stay zero.
        QTest::newRow("one byte") << 1LL << QChar(',') << "0,0 %" << 0;
    }
    void gauge() {
        QFETCH(qint64, used);
        QFETCH(QChar, separator);
        // Maps used bytes to a share text with one decimal and a bar width out of 2895.
        const MemoryGauge g = speicherbelegung(used, separator);
        QTEST(g.share_text, "share");
        QTEST(g.used_width, "width");
    }

    void duration_data() {
        QTest::addColumn<qint64>("length");
        QTest::addColumn<int>("rate");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("text");
        // Rate 0 must give 0,000s, with no division by the rate.
        QTest::newRow("empty") << 0LL << 0 << QChar(',') << "0,000s";
        QTest::newRow("one second") << 22050LL << 22050 << QChar(',') << "1,000s";
        QTest::newRow("point") << 22050LL << 22050 << QChar('.') << "1.000s";
        // 1000 / 11025 = 0.0907 s, which rounds up to 0,091s.
        QTest::newRow("rounded") << 1000LL << 11025 << QChar(',') << "0,091s";
        // 4128767 / 11025 = 374.4913 s, the largest slot size played at 11025 Hz.
        QTest::newRow("long") << 4128767LL << 11025 << QChar(',') << "374,491s";
    }
    void duration() {
        QFETCH(qint64, length);
        QFETCH(int, rate);
        QFETCH(QChar, separator);
        QTEST(duration_text(length, rate, separator), "text");
    }
};

// Runs the slots under a QCoreApplication; no GUI is needed.
QTEST_GUILESS_MAIN(TestSoundAnalysis)
#include "tst_sound_analysis.moc"
