#include "sound/drive_preview.h"
#include "sound/sine_project.h"

#include <QTemporaryDir>
#include <QtTest>

using sine_project::frequency;
using sine_project::hz_of;
using sine_project::once_runs;

namespace {

std::vector<qint16> render(const Project& project, const QString& throttle) {
    return render_drive(project, *parse_throttle(throttle));
}

qsizetype at_seconds(double s) {
    return qsizetype(std::lround(s * DrivePreview::output_rate));
}

// The largest step between neighbouring samples in [from, to), as a fraction of full scale.
double largest_step(const std::vector<qint16>& y, qsizetype from, qsizetype to) {
    int most = 0;
    for (qsizetype i = from + 1; i < to; ++i)
        most = std::max(most, std::abs(int(y[i]) - int(y[i - 1])));
    return most / 32767.0;
}

// The step a sine of `hz` at the recordings' amplitude makes at most, with room for the 8-bit
// recordings' own noise.
double sine_step(double hz) {
    return 1.2 * 2 * M_PI * hz * sine_project::amplitude / DrivePreview::output_rate + 0.02;
}

} // namespace

// The drive preview on recordings that are sines of distinct frequencies, one per slot.
class TestDrivePreview : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    Project project_;

private slots:
    void init() { project_ = sine_project::make(dir_.path()); }

    // Held at one position, the output's pitch is the slot's frequency at the speed the step
    // table gives there (135 / rate), after the sounds that crossing to it played once.
    void constant_position_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QList<int>>("emptied");
        QTest::newRow("idle at neutral") << 128 << QList<int>{};
        QTest::newRow("gear 1, start speed") << 136 << QList<int>{};
        QTest::newRow("gear 1, on the ramp") << 145 << QList<int>{};
        QTest::newRow("gear 3") << 185 << QList<int>{};
        QTest::newRow("gear 5, top") << 255 << QList<int>{};
        QTest::newRow("reverse gear") << 20 << QList<int>{};
        QTest::newRow("on a shift point: the gear above") << 170 << QList<int>{};
        QTest::newRow("empty gear slot is silence") << 160 << QList<int>{42};
        QTest::newRow("empty shift sound is skipped") << 160 << QList<int>{55, 53};
    }
    void constant_position() {
        QFETCH(int, position);
        QFETCH(QList<int>, emptied);
        for (int slot : emptied)
            project_.slot(slot).filename.clear();
        Project copy = project_;
        const StepTables t = compute_step_tables(copy);
        const int q = position == 170 ? 171 : position; // a shift point loops the gear above
        const bool silent = emptied.contains(t.sound[q]);
        const double expected = hz_of(t.sound[q]) * 135.0 / t.rate[q];

        const auto y = render(project_, QStringLiteral("0:128,0.5:%1,4:%1").arg(position));
        const qsizetype from = at_seconds(2.5);
        if (silent) {
            QCOMPARE(largest_step(y, from, qsizetype(y.size())), 0.0);
            return;
        }
        const double f = frequency(y, from, qsizetype(y.size()));
        QVERIFY2(std::abs(f / expected - 1.0) < 0.005,
                 qPrintable(QStringLiteral("%1 Hz, expected %2").arg(f).arg(expected)));
    }

    // Up through every gear, down again, into reverse and back: the start sound, then each
    // transition sound once per crossing, whole, in the order crossed.
    void transitions_once_per_crossing() {
        const auto y = render(project_, QStringLiteral("0:128,8:255,16:128,18:60,20:128,21:128"));
        const auto runs = once_runs(y);
        const std::vector<int> expected{1, 53, 55, 57, 59, 61, 61, 59, 57, 55, 53, 53, 53};
        std::vector<int> heard;
        for (const auto& r : runs)
            heard.push_back(r.first);
        QCOMPARE(heard, expected);
        for (const auto& r : runs) {
            const int windows = r.first == 1 ? 30 : 20; // 0.3 s and 0.2 s
            QVERIFY2(r.second >= windows - 3 && r.second <= windows + 1,
                     qPrintable(QStringLiteral("slot %1: %2 windows").arg(r.first).arg(r.second)));
        }
    }

    // One transition sound waits at most, and the newest crossing replaces it: a jump across
    // several shift points plays the last one crossed; quick throttle moves for seconds leave
    // the idle loop back within two transition sounds of the throttle coming to rest.
    void newest_crossing_replaces_the_waiting_one() {
        std::vector<int> heard;
        for (const auto& r :
             once_runs(render(project_, QStringLiteral("0:128,0.5:128,0.5:200,3:200"))))
            heard.push_back(r.first);
        QCOMPARE(heard, (std::vector<int>{1, 59}));

        QString moves = QStringLiteral("0:128,0.5:128");
        for (int i = 0; i < 30; ++i)
            moves += QStringLiteral(",%1:%2").arg(0.6 + 0.1 * i).arg(i % 2 ? 128 : 220);
        moves += QStringLiteral(",3.6:128,5:128");
        const auto y = render(project_, moves);
        // Idle (110 Hz) within 2 x 0.2 s (and a control step) of the rest at 3.6 s.
        const double f = frequency(y, at_seconds(4.05), at_seconds(5.0));
        QVERIFY2(std::abs(f / 110.0 - 1.0) < 0.005, qPrintable(QString::number(f)));
    }

    // Recordings peaking at -1 dBFS: no sample of any render clips, switches included.
    void no_clipping_at_switches() {
        const double loud = std::pow(10.0, -1.0 / 20.0);
        for (const auto& t : sine_project::tones) {
            const int n = int(std::lround(t.seconds * 22050));
            QByteArray b(n, '\0');
            for (int i = 0; i < n; ++i)
                b[i] = char(128 + std::lround(127 * loud * std::sin(2 * M_PI * t.hz * i / 22050)));
            test_wav::write(project_.slot(t.slot).filename, test_wav::bytes({}, b));
        }
        for (const char* moves : {"0:128,4:255,4.5:90,5:255,8:0,9:128",
                                  "0:128,0.4:128,0.41:255,0.6:128,0.61:200,0.8:20,1.5:20"}) {
            const auto y = render(project_, QString::fromLatin1(moves));
            const auto clipped = std::count_if(y.begin(), y.end(),
                                               [](qint16 v) { return v >= 32767 || v <= -32767; });
            QVERIFY2(clipped == 0,
                     qPrintable(QStringLiteral("%1 clipped in %2").arg(clipped).arg(moves)));
        }
    }

    // Engine on: the start sound, then idle; engine off: the stop sound, then silence.
    void engine_on_and_off() {
        DrivePreview preview(project_);
        preview.set_throttle(128);
        preview.engine_on();
        std::vector<qint16> y(size_t(at_seconds(1.5)));
        preview.render(y.data(), at_seconds(0.8));
        preview.engine_off();
        preview.render(y.data() + at_seconds(0.8), qsizetype(y.size()) - at_seconds(0.8));

        auto near = [](double f, double hz) { return std::abs(f / hz - 1.0) < 0.005; };
        QVERIFY(near(frequency(y, at_seconds(0.02), at_seconds(0.28)), 600));
        QVERIFY(near(frequency(y, at_seconds(0.35), at_seconds(0.79)), 110));
        QVERIFY(near(frequency(y, at_seconds(0.83), at_seconds(1.04)), 800));
        QCOMPARE(largest_step(y, at_seconds(1.1), qsizetype(y.size())), 0.0);
    }

    // Loop points and speed changes inside a gear make no step larger than the sine itself
    // makes; across the whole drive, switches fade and make none larger than the highest tone.
    void no_clicks() {
        const auto inside = render(project_, QStringLiteral("0:140,2:140,4:149,4.2:134,6:149"));
        QVERIFY(largest_step(inside, at_seconds(0.4), qsizetype(inside.size())) <
                sine_step(150 * 1.5)); // gear 1 stays below 150 %
        const auto drive = render(project_, QStringLiteral("0:128,4:255,4.5:90,5:255,8:0,9:128"));
        QVERIFY(largest_step(drive, 0, qsizetype(drive.size())) < sine_step(1800));
    }

    // A throttle moved while the engine runs is heard at its new pitch within 50 ms.
    void follows_the_throttle_within_50_ms() {
        DrivePreview preview(project_);
        preview.set_throttle(136); // gear 1 at 100 %
        preview.engine_on();
        // Two pieces, each rounded on its own.
        std::vector<qint16> y(size_t(at_seconds(2.0) + at_seconds(0.05)));
        preview.render(y.data(), at_seconds(2.0));
        preview.set_throttle(149); // the same gear, near 150 %
        preview.render(y.data() + at_seconds(2.0), at_seconds(0.05));
        Project copy = project_;
        const StepTables t = compute_step_tables(copy);
        const double before = frequency(y, at_seconds(1.9), at_seconds(2.0));
        const double after = frequency(y, at_seconds(2.02), at_seconds(2.05));
        QVERIFY(std::abs(before / 150.0 - 1.0) < 0.01);
        QVERIFY2(std::abs(after / (150.0 * 135.0 / t.rate[149]) - 1.0) < 0.02,
                 qPrintable(QString::number(after)));
    }

    void same_trajectory_same_samples() {
        const QString throttle = QStringLiteral("0:128,1:255,2:0,3:128");
        QVERIFY(render(project_, throttle) == render(project_, throttle));
    }

    // Computing the tables rewrites the shift points beyond the gear count; the preview works
    // on a copy, so the project keeps its fields and stays unchanged.
    void project_untouched() {
        project_.set_cv_raw(224, 1); // two forward gears: S2..S4 would become 255
        project_.projekt_changed = false;
        const Project before = project_;
        DrivePreview preview(project_);
        preview.set_project(project_);
        render(project_, QStringLiteral("0:128,1:255"));
        for (int cv = Project::first_cv; cv <= Project::last_cv; ++cv) {
            QCOMPARE(project_.cv(cv), before.cv(cv));
            QCOMPARE(project_.txt_cv(cv), before.txt_cv(cv));
        }
        QVERIFY(!project_.projekt_changed);
    }

    void throttle_text_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("usage example") << "0:128,2:200,6:255,10:128" << true;
        QTest::newRow("blanks and fractions") << " 0:0 , 0.25:255" << true;
        QTest::newRow("a jump at one time") << "0:128,1:128,1:200" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("time goes back") << "0:128,2:200,1:255" << false;
        QTest::newRow("position above 255") << "0:256" << false;
        QTest::newRow("negative time") << "-1:128" << false;
        QTest::newRow("too long") << "0:128,601:128" << false;
        QTest::newRow("not a number") << "0:abc" << false;
        QTest::newRow("missing position") << "0:128,3" << false;
        QTest::newRow("infinite") << "0:1,inf:2" << false;
    }
    void throttle_text() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(parse_throttle(text).has_value(), valid);
    }
};

QTEST_GUILESS_MAIN(TestDrivePreview)
#include "tst_drive_preview.moc"
