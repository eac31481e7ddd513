#include "core/progress_clock.h"

#include <QtTest>

// The time left of a transfer, on a clock the test moves.
class TestProgressClock : public QObject {
    Q_OBJECT

private slots:
    void estimate() {
        ProgressClock c;
        c.update(10'000, 0, 1000);
        QVERIFY(!c.remaining_ms(10'000));
        c.update(10'500, 100, 1000);
        QVERIFY(!c.remaining_ms(10'500)); // too early to say
        c.update(12'000, 250, 1000);
        QCOMPARE(*c.remaining_ms(12'000), qint64(6000)); // 250 in 2 s, 750 to go
        QCOMPARE(c.elapsed_ms(12'000), qint64(2000));
        c.update(18'000, 1000, 1000);
        QCOMPARE(*c.remaining_ms(18'000), qint64(0));
        // A new run (a second phase from 0, or another total) starts the clock again.
        c.update(20'000, 0, 1000);
        QCOMPARE(c.elapsed_ms(20'000), qint64(0));
        QVERIFY(!c.remaining_ms(22'000)); // no progress yet
        c.update(22'000, 10, 500);
        QVERIFY(!c.remaining_ms(22'000));
    }

    void format_data() {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0:00";
        QTest::newRow("part of a second rounds up") << qint64(1) << "0:01";
        QTest::newRow("minutes") << qint64(754'000) << "12:34";
        QTest::newRow("hours") << qint64(3'723'000) << "1:02:03";
        QTest::newRow("negative") << qint64(-5) << "0:00";
    }
    void format() {
        QFETCH(qint64, ms);
        QTEST(format_duration(ms), "text");
    }
};

QTEST_GUILESS_MAIN(TestProgressClock)
#include "tst_progress_clock.moc"
