/*
 * Builds synthetic engine and wind recordings with loop_signals and tests the whole looping chain.
 * find_period must recover a known period and refuse noise or silence. plan_loop must choose a
 * whole-period length and a crossfade that suits the signal, and render_loop must produce exactly
 * plan.length samples. seam_figures and check_seam must then judge the wrap of the result like the
 * rest of the loop. Two of the three-second recordings end in a click that must stay out of the
 * loop, and names_each_fault damages a good loop on purpose so that each check_seam flag shows on
 * its own.
 */
#include "sound/loop_signals.h"
#include "sound/seamless_loop.h"

#include <QtTest>

namespace {

// Maps a test row's kind to a three-second recording. Any text other than the first three kinds,
// including the fourth row's, yields wind with a click at its end.
std::vector<float> make(const QString& kind) {
    using namespace loop_signals;
    if (kind == QLatin1String("engine"))
        return engine(3.0);
    if (kind == QLatin1String("engine, click at end"))
        return with_end_click(engine(3.0));
    if (kind == QLatin1String("wind"))
        return wind(3.0);
    return with_end_click(wind(3.0));
}

} // namespace

// Loops made from recordings of a known period (or none), judged by the seam's own figures.
class TestSeamlessLoop : public QObject {
    Q_OBJECT

private slots:
    // Periods from 5 ms to 60 ms bracket the engine's own, so detection is tried below, at and
    // above it.
    void period_data() {
        QTest::addColumn<double>("seconds");
        QTest::newRow("5 ms") << 0.005;
        QTest::newRow("engine 47.3 ms") << loop_signals::engine_period_seconds;
        QTest::newRow("60 ms") << 0.060;
    }
    void period() {
        QFETCH(double, seconds);
        const auto p = find_period(loop_signals::engine(2.0, seconds), loop_signals::rate);
        QVERIFY(p);
        // A found period counts only if it lies within half a sample of seconds × rate.
        QVERIFY2(std::abs(p->samples - seconds * loop_signals::rate) < 0.5,
                 qPrintable(QString::number(p->samples)));
        // Broadband wind and 44100 samples of silence have no period, so find_period must return
        // an empty result for both.
        QVERIFY(!find_period(loop_signals::wind(2.0), loop_signals::rate));
        QVERIFY(!find_period(std::vector<float>(44100, 0.0f), loop_signals::rate));
    }

    // The loop holds whole periods; played twice, the wrap's step, level and rhythm are
    // those of the loop itself; the unprocessed recording is judged a seam, the loop clean.
    void seam_holds_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("periodic");
        QTest::newRow("engine ending mid-period") << "engine" << true;
        QTest::newRow("engine with a click at its end") << "engine, click at end" << true;
        QTest::newRow("wind") << "wind" << false;
        QTest::newRow("wind with a click at its end") << "wind, click at end" << false;
    }
    void seam_holds() {
        QFETCH(QString, kind);
        QFETCH(bool, periodic);
        const std::vector<float> x = make(kind);
        const int rate = loop_signals::rate;
        // The unprocessed recording, ending mid-period or on a click, must fail the check;
        // otherwise the clean verdict at the end would prove nothing.
        QVERIFY(!check_seam(x, rate).clean());

        const LoopPlan plan = plan_loop(x, rate);
        QVERIFY(plan.ok);
        const std::vector<float> loop = render_loop(x, plan);
        QCOMPARE(qint64(loop.size()), plan.length);
        // The recordings last three seconds, so the loop must keep more than one second's worth of
        // samples.
        QVERIFY2(plan.length > rate, "most of the recording stays in the loop");
        if (periodic) {
            const double period = loop_signals::engine_period_seconds * rate;
            // Loop length in periods. For example, with a 1000-sample period, 57.002 periods lies
            // 2 samples from 57 and still passes.
            const double periods = double(plan.length) / period;
            QVERIFY2(std::abs(periods - std::round(periods)) * period <= 2.0,
                     qPrintable(QString::number(periods, 'f', 4)));
            QCOMPARE(plan.periods, int(std::round(periods)));
            // Periodic material must not use equal_power and must crossfade over at least one
            // period less a sample. Noise instead needs equal_power and at least rate / 100
            // samples, that is 10 ms.
            QVERIFY(!plan.equal_power);
            QVERIFY(plan.crossfade >= std::lround(period) - 1);
        } else {
            QCOMPARE(plan.periods, 0);
            QVERIFY(plan.equal_power);
            QVERIFY(plan.crossfade >= rate / 100);
        }
        // The click stays outside the loop.
        const float peak = *std::max_element(
            loop.begin(), loop.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); });
        // A peak under 0.93 in magnitude is taken as the sign that the end click was left out of
        // the loop.
        QVERIFY(std::fabs(peak) < 0.93f);

        const SeamFigures f = seam_figures(loop, rate);
        // The jump across the wrap may not exceed step_p999 of the loop's own sample-to-sample
        // steps.
        QVERIFY2(f.wrap_step <= f.step_p999,
                 qPrintable(QStringLiteral("%1 > %2").arg(f.wrap_step).arg(f.step_p999)));
        // pow(10, -3/20) is about 0.708, so the level around the wrap may fall at most 3 dB below
        // rms_p1.
        QVERIFY2(f.wrap_rms >= f.rms_p1 * std::pow(10.0, -3.0 / 20.0),
                 qPrintable(QStringLiteral("%1 < %2").arg(f.wrap_rms).arg(f.rms_p1)));
        if (periodic) {
            QVERIFY(f.period > 0);
            // For periodic loops, the period mismatch at the wrap may not exceed the mismatch
            // found elsewhere in the loop.
            QVERIFY2(f.period_diff_wrap <= f.period_diff_elsewhere,
                     qPrintable(QStringLiteral("%1 > %2")
                                    .arg(f.period_diff_wrap)
                                    .arg(f.period_diff_elsewhere)));
        }
        QVERIFY(check_seam(loop, rate).clean());
    }

    // Each fault is named on its own: a step, a hole in the level, a broken rhythm.
    void names_each_fault() {
        const int rate = loop_signals::rate;
        std::vector<float> steady =
            render_loop(loop_signals::engine(3.0), plan_loop(loop_signals::engine(3.0), rate));
        // Zeroing the last 30 and the first 30 samples puts 60 silent samples straight across the
        // wrap.
        std::vector<float> hole = steady;
        for (size_t i = hole.size() - 30; i < hole.size(); ++i)
            hole[i] = 0.0f;
        for (size_t i = 0; i < 30; ++i)
            hole[i] = 0.0f;
        const SeamCheck dropout = check_seam(hole, rate);
        QVERIFY(dropout.dropout);
        // The hole must measure more than 3 dB down.
        QVERIFY(dropout.dropout_db < -3.0);

        // One period and a half cut off: the wrap jumps and the firing rhythm breaks.
        std::vector<float> broken(steady.begin(), steady.end() - 1565);
        // Dropping 1565 samples leaves a length that is no whole number of periods, so the wrap
        // both jumps and breaks the firing rhythm. A rhythm_ratio above 1.5 gives the size of the
        // break.
        const SeamCheck b = check_seam(broken, rate);
        QVERIFY(b.click);
        QVERIFY(b.rhythm);
        QVERIFY(b.rhythm_ratio > 1.5);
    }

    void too_short_to_loop() {
        const std::vector<float> blip(20, 0.5f);
        // Twenty samples are too few to loop, so the render must come out shorter than its input.
        // An empty input gives a plan that is not ok and an empty render.
        QVERIFY(render_loop(blip, plan_loop(blip, loop_signals::rate)).size() < 20);
        QVERIFY(!plan_loop({}, loop_signals::rate).ok);
        QVERIFY(render_loop({}, plan_loop({}, loop_signals::rate)).empty());
    }
};

// Runs the slots under a QCoreApplication; no GUI is needed.
QTEST_GUILESS_MAIN(TestSeamlessLoop)
#include "tst_seamless_loop.moc"
