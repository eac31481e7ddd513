/*
 * Checks what new_project writes into a Project: every CV at the default the catalogue lists, a
 * fixed set of explicit values, the mode and output flags that follow from them, and a full reset
 * of a project that was already in use. Each test makes its own Project and calls new_project
 * before reading it. The explicit value list does not depend on the catalogue, so a changed
 * default fails here even when the catalogue and new_project were changed together.
 */
#include "core/cv_catalogue.h"
#include "core/new_project.h"
#include "core/project.h"
#include "core/slot_table.h"

#include <QtTest>

class TestNewProject : public QObject {
    Q_OBJECT

private slots:
    void every_cv_has_its_default() {
        Project p;
        new_project(p);
        // Compares each CV against its catalogue initial value and names the CV and the value
        // found when they differ.
        for (const CvInfo& info : cv_catalogue_entries())
            QVERIFY2(p.cv(info.cv) == info.initial,
                     qPrintable(QStringLiteral("CV%1 = %2").arg(info.cv).arg(p.cv(info.cv))));
    }

    void listed_values_data() {
        QTest::addColumn<int>("cv");
        QTest::addColumn<int>("value");
        // Pinned as literal numbers so that a changed catalogue default is caught even though the
        // test above would still pass.
        const QList<std::pair<int, int>> values = {
            {100, 225}, {101, 8},   {146, 0},   {220, 0},   {160, 1},   {161, 0},   {162, 1},
            {164, 8},   {165, 0},   {166, 16},  {168, 32},  {170, 64},  {172, 128}, {173, 0},
            {180, 33},  {181, 34},  {187, 40},  {188, 65},  {195, 72},  {196, 97},  {203, 97},
            {147, 0},   {148, 0},   {149, 100}, {218, 0},   {219, 3},   {221, 10},  {222, 0},
            {223, 2},   {224, 0},   {225, 0},   {226, 255}, {229, 230}, {230, 0},   {233, 30},
            {234, 100}, {235, 200}, {253, 200}, {254, 127}, {210, 177}, {217, 8},   {102, 5},
            {115, 60},  {131, 1},   {132, 15},  {133, 5},   {136, 4},   {142, 20}};
        for (const auto& [cv, value] : values)
            QTest::addRow("CV%d", cv) << cv << value;
    }
    void listed_values() {
        QFETCH(int, cv);
        Project p;
        new_project(p);
        QTEST(p.cv(cv), "value");
    }

    // Whatever the previous project held, a new one has the same values and state.
    void replaces_a_used_project() {
        Project reference;
        new_project(reference);

        Project p;
        // Changes modes, text CVs, bit CVs, switch entries, memory flags, output functions and
        // every sound slot, so that any state new_project fails to reset shows up as a difference
        // from the reference.
        p.set_modus(Project::Mix);
        p.set_prop2(1);
        p.set_prop3(2);
        p.set_txt_cv(254, 60);
        p.set_chk_cv101(6, true);
        p.set_nautic_list(23, 13);
        p.set_nautic_memory(23, true);
        p.set_indicators_auto_off(true);
        p.set_txt_cv(147, 7);
        p.set_ausgang_funktion(2, 14);
        p.set_nautic_type(2);
        p.set_fg_vw(4);
        for (int n = 1; n <= Project::slot_count; ++n) {
            p.slot(n).filename = QStringLiteral("/x/%1.wav").arg(n);
            p.slot(n).beschreibung = QStringLiteral("alt");
            p.slot(n).mode = 3;
            p.slot(n).ausgang = 127;
            p.slot(n).sample_rate = 22050;
            p.slot(n).data_length = 99;
        }
        p.projektdatei = QStringLiteral("/x/alt.skp");
        p.projektordner = QStringLiteral("/x/");
        p.sounddaten_changed = true;

        new_project(p);
        // All 256 CV numbers are compared, not only catalogue entries, so the gaps must also end
        // up as they are in a fresh project.
        for (int n = 0; n < 256; ++n)
            QCOMPARE(p.cv(n), reference.cv(n));
        QVERIFY(!p.nautic_memory(23));
        // The text value of CV147 goes back to 5 after being set to 7.
        QCOMPARE(p.txt_cv(147), 5);
        QVERIFY(!p.indicators_auto_off());
        QVERIFY(p.channel2_thresholds_enabled());
        for (int n = 1; n <= Project::slot_count; ++n) {
            const SoundSlot& s = p.slot(n);
            QVERIFY(s.filename.isEmpty());
            QCOMPARE(s.beschreibung, slot_beschreibung_default(n));
            QCOMPARE(s.mode, qint16(0));
            QCOMPARE(s.ausgang, qint16(0));
            // The duration text is also reset, to "0,000 s", although it was never set above.
            QCOMPARE(s.duration_text, QStringLiteral("0,000 s"));
            QCOMPARE(s.sample_rate, 0);
            QCOMPARE(s.data_length, qint64(0));
        }
        // Slot 63 is expected to have an empty default description.
        QVERIFY(p.slot(63).beschreibung.isEmpty());
        QVERIFY(p.projektdatei.isEmpty());
        QVERIFY(p.projektordner.isEmpty());
        // Both change flags are clear after the reset, so a new project does not ask to be saved.
        QVERIFY(!p.projekt_changed);
        QVERIFY(!p.sounddaten_changed);
    }

    void mode_flags() {
        Project p;
        new_project(p);
        QVERIFY(p.modus_digital() && !p.modus_analog() && !p.modus_mix());
        QVERIFY(p.prop3_normal() && !p.prop3_ekmfa() && !p.prop3_nautic());
        QVERIFY(!p.mode_2motor());
        QVERIFY(!p.zusatzsounds_getauscht());
        // Outputs 1 and 2 start with function 0, and outputs 3 to 7 start with the function of
        // their own number.
        for (int ausgang = 1; ausgang <= 7; ++ausgang)
            QCOMPARE(p.ausgang_funktion(ausgang), ausgang <= 2 ? 0 : ausgang);
        QCOMPARE(p.nautic_list(0), 22);
        QCOMPARE(p.nautic_list(16), 25);
    }
};

QTEST_GUILESS_MAIN(TestNewProject)
#include "tst_new_project.moc"
