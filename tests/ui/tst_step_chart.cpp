// The driving-sound step chart: what it draws, how handles are found, the drag bounds, the
// value line, the gear lists, and dragging with the mouse through the fields.

#include "core/project.h"
#include "text/text_table.h"
#include "tst_config_window.h"
#include "ui/main/config_cv_field.h"
#include "ui/main/step_chart.h"
#include "ui/main/step_chart_scene.h"

#include <QComboBox>
#include <QLocale>
#include <QScopeGuard>
#include <QSignalSpy>

namespace {

// Collects the text of every Text op in drawing order.
QStringList texts_of(const StepChartScene& scene) {
    QStringList texts;
    for (const ChartOp& op : scene.ops)
        if (op.kind == ChartOp::Text)
            texts.append(op.text);
    return texts;
}

// Counts the ops of one kind drawn in exactly one colour; the match is exact, so (247, 0, 0) and
// (255, 0, 0) are counted apart.
int count_colour(const StepChartScene& scene, ChartOp::Kind kind, const QColor& c) {
    return int(std::count_if(scene.ops.begin(), scene.ops.end(),
                             [&](const ChartOp& op) { return op.kind == kind && op.color == c; }));
}

} // namespace

class TestStepChart : public QObject {
    Q_OBJECT

private:
    // The project each test starts from; init resets it through three_gears before every test and
    // row.
    Project p;
    TextTable t;

    // A digital project with three forward and two reverse gears around the zero point 127.
    void three_gears() {
        // CV254 at 127 is the zero point and CV103 at 5 the hysteresis used by the drag bounds;
        // list indexes 2 and 1 give three forward and two reverse gears.
        new_project(p);
        p.set_modus(Project::Digital);
        p.set_txt_cv(254, 127);
        p.set_fg_vw(2);
        p.set_fg_rw(1);
        p.set_txt_cv(103, 5);
    }

private slots:
    // A decimal comma for the expected "1,5ms" style texts; axis_texts changes the locale per row
    // and puts German back through a scope guard.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German)); }
    void init() { three_gears(); }

    void scale_follows_the_size() {
        // For 6135 × 3255 twips the scale is 21 twips per x unit and 9 per y unit, with the origin
        // 500 twips in and y = 300 at the top edge of 150. x_value(500 + 170·21 + 8) gives 170, so
        // a remainder under one unit is dropped; y counts down, so 150 + 200·9 gives 300 − 200 =
        // 100.
        const ChartScale s = ChartScale::for_size(6135, 3255);
        QCOMPARE(s.sx, 21);
        QCOMPARE(s.sy, 9);
        QCOMPARE(s.to_twips({0, 300}), QPointF(500, 150));
        QCOMPARE(s.x_value(500 + 170 * 21 + 8), 170);
        QCOMPARE(s.y_value(150 + 200 * 9), 100);
    }

    void one_gear_each_way() {
        // Index 0 in both gear lists leaves one gear per direction, so FG1 is labelled once for
        // each side and no FG2 change point exists.
        p.set_fg_vw(0);
        p.set_fg_rw(0);
        const StepChartScene scene = build_step_chart(p, t, std::nullopt);
        QCOMPARE(texts_of(scene).count(QStringLiteral("FG1")), 2);
        QVERIFY(!texts_of(scene).contains(QStringLiteral("FG2")));
        QCOMPARE(count_colour(scene, ChartOp::Line, QColor(255, 0, 0)), 2);
        QCOMPARE(count_colour(scene, ChartOp::Line, QColor(0, 255, 0)), 1);
        QCOMPARE(count_colour(scene, ChartOp::Line, QColor(0, 0, 255)), 1);
        QCOMPARE(count_colour(scene, ChartOp::Line, QColor(0, 0, 247)), 1);
        QCOMPARE(count_colour(scene, ChartOp::Line, QColor(247, 0, 0)), 0);
        // handles: zero point plus start and end of the two speed lines
        QCOMPARE(std::count_if(scene.ops.begin(), scene.ops.end(),
                               [](const ChartOp& op) { return op.kind == ChartOp::Handle; }),
                 5);
    }

    void gears_draw_their_change_points_in_order() {
        // The third argument is the live position, 200. Each change-point handle has its own
        // colour and is drawn once; with three forward and two reverse gears, FG3 is labelled once
        // and FG2 on both sides.
        const StepChartScene scene = build_step_chart(p, t, 200);
        QCOMPARE(count_colour(scene, ChartOp::Handle, QColor(247, 0, 8)), 1);
        QCOMPARE(count_colour(scene, ChartOp::Handle, QColor(247, 8, 8)), 1);
        QCOMPARE(count_colour(scene, ChartOp::Handle, QColor(239, 0, 8)), 1);
        QCOMPARE(count_colour(scene, ChartOp::Handle, QColor(16, 16, 255)), 1); // FG3 end
        QCOMPARE(texts_of(scene).count(QStringLiteral("FG3")), 1);
        QCOMPARE(texts_of(scene).count(QStringLiteral("FG2")), 2);
        // the live position line comes after the speed lines and before the axis texts
        int live = -1, last_speed = -1, axis = -1;
        // Keeps the last index of each kind: the orange live line, a speed line with blue 255 and
        // no red, and the "1,5ms" axis text.
        for (int i = 0; i < scene.ops.size(); ++i) {
            const ChartOp& op = scene.ops[i];
            if (op.kind == ChartOp::Line && op.color == QColor(214, 96, 0))
                live = i;
            if (op.kind == ChartOp::Line && op.color.blue() == 255 && op.color.red() == 0)
                last_speed = i;
            if (op.kind == ChartOp::Text && op.text == QStringLiteral("1,5ms"))
                axis = i;
        }
        QVERIFY(last_speed < live && live < axis);
        // The live line's first point sits at x = 200, the value passed in, so op coordinates are
        // chart units, not twips.
        QCOMPARE(scene.ops[live].a.x(), 200.0);
    }

    // By the row names, modus 1 is digital, 0 analog and 2 mix. Digital axes show 1.0 to 2.0 ms,
    // reversed when inverted; analog and mix show ±12 V and have neither a zero handle nor a zero
    // drag.
    void axis_texts_data() {
        QTest::addColumn<int>("modus");
        QTest::addColumn<bool>("inverted");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("zero_handle");
        QTest::addColumn<QString>("locale"); // the chosen language's number format
        QTest::newRow("digital") << 1 << false << QStringList{"1,0ms", "1,5ms", "2,0ms"} << true
                                 << "de_DE";
        QTest::newRow("inverted") << 1 << true << QStringList{"2,0ms", "1,5ms", "1,0ms"} << true
                                  << "de_DE";
        QTest::newRow("English") << 1 << false << QStringList{"1.0ms", "1.5ms", "2.0ms"} << true
                                 << "en_GB";
        QTest::newRow("French") << 1 << true << QStringList{"2,0ms", "1,5ms", "1,0ms"} << true
                                << "fr_FR";
        QTest::newRow("analog") << 0 << false << QStringList{"-12V", "0V", "+12V"} << false
                                << "en_GB";
        QTest::newRow("mix") << 2 << false << QStringList{"-12V", "0V", "+12V"} << false << "de_DE";
    }
    void axis_texts() {
        QFETCH(int, modus);
        QFETCH(bool, inverted);
        QFETCH(QStringList, texts);
        QFETCH(bool, zero_handle);
        QFETCH(QString, locale);
        // Sets the locale per row; the guard restores German when the test leaves, including after
        // a failed comparison.
        QLocale::setDefault(QLocale(locale));
        const auto german = qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::German)); });
        p.set_modus(modus);
        p.set_chk_cv146(0, inverted);
        const StepChartScene scene = build_step_chart(p, t, std::nullopt);
        QStringList axis;
        // The axis labels are the texts drawn at y = -2, below the chart.
        for (const ChartOp& op : scene.ops)
            if (op.kind == ChartOp::Text && op.a.y() == -2)
                axis.append(op.text);
        QCOMPARE(axis, texts);
        QCOMPARE(count_colour(scene, ChartOp::Handle, QColor(0, 239, 0)), zero_handle ? 1 : 0);
        // Dragging the zero point (CV254) is accepted only in the modes that draw a zero handle.
        QCOMPARE(drag_value(p, 254, 120, 0).has_value(), zero_handle);
    }

    void later_handles_win() {
        // Reverse FG1 start and forward FG1 start share the point (zero, 100 %): forward is
        // drawn later and wins.
        p.set_txt_cv(234, 100);
        p.set_txt_cv(244, 100);
        const StepChartScene scene = build_step_chart(p, t, std::nullopt);
        const ChartScale s;
        // A point 49 twips off on both axes still hits the handle and 51 to the right hits nothing
        // (0); CV226's handle is found at its own x and 40 %, and the zero handle at (127, 40).
        QCOMPARE(handle_at(scene, s, s.to_twips({127, 100})), 234);
        QCOMPARE(handle_at(scene, s, s.to_twips({127, 100}) + QPointF(49, -49)), 234);
        QCOMPARE(handle_at(scene, s, s.to_twips({127, 100}) + QPointF(51, 0)), 0);
        QCOMPARE(handle_at(scene, s, s.to_twips({double(p.cv(226)), 40})), 226);
        QCOMPARE(handle_at(scene, s, s.to_twips({127, 40})), 254);
    }

    // handle_cv maps a handle colour back to its CV; plain line colours and pure red give 0.
    void handle_colours_name_their_cv_data() {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("cv");
        QTest::newRow("zero") << QColor(0, 239, 0) << 254;
        QTest::newRow("fwd FG1/FG2") << QColor(247, 0, 8) << 226;
        QTest::newRow("fwd FG4/FG5") << QColor(247, 24, 8) << 229;
        QTest::newRow("rev FG3/FG4") << QColor(239, 16, 8) << 232;
        QTest::newRow("fwd FG1 start") << QColor(8, 0, 255) << 234;
        QTest::newRow("fwd FG5 end") << QColor(16, 32, 255) << 243;
        QTest::newRow("rev FG2 end") << QColor(16, 8, 247) << 247;
        QTest::newRow("line colour") << QColor(0, 8, 255) << 0;
        QTest::newRow("red") << QColor(255, 0, 0) << 0;
    }
    void handle_colours_name_their_cv() {
        QFETCH(QColor, colour);
        QFETCH(int, cv);
        QCOMPARE(handle_cv(colour), cv);
    }

    void drag_bounds_data() {
        QTest::addColumn<int>("cv");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("written"); // -1: refused
        // hysteresis 5, zero 127, CV227 at 200: FG1/FG2 accepts 133..194
        QTest::newRow("226 low edge") << 226 << 132 << 0 << -1;
        // Both ends are exclusive: 132 = 127 + 5 and 195 = 200 − 5 are refused, leaving 133..194.
        QTest::newRow("226 first") << 226 << 133 << 0 << 133;
        QTest::newRow("226 last") << 226 << 194 << 0 << 194;
        QTest::newRow("226 high edge") << 226 << 195 << 0 << -1;
        // CV228 must stay below CV229 − h: 249 passes and 250 is refused, which puts CV229 at 255
        // in this project.
        QTest::newRow("228 below CV229-h") << 228 << 249 << 0 << 249;
        QTest::newRow("228 at CV229-h") << 228 << 250 << 0 << -1;
        QTest::newRow("233 above h") << 233 << 6 << 0 << -1; // CV232 is 0
        // A reverse change point must stay below zero − h: 100 passes, while 122 = 127 − 5 is
        // refused.
        QTest::newRow("230 reverse") << 230 << 100 << 0 << 100;
        QTest::newRow("230 at zero-h") << 230 << 122 << 0 << -1;
        QTest::newRow("zero inside") << 254 << 120 << 0 << 120;
        QTest::newRow("zero at CV226-h") << 254 << 195 << 0 << -1;
        // Speed handles take only y and accept 60 to 300 %, both ends included.
        QTest::newRow("speed 59") << 234 << 0 << 59 << -1;
        QTest::newRow("speed 60") << 234 << 0 << 60 << 60;
        QTest::newRow("speed 300") << 253 << 0 << 300 << 300;
        QTest::newRow("speed 301") << 253 << 0 << 301 << -1;
    }
    void drag_bounds() {
        QFETCH(int, cv);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, written);
        // Every row sets CV227 to 200, which gives CV226 its upper bound of 195.
        p.set_txt_cv(227, 200);
        const auto v = drag_value(p, cv, x, y);
        QCOMPARE(v.value_or(-1), written);
    }

    void value_line_data() {
        QTest::addColumn<int>("modus");
        QTest::addColumn<bool>("inverted");
        QTest::addColumn<int>("cv");
        QTest::addColumn<QString>("expected");
        // The expected texts fit a digital scale of 0..255 onto 1..2 ms: 170 gives 1 + 170/255 ≈
        // 1,67 ms, inverted 2 − 0,67 ≈ 1,33 ms, CV231 at 0 gives 1,00 ms and the zero point 127
        // gives 1,50 ms. Speed handles show their percentage.
        const QString fg12 = t[152] + " FG1 <-> FG2 " + t[147] + ":";
        QTest::newRow("digital") << 1 << false << 226 << fg12 + "1,67ms";
        QTest::newRow("inverted") << 1 << true << 226 << fg12 + "1,33ms";
        QTest::newRow("analog") << 0 << false << 226 << fg12 + "4,0V";
        QTest::newRow("reverse") << 1 << false << 231
                                 << t[152] + " FG2 <-> FG3 " + t[148] + ":1,00ms";
        QTest::newRow("zero") << 1 << false << 254 << t[151] + " 1,50ms";
        QTest::newRow("speed start")
            << 1 << false << 234 << "FG 1 " + t[147] + " - " + t[153] + "100%";
        QTest::newRow("speed end")
            << 1 << false << 247 << "FG 2 " + t[148] + " - " + t[154] + "90%";
        QTest::newRow("none") << 1 << false << 0 << "";
    }
    void value_line() {
        QFETCH(int, modus);
        QFETCH(bool, inverted);
        QFETCH(int, cv);
        QFETCH(QString, expected);
        p.set_modus(modus);
        p.set_txt_cv(254, 127);
        p.set_chk_cv146(0, inverted);
        p.set_txt_cv(226, 170);
        p.set_txt_cv(231, 0);
        p.set_txt_cv(234, 100);
        p.set_txt_cv(247, 90);
        // The decimal character comes from the default locale, the German comma set in
        // initTestCase.
        QCOMPARE(step_chart_value_text(p, t, cv, QLocale().decimalPoint().at(0)), expected);
    }

    void gear_lists_respread_and_redraw() {
        ConfigWindow w;
        w.reload([](Project& q) { q.set_txt_cv(254, 127); });
        w.find<QComboBox>("cmb_fg_vw")->setCurrentIndex(2);
        // Index 2 respreads three forward change points from zero 127 to 255 in steps of (255 −
        // 127)/3 with the fraction dropped: 169, 212, then 255; CV229, unused by three gears, also
        // ends at 255.
        QCOMPARE((QList<int>{w.project().cv(226), w.project().cv(227), w.project().cv(228),
                             w.project().cv(229)}),
                 (QList<int>{169, 212, 255, 255}));
        w.find<QComboBox>("cmb_fg_rw")->setCurrentIndex(1);
        // One change point in reverse lands halfway down, 127/2 truncated to 63, and the unused
        // reverse points are set to 0.
        QCOMPARE((QList<int>{w.project().cv(230), w.project().cv(231), w.project().cv(232),
                             w.project().cv(233)}),
                 (QList<int>{63, 0, 0, 0}));
        // The field shows the respread value, the change marks the project, and the chart scene is
        // rebuilt from the new values.
        QCOMPARE(w.find<CvField>("txt_cv(227)")->text(), QStringLiteral("212"));
        QVERIFY(w.project().projekt_changed);
        const StepChartScene scene = step_chart(*w.window)->scene();
        QCOMPARE(count_colour(scene, ChartOp::Line, QColor(247, 8, 0)), 1);
    }

    // Hovers, presses, drags and releases on CV226's handle with real mouse events on the chart
    // widget.
    void dragging_with_the_mouse_writes_the_field() {
        ConfigWindow w;
        w.reload([](Project& q) {
            q.set_modus(Project::Digital);
            q.set_txt_cv(254, 127);
            q.set_fg_vw(2);
            q.set_txt_cv(227, 200);
            q.set_txt_cv(103, 5);
        });
        QVERIFY(w.show_tab(6));
        StepChart* chart = step_chart(*w.window);
        QSignalSpy line(chart, &StepChart::value_text_changed);
        // to_pixels turns chart coordinates into widget pixels; the handle sits at CV226's value
        // and 40 %.
        const QPoint handle = chart->to_pixels({double(w.project().cv(226)), 40});
        QTest::mouseMove(chart, handle);
        QCOMPARE(chart->fg_hover(), 226);
        // Hovering alone already emits the value line, which starts with table text 152.
        QVERIFY(line.last().first().toString().startsWith(w.texte()[152]));
        QTest::mousePress(chart, Qt::LeftButton, {}, handle);
        QVERIFY(chart->fg_dragging());
        QTest::mouseMove(chart, chart->to_pixels({150, 250})); // sideways only
        // The field follows the drag at once, and the project takes the value and is marked
        // changed.
        QCOMPARE(w.find<CvField>("txt_cv(226)")->text(), QStringLiteral("150"));
        // The value also beside the pointer while dragging.
        QVERIFY(line.last().first().toString().endsWith(QStringLiteral("ms")));
        QCOMPARE(chart->drag_note(), line.last().first().toString());
        QCOMPARE(w.project().cv(226), 150);
        QVERIFY(w.project().projekt_changed);
        // 196 is past CV227 − h = 195, so this move is refused: CV226 stays at 150 and the hover
        // stays on the handle.
        QTest::mouseMove(chart, chart->to_pixels({196, 40})); // past CV227 - h
        QCOMPARE(w.project().cv(226), 150);
        QCOMPARE(chart->fg_hover(), 226);
        // Releasing ends the drag and empties both the value line and the note.
        QTest::mouseRelease(chart, Qt::LeftButton, {}, chart->to_pixels({196, 40}));
        QVERIFY(!chart->fg_dragging());
        QVERIFY(line.last().first().toString().isEmpty());
        QVERIFY(chart->drag_note().isEmpty());
    }

    // The corner labels ("300%", "2,0ms" on either side) stay clear of the chart's edges.
    void labels_keep_off_the_edges_data() {
        QTest::addColumn<int>("sprache");
        QTest::addColumn<bool>("inverted");
        for (bool inverted : {false, true}) {
            QTest::addRow("de %d", inverted) << 0 << inverted;
            QTest::addRow("en %d", inverted) << 1 << inverted;
            QTest::addRow("fr %d", inverted) << 2 << inverted;
        }
    }
    void labels_keep_off_the_edges() {
        QFETCH(int, sprache);
        QFETCH(bool, inverted);
        ConfigWindow w;
        w.window->apply_language(sprache);
        w.reload([inverted](Project& q) {
            q.set_modus(Project::Digital);
            // Sets or clears bit 0 of CV146 and keeps its other bits.
            q.set_cv_raw(146, inverted ? q.cv(146) | 1 : q.cv(146) & ~1);
        });
        QVERIFY(w.show_tab(6));
        StepChart* chart = step_chart(*w.window);
        // The 2,0 ms label must be in the scene in the current language's number format, so the
        // image below contains it.
        QVERIFY(texts_of(chart->scene()).contains(QLocale().toString(2.0, 'f', 1) + "ms"));
        // Any pixel that is not white within 3 pixels of the border fails the test, with its
        // position and the image size.
        const QImage image = chart->grab().toImage();
        const int band = 3;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const bool edge =
                    x < band || y < band || x >= image.width() - band || y >= image.height() - band;
                if (edge && image.pixelColor(x, y) != Qt::white)
                    QFAIL(qPrintable(QStringLiteral("ink at %1,%2 of %3x%4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(image.width())
                                         .arg(image.height())));
            }
    }

    void live_position_line() {
        ConfigWindow w;
        StepChart* chart = step_chart(*w.window);
        // Without a live position the chart is not in diagnose mode; setting one turns it on and
        // draws exactly one live line.
        QVERIFY(!chart->diagnose_aktiv());
        chart->set_live_position(90);
        QVERIFY(chart->diagnose_aktiv());
        const QColor live(214, 96, 0);
        QCOMPARE(count_colour(chart->scene(), ChartOp::Line, live), 1);
        // Visible on the white chart: a contrast of at least 3:1 against white.
        const auto lum = [](const QColor& c) {
            const auto ch = [](double v) {
                v /= 255.0;
                return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * ch(c.red()) + 0.7152 * ch(c.green()) + 0.0722 * ch(c.blue());
        };
        QVERIFY(1.05 / (lum(live) + 0.05) >= 3.0);
        // Clearing the position takes the line out of the scene.
        chart->set_live_position(std::nullopt);
        QCOMPARE(count_colour(chart->scene(), ChartOp::Line, live), 0);
    }
};

QTEST_MAIN(TestStepChart)
#include "tst_step_chart.moc"
