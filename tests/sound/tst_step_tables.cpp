#include "core/new_project.h"
#include "core/project.h"
#include "sound/step_tables.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Throttle position, sound number and rate value expected there.
struct Cell {
    int p, sound, rate;
};

} // namespace

// The two columns of the driving-sound step table, worked out by hand from the rules.
class TestStepTables : public QObject {
    Q_OBJECT

    Project project;

    // N = 128, D = 5, H = 3, one gear each way: forward 100 % to 200 %, reverse 100 % to 150 %.
    void base() {
        new_project(project);
        const QList<int> cvs{254, 128, 102, 5,   103, 3,   224, 0,   225,
                             0,   234, 100, 235, 200, 244, 100, 245, 150};
        for (int i = 0; i < cvs.size(); i += 2)
            project.set_cv_raw(cvs[i], cvs[i + 1]);
    }

private slots:
    // Settings on top of base() as CV/value pairs, and cells as p/sound/rate triples.
    void examples_data() {
        QTest::addColumn<QList<int>>("settings");
        QTest::addColumn<QList<int>>("cells");
        using L = QList<int>;
        L one_gear;
        for (int p = 124; p <= 132; ++p)
            one_gear << p << 2 << 135;
        one_gear << 133 << 53 << 135 << 123 << 53 << 135;
        for (int p = 134; p <= 137; ++p)
            one_gear << p << 39 << 135;
        one_gear << 138 << 39 << 134 << 254 << 39 << 68 << 255 << 39 << 68;
        for (int p = 119; p <= 122; ++p)
            one_gear << p << 39 << 135;
        one_gear << 118 << 39 << 134 << 1 << 39 << 91 << 0 << 39 << 90;
        QTest::newRow("one gear each way") << L{} << one_gear;

        QTest::newRow("two forward gears") << L{224, 1, 226, 190, 236, 120, 237, 250}
                                           << L{189, 39,  68, 190, 55,  135, 191, 42, 112, 194, 42,
                                                112, 195, 42, 111, 255, 42,  54,  0,  39,  90};

        // Five gears each way. Forward: the top gear's W = 255 - S4 - H = 42, so 255 plays at
        // 100 + 41 × 100 / 42 %. Reverse: W = R4 - H - 1 = 36, so position 0 reaches 150 %.
        const L five{224, 4,   225, 4,   226, 150, 227, 170, 228, 190, 229, 210, 230, 100,
                     231, 80,  232, 60,  233, 40,  242, 100, 243, 200, 252, 100, 253, 150,
                     236, 100, 238, 100, 240, 100, 246, 100, 248, 100, 250, 100};
        QTest::newRow("five gears")
            << five
            << L{150, 55, 135, 170, 57, 135, 190, 59, 135, 210, 61, 135, 151, 42, 135, 171, 45, 135,
                 191, 48, 135, 211, 51, 135, 214, 51, 135, 215, 51, 132, 255, 51, 68,  100, 55, 135,
                 80,  57, 135, 60,  59, 135, 40,  61, 135, 99,  42, 135, 79,  45, 135, 59,  48, 135,
                 39,  51, 135, 36,  51, 135, 35,  51, 133, 1,   51, 91,  0,   51, 90};

        // A gear without ramp positions keeps its start speed; no division by zero.
        QTest::newRow("ramp of no positions")
            << L{224, 1, 226, 137, 236, 100, 237, 200}
            << L{134, 39, 135, 136, 39, 135, 137, 55, 135, 138, 42, 135};
        QTest::newRow("ramp of negative length") << L{224, 1, 226, 134, 236, 100, 237, 200}
                                                 << L{134, 55, 135, 135, 42, 135, 138, 42, 135};
        // Speeds too slow for a byte play at the slowest rate; a huge one at the fastest.
        QTest::newRow("speeds out of the byte's reach")
            << L{234, 40, 235, 40, 244, 30000, 245, 30000}
            << L{134, 39, 255, 255, 39, 255, 122, 39, 1, 0, 39, 1};
        QTest::newRow("no speed at all") << L{234, 0, 235, 0} << L{134, 39, 255, 255, 39, 255};
    }
    void examples() {
        QFETCH(QList<int>, settings);
        QFETCH(QList<int>, cells);
        base();
        for (int i = 0; i < settings.size(); i += 2)
            project.set_cv_raw(settings[i], settings[i + 1]);
        const StepTables t = compute_step_tables(project);
        for (int i = 0; i < cells.size(); i += 3) {
            const Cell c{cells[i], cells[i + 1], cells[i + 2]};
            const QByteArray where = "position " + QByteArray::number(c.p);
            QVERIFY2(t.sound[c.p] == c.sound, where + " sound " + QByteArray::number(t.sound[c.p]));
            QVERIFY2(t.rate[c.p] == c.rate, where + " rate " + QByteArray::number(t.rate[c.p]));
        }
    }

    void fewer_gears_rewrite_the_change_points() {
        base();
        project.set_cv_raw(224, 2); // three forward gears
        project.set_cv_raw(225, 1); // two reverse gears
        for (int cv = 226; cv <= 233; ++cv)
            project.set_cv_raw(cv, 100);
        project.projekt_changed = false;
        compute_step_tables(project);
        const QList<int> expected{100, 100, 255, 255, 100, 0, 0, 0};
        for (int i = 0; i < 8; ++i)
            QCOMPARE(project.cv(226 + i), expected[i]);
        QVERIFY(project.projekt_changed);

        // Fields that already hold those values are no change.
        project.projekt_changed = false;
        compute_step_tables(project);
        QVERIFY(!project.projekt_changed);
    }

    void log_lines() {
        base();
        const StepTables t = compute_step_tables(project);
        const QByteArray log = step_table_log(t);
        const QList<QByteArray> lines = log.split('\n');
        QCOMPARE(lines.size(), 257); // 256 lines ended by CR LF, nothing after the last
        QVERIFY(lines.last().isEmpty());
        QCOMPARE(lines[0], QByteArray("0\t39\t90\r"));
        QCOMPARE(lines[133], QByteArray("133\t53\t135\r"));
        QCOMPARE(lines[255], QByteArray("255\t39\t68\r"));

        QTemporaryDir dir;
        QVERIFY(write_step_table_log(t, dir.path()));
        QFile file(dir.filePath("fahrstufen.log"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), log);
        QVERIFY(!write_step_table_log(t, dir.filePath("missing/folder")));
        QVERIFY(!write_step_table_log(t, QString()));
    }
};

QTEST_GUILESS_MAIN(TestStepTables)
#include "tst_step_tables.moc"
