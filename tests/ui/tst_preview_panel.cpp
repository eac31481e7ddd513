/*
 * Tests the driving-sound preview panel of ConfigWindow by sending real mouse, key and wheel
 * events to its engine button and throttle slider. init builds a fresh window for every test and
 * data row, loaded with a sine project whose files go to the temporary folder, and cleanup
 * destroys it, so no state carries from one row to the next. The finder helpers look widgets up by
 * object name. The tests then check three things: the panel's DrivePreview state, the step chart's
 * live position and the project, which must stay unchanged. A last test reads PreviewAudioDevice
 * against a second DrivePreview that renders the same project directly.
 */
#include "sound/drive_preview.h"
#include "sound/sine_project.h"
#include "text/texts_preview.h"
#include "tst_config_window.h"
#include "ui/main/config_cv_field.h"
#include "ui/main/preview_panel.h"
#include "ui/main/step_chart.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QPushButton>
#include <QSlider>
#include <QWheelEvent>
#include <QtTest>

// The preview panel on the driving-sound tab, driven through real events.
class TestPreviewPanel : public QObject {
    Q_OBJECT

    std::unique_ptr<ConfigWindow> w;
    QTemporaryDir sines_;

    // Each accessor looks its widget up by object name on every call, so the accessors keep
    // working after init replaces the window.
    PreviewPanel* panel() { return w->find<PreviewPanel>(QStringLiteral("fra_vorhoeren")); }
    QPushButton* engine() { return w->find<QPushButton>(QStringLiteral("cmd_vorhoeren_motor")); }
    QSlider* slider() { return w->find<QSlider>(QStringLiteral("sld_vorhoeren_gas")); }
    StepChart* chart() { return w->find<StepChart>(QStringLiteral("pic_fg")); }

    // Sends one synthetic wheel event at the widget's centre; 120 is one standard notch of angle
    // delta, so steps = -2 gives an angleDelta of (0, -240), two notches down.
    void wheel(QWidget* target, int steps) {
        const QPointF at = QPointF(target->rect().center());
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120 * steps),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    }

private slots:
    // Every row gets a new window built from the same sine project, so each starts with the slider
    // at its zero point.
    void init() {
        w = std::make_unique<ConfigWindow>();
        w->reload([this](Project& p) { p = sine_project::make(sines_.path()); });
    }
    void cleanup() { w.reset(); }

    // In each language: the captions, engine on and off by mouse, the throttle by keys and
    // wheel, and the chart's live line following it only while the engine runs.
    void drive_by_mouse_keys_and_wheel_data() {
        QTest::addColumn<int>("sprache");
        QTest::newRow("de") << 0;
        QTest::newRow("en") << 1;
        QTest::newRow("fr") << 2;
    }
    void drive_by_mouse_keys_and_wheel() {
        QFETCH(int, sprache);
        w->window->apply_language(sprache);
        QVERIFY(w->show_tab(6));
        const TextTable& t = w->texte();
        QCOMPARE(panel()->title(), t(preview_title));
        QCOMPARE(engine()->text(), t(preview_start));
        QCOMPARE(slider()->value(), 128); // the zero point

        QTest::mouseClick(engine(), Qt::LeftButton);
        QVERIFY(panel()->preview().engine_running());
        QCOMPARE(engine()->text(), t(preview_stop));
        QCOMPARE(chart()->live_position(), std::optional<int>(128));

        slider()->setFocus();
        // The two key presses take the value from 128 to 130, and the preview's throttle and the
        // chart's live line follow each step.
        QTest::keyClick(slider(), Qt::Key_Right);
        QTest::keyClick(slider(), Qt::Key_Up);
        QCOMPARE(slider()->value(), 130);
        QCOMPARE(panel()->preview().throttle(), 130);
        QCOMPARE(chart()->live_position(), std::optional<int>(130));
        // End jumps to the slider's maximum, 255, which the live line follows at once.
        QTest::keyClick(slider(), Qt::Key_End);
        QCOMPARE(chart()->live_position(), std::optional<int>(255));
        // Only the direction is fixed here, since the amount per notch depends on the slider's
        // settings; the chart must still agree with the slider.
        wheel(slider(), -2);
        QVERIFY(slider()->value() < 255);
        QCOMPARE(chart()->live_position(), std::optional<int>(slider()->value()));

        // The no-audio status and the silent panel can only be checked on machines without a
        // default output.
        if (QMediaDevices::defaultAudioOutput().isNull()) {
            QCOMPARE(w->status(), t(preview_no_audio));
            QVERIFY(!panel()->audible());
        }

        QTest::mouseClick(engine(), Qt::LeftButton);
        QVERIFY(!panel()->preview().engine_running());
        QCOMPARE(engine()->text(), t(preview_start));
        QCOMPARE(chart()->live_position(), std::nullopt);
        // With the engine off the slider still moves, but the chart shows no live line.
        QTest::keyClick(slider(), Qt::Key_Home);
        QCOMPARE(chart()->live_position(), std::nullopt);

        // A screenshot is taken only when the variable names a folder; the engine is restarted and
        // the throttle set to 180 so the image shows the running state, saved as
        // preview_de/en/fr.png by row.
        const QString shots = qEnvironmentVariable("TONLOTSE_SCREENSHOT_DIR");
        if (!shots.isEmpty()) {
            QTest::mouseClick(engine(), Qt::LeftButton);
            slider()->setValue(180);
            const char* codes[] = {"de", "en", "fr"};
            w->window->grab().save(QStringLiteral("%1/preview_%2.png").arg(shots, codes[sprache]));
        }
    }

    // A field changed while the engine runs reaches the preview at once, without stopping
    // it; the preview itself changes nothing in the project.
    void live_changes_and_project_untouched() {
        QVERIFY(w->show_tab(6));
        w->project().set_cv_raw(224, 1); // two gears: computing the tables rewrites S2..S4
        // Clearing the flag after the setup write lets the later check show that running the
        // preview sets no flag.
        w->project().projekt_changed = false;
        // The copy is taken after the setup, so the per-CV comparison sees only what the preview
        // might change.
        const Project before = w->project();
        QTest::mouseClick(engine(), Qt::LeftButton);
        slider()->setFocus();
        // Twenty PageUp steps push the throttle far up while the engine runs.
        for (int i = 0; i < 20; ++i)
            QTest::keyClick(slider(), Qt::Key_PageUp);
        for (int cv = Project::first_cv; cv <= Project::last_cv; ++cv)
            QCOMPARE(w->project().txt_cv(cv), before.txt_cv(cv));
        QVERIFY(!w->project().projekt_changed);

        // Typing "8" over the selected CV 103 field replaces its value; moving focus to the slider
        // commits the edit, after which the project holds 8.
        CvField* hysteresis = w->find<CvField>(QStringLiteral("txt_cv(103)"));
        hysteresis->setFocus();
        hysteresis->selectAll();
        QTest::keyClicks(hysteresis, QStringLiteral("8"));
        slider()->setFocus();
        QCOMPARE(w->project().cv(103), 8);
        // The tables are computed on a copy because computing them rewrites CVs, which must not
        // happen to the window's project.
        Project copy = w->project();
        const StepTables expected = compute_step_tables(copy);
        QCOMPARE(panel()->preview().tables().rate, expected.rate);
        QVERIFY(panel()->preview().engine_running());
    }

    // The sink's device hands out exactly what the preview renders, in whole samples.
    void audio_device_reads_the_preview() {
        // Both previews start from the same project in the same state: one feeds the device, the
        // other is the reference rendered directly.
        const Project p = sine_project::make(sines_.path());
        DrivePreview fed(p);
        DrivePreview direct(p);
        for (DrivePreview* d : {&fed, &direct}) {
            d->set_throttle(128);
            d->engine_on();
        }
        PreviewAudioDevice device(fed, nullptr);
        QVERIFY(device.isReadable());
        // Asking for 3 bytes yields 2 because the device hands out only whole 16-bit samples and
        // drops the odd byte.
        QCOMPARE(device.read(3).size(), 2);
        const QByteArray bytes = device.read(4000);
        QCOMPARE(bytes.size(), 4000);
        // The 2001 reference samples cover the one sample consumed by read(3) plus the 2000 after
        // it; skipping the reference's first 2 bytes lines it up with the 4000 bytes read second.
        std::vector<qint16> expected(2001);
        direct.render(expected.data(), 2001);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(expected.data()) + 2, 4000), bytes);
    }
};

QTEST_MAIN(TestPreviewPanel)
#include "tst_preview_panel.moc"
