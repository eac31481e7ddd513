/*
 * Checks the rules the model's setters apply when a control changes a CV: which bits a choice sets
 * or clears, which other CVs follow, which values are refused, and what the control_states helpers
 * then report as enabled or visible. Every test starts from new_project, so the expected numbers
 * combine the new project's defaults (CV100 of 225, CV101 of 8) with the edit under test. Setters
 * return false when they refuse an index and leave the CV as it was. set_cv_raw writes a value
 * directly, without rules or change mark, and sets up states no control could produce.
 */
#include "core/control_states.h"
#include "core/new_project.h"
#include "core/project.h"
#include "text/text_table.h"

#include <QtTest>

// The rules that a control's Click applies to the CVs, run through the model's setters.
class TestProjectRules : public QObject {
    Q_OBJECT

private:
    // The starting point of every test; its defaults are the baseline in the expected numbers.
    static Project fresh() {
        Project p;
        new_project(p);
        return p;
    }

private slots:
    // before is the mode set first and modus the one under test; the other columns are the
    // expected CV100 bit 0 and CV101 bit 7, whether the swap flag survives and whether CV254 goes
    // back to 127.
    void operating_mode_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("modus");
        QTest::addColumn<bool>("cv100_bit0");
        QTest::addColumn<bool>("cv101_bit7");
        QTest::addColumn<bool>("tausch_bleibt");
        QTest::addColumn<bool>("zero_point_127");
        // Only digital keeps the swap and the zero point 90; analog and mix both reset CV254 to
        // 127, and mix alone sets CV101 bit 7.
        QTest::newRow("analog") << 1 << 0 << false << false << false << true;
        QTest::newRow("digital") << 1 << 1 << true << false << true << false;
        QTest::newRow("mix") << 1 << 2 << true << true << false << true;
        QTest::newRow("digital after mix") << 2 << 1 << true << false << true << false;
    }
    void operating_mode() {
        QFETCH(int, before);
        QFETCH(int, modus);
        Project p = fresh();
        p.set_modus(before);
        // The swap box and a zero point of 90 are set first so the mode change has something to
        // keep or reset; the change mark is cleared to see the switch set it.
        p.set_chk_cv101(0, true);
        p.set_txt_cv(254, 90);
        p.projekt_changed = false;

        QVERIFY(p.set_modus(modus));
        QTEST(p.cv_bit(100, 0), "cv100_bit0");
        QTEST(p.cv_bit(101, 7), "cv101_bit7");
        QTEST(p.zusatzsounds_getauscht(), "tausch_bleibt");
        QFETCH(bool, zero_point_127);
        QCOMPARE(p.cv(254), zero_point_127 ? 127 : 90);
        QCOMPARE(p.modus(), modus);
        QCOMPARE(p.modus_analog(), modus == 0);
        QCOMPARE(p.modus_digital(), modus != 0);
        QCOMPARE(p.modus_mix(), modus == 2);
        QVERIFY(p.projekt_changed);
        // Other bits of both CVs are untouched.
        QCOMPARE(p.cv(100) & ~1, 224);
        QCOMPARE(p.cv(101) & 0x7e, 8);
    }

    // Analog disables the thresholds of CVs 104 to 115 and the prop3 and prop4 options; mix
    // enables the thresholds and prop3 options but still not the swap.
    void operating_mode_enables() {
        Project p = fresh();
        p.set_modus(Project::Analog);
        for (int cv = 104; cv <= 115; ++cv)
            QVERIFY(!threshold_enabled(p, cv));
        QVERIFY(!prop3_options_enabled(p));
        QVERIFY(!prop4_options_enabled(p));
        QVERIFY(!swap_enabled(p));

        p.set_modus(Project::Mix);
        QVERIFY(threshold_enabled(p, 104) && threshold_enabled(p, 115));
        QVERIFY(prop3_options_enabled(p));
        QVERIFY(!swap_enabled(p));
        // Modes run from 0 to 2; 3 and -1 are refused, and the mode stays mix.
        QVERIFY(!p.set_modus(3));
        QVERIFY(!p.set_modus(-1));
        QCOMPARE(p.modus(), int(Project::Mix));
    }

    // Both rules set the channel-2 thresholds' state; whichever ran last decides.
    void drive_motors_and_thresholds() {
        // The new project has bit 4 of CV100 clear, so the two-motor options start disabled.
        Project p = fresh();
        QVERIFY(!two_motor_options_enabled(p));
        p.set_prop2(1);
        // prop2 owns bit 4 of CV100: 225 becomes 241.
        QCOMPARE(p.cv(100), 225 | 16);
        QVERIFY(p.mode_2motor());
        QVERIFY(two_motor_options_enabled(p));
        // Two motors disable the thresholds 104 to 107 and enable those from 108.
        QVERIFY(!threshold_enabled(p, 104) && !threshold_enabled(p, 107));
        QVERIFY(threshold_enabled(p, 108));

        p.set_modus(Project::Digital);
        QVERIFY(threshold_enabled(p, 104));
        p.set_prop2(1);
        QVERIFY(!threshold_enabled(p, 104));

        // Back to one motor in analog: 104 is enabled although analog alone disabled it, and 108
        // is disabled, because prop2 ran after the mode.
        p.set_modus(Project::Analog);
        p.set_prop2(0);
        QVERIFY(threshold_enabled(p, 104));
        QVERIFY(!threshold_enabled(p, 108));
        QCOMPARE(p.cv(100) & 16, 0);
    }

    // prop3 index 0, 1 or 2 maps to no bit, the 2 or the 32 of CV101, read through the mask 34.
    void channel3_mode_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("bits");
        QTest::newRow("normal") << 0 << 0;
        QTest::newRow("ekmfa") << 1 << 2;
        QTest::newRow("nautic") << 2 << 32;
    }
    // Every starting index is tried, so each switch must clear the other bit, not only set its
    // own.
    void channel3_mode() {
        QFETCH(int, index);
        Project p = fresh();
        for (int before = 0; before < 3; ++before) {
            p.set_prop3(before);
            p.set_prop3(index);
            QTEST(p.cv(101) & 34, "bits");
            QCOMPARE(p.prop3(), index);
            QCOMPARE(p.prop3_normal(), index == 0);
            QCOMPARE(p.prop3_ekmfa(), index == 1);
            QCOMPARE(p.prop3_nautic(), index == 2);
        }
        QVERIFY(!p.set_prop3(3));
    }

    // set_cv_raw bypasses the rules, so both the 2 and the 32 can be present at once; the getters
    // must still report a single choice.
    void nautic_bit_wins_over_ekmfa() {
        Project p;
        p.set_cv_raw(101, 2 | 32);
        QVERIFY(p.prop3_nautic());
        QVERIFY(!p.prop3_ekmfa());
    }

    // Checkbox setters refuse bits that a list or option owns. Worked: CV100 225 plus bit 2 gives
    // 229, CV101 8 plus bit 6 gives 72, and CV146 bits 3 and 0 give 9.
    void single_bit_boxes() {
        Project p = fresh();
        QVERIFY(p.set_chk_cv100(2, true));
        QVERIFY(!p.set_chk_cv100(0, true)); // the mode bit belongs to opt_modus
        QVERIFY(!p.set_chk_cv100(4, true)); // and the motor bit to opt_prop2
        QCOMPARE(p.cv(100), 229);
        QVERIFY(p.set_chk_cv101(6, true));
        QVERIFY(!p.set_chk_cv101(7, true));
        QCOMPARE(p.cv(101), 72);
        p.set_chk_cv146(3, true);
        p.set_chk_cv146(0, true);
        QCOMPARE(p.cv(146), 9);
        p.set_chk_cv220(1, true);
        QCOMPARE(p.cv(220), 2);
        // Both zufall flags for slot 8 land in CV157, giving 9; slot 9 and flag index 4 are out of
        // range and refused.
        p.set_zufall(8, Project::ZufallStepOn, true);
        p.set_zufall(8, Project::ZufallStanding, true);
        QCOMPARE(p.cv(157), 9);
        QVERIFY(p.zufall(8, Project::ZufallStepOn));
        QVERIFY(!p.set_zufall(9, 0, true));
        QVERIFY(!p.set_zufall(1, 4, true));

        p.set_chk_cv101(2, true);
        QVERIFY(!ausgang4_label_enabled(p));
    }

    // The swap flag reads CV101 bit 0 as the box sets it, and the new digital project enables the
    // swap control.
    void swap_flag_follows_box() {
        Project p = fresh();
        p.set_chk_cv101(0, true);
        QVERIFY(p.zusatzsounds_getauscht());
        QVERIFY(swap_enabled(p));
        p.set_chk_cv101(0, false);
        QVERIFY(!p.zusatzsounds_getauscht());
    }

    // Each output a has a pair of CVs, 158 + 2a for function bits 0 to 7 and 159 + 2a for the
    // higher ones, and function f is bit f of that pair. Worked: function 14 on output 3 is bit 6
    // of CV165, giving 64; function 7 on output 1 is bit 7 of CV160, giving 128.
    void output_function_data() {
        QTest::addColumn<int>("ausgang");
        QTest::addColumn<int>("function");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::newRow("impuls on 3") << 3 << 14 << 0 << 64;
        QTest::newRow("statisch on 3") << 3 << 0 << 1 << 0;
        QTest::newRow("blinker rechts on 1") << 1 << 7 << 128 << 0;
        QTest::newRow("fahrt on 7") << 7 << 8 << 0 << 1;
        QTest::newRow("licht 2 on 5") << 5 << 12 << 0 << 16;
    }
    void output_function() {
        QFETCH(int, ausgang);
        QFETCH(int, function);
        Project p = fresh();
        // Function 11 is bit 3 of the upper CV; the expected high of 0 in the rows with a low bit
        // proves the setter clears it.
        p.set_ausgang_funktion(ausgang, 11); // sets a bit in the upper CV first
        QVERIFY(p.set_ausgang_funktion(ausgang, function));
        QTEST(p.cv(158 + 2 * ausgang), "low");
        QTEST(p.cv(159 + 2 * ausgang), "high");
        QCOMPARE(p.ausgang_funktion(ausgang), function);
    }

    // Output 3 refuses function 15, and output 8 is out of range; CV164 keeps the new project's 8,
    // which is function 3.
    void output_function_refused_and_several_bits() {
        Project p = fresh();
        QVERIFY(!p.set_ausgang_funktion(3, 15));
        QVERIFY(!p.set_ausgang_funktion(8, 1));
        QCOMPARE(p.cv(164), 8);
        // With two bits set directly, the getter reports the higher one, 2 for bits 0 and 2; with
        // none set it gives -1.
        p.set_cv_raw(164, 1 | 4);
        p.set_cv_raw(165, 0);
        QCOMPARE(p.ausgang_funktion(3), 2);
        p.set_cv_raw(164, 0);
        QCOMPARE(p.ausgang_funktion(3), -1);
    }

    // Functions 1, 2, 11 and 14 show a parameter field for the output, and 0 and 3 do not; the
    // caption is empty exactly when hidden, and CV138 keeps 77 either way.
    void output_parameter_caption_data() {
        QTest::addColumn<int>("function");
        QTest::addColumn<bool>("visible");
        QTest::newRow("statisch") << 0 << false;
        QTest::newRow("blinkend") << 1 << true;
        QTest::newRow("flackernd") << 2 << true;
        QTest::newRow("licht 1") << 3 << false;
        QTest::newRow("fahrgeschwind") << 11 << true;
        QTest::newRow("impuls") << 14 << true;
    }
    void output_parameter_caption() {
        QFETCH(int, function);
        QFETCH(bool, visible);
        Project p = fresh();
        p.set_txt_cv(138, 77);
        p.set_ausgang_funktion(3, function);
        QCOMPARE(ausgang_parameter_visible(p, 3), visible);
        TextTable texte;
        QCOMPARE(ausgang_parameter_caption(p, texte, 3).isEmpty(), !visible);
        QCOMPARE(p.txt_cv(138), 77); // a hidden field keeps its value
    }

    // list is the index in the nautic list, memory the tick, value the CV185 expected for row 5.
    // An accepted tick adds 16: list 13 stores 35 unticked, as row 20 shows in nautic_type_rows,
    // and 51 ticked.
    void nautic_entry_data() {
        QTest::addColumn<int>("list");
        QTest::addColumn<bool>("memory");
        QTest::addColumn<int>("value");
        QTest::newRow("Ausgang 2 with memory") << 13 << true << 51;
        QTest::newRow("nicht belegt") << 32 << false << 0;
        QTest::newRow("nicht belegt, memory refused") << 32 << true << 0;
        QTest::newRow("Zusatzsound 2, memory refused") << 1 << true << 66;
        QTest::newRow("Zusatzsound 3 with memory") << 2 << true << 83;
        QTest::newRow("Fahrsound ein with memory") << 22 << true << 49;
        QTest::newRow("Lautstärke +, memory refused") << 23 << true << 44;
        QTest::newRow("IR Lauflicht") << 31 << false << 103;
    }
    // Row 5 is stored in CV185; rows 4, 10 and 20 elsewhere use CVs 184, 190 and 200.
    void nautic_entry() {
        QFETCH(int, list);
        QFETCH(bool, memory);
        Project p = fresh();
        QVERIFY(p.set_nautic_list(5, list));
        p.set_nautic_memory(5, memory);
        QTEST(p.cv(185), "value");
        QCOMPARE(p.nautic_list(5), list);
        // Memory is enabled only for list indices 2 to 22; outside that range a tick is refused
        // and the value stays the plain code.
        QCOMPARE(nautic_memory_enabled(p, 5), list >= 2 && list <= 22);
    }

    // Worked: list 12 with memory is 50; list 14 keeps the tick, 52; list 23 is outside 2 to 22
    // and drops it, 44; going back to 12 does not restore the tick, 34.
    void nautic_list_change_clears_memory() {
        Project p = fresh();
        p.set_nautic_list(4, 12);
        p.set_nautic_memory(4, true);
        QCOMPARE(p.cv(184), 50);
        p.set_nautic_list(4, 14); // stays within 2..22: memory kept
        QCOMPARE(p.cv(184), 52);
        p.set_nautic_list(4, 23); // volume up: memory unticked
        QCOMPARE(p.cv(184), 44);
        QVERIFY(!p.nautic_memory(4));
        p.set_nautic_list(4, 12); // enabled again, unticked
        QCOMPARE(p.cv(184), 34);
        // List index 33 and row 24 are refused, leaving 34.
        QVERIFY(!p.set_nautic_list(4, 33));
        QVERIFY(!p.set_nautic_list(24, 0));
        QCOMPARE(p.cv(184), 34);
    }

    // A stored value as a file gives it.
    void nautic_value_data() {
        // before is the raw CV190 for row 10, value the stored number set_nautic_value receives,
        // and result what the row then holds.
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("result");
        QTest::newRow("Ausgang 2 with memory") << 97 << 51 << 51;
        QTest::newRow("plain code") << 97 << 65 << 65;
        // 5 is no code, so the previous 35 stays; 21 is 16 over 5, so the memory is applied to the
        // kept 35, giving 51.
        QTest::newRow("no code keeps the entry") << 35 << 5 << 35;
        QTest::newRow("no code, memory still read") << 35 << 21 << 51;
        // The memory is dropped where the entry does not allow it: 113 becomes 97 and 81 becomes
        // 65; a memory over no code on an IR entry leaves 97; 300 does not fit a byte and is
        // ignored.
        QTest::newRow("memory cleared for IR") << 35 << 113 << 97;
        QTest::newRow("memory cleared for Zusatzsound 1") << 35 << 81 << 65;
        QTest::newRow("no code with memory on IR entry") << 97 << 21 << 97;
        QTest::newRow("nicht belegt") << 35 << 0 << 0;
        QTest::newRow("beyond a byte") << 35 << 300 << 35;
    }
    void nautic_value() {
        QFETCH(int, before);
        QFETCH(int, value);
        Project p = fresh();
        p.set_cv_raw(190, before);
        p.set_nautic_value(10, value);
        QTEST(p.cv(190), "result");
    }

    // Types 0 to 6 set CV218 and decide how many rows are shown and whether the manual part is;
    // row 20, set before, keeps its assignment even when only 12 rows are shown.
    void nautic_type_rows_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("zeilen");
        QTest::addColumn<bool>("manuell");
        QTest::newRow("Norvatec") << 0 << 16 << false;
        QTest::newRow("Robbe V2") << 1 << 16 << false;
        QTest::newRow("Manuell") << 2 << 24 << true;
        QTest::newRow("Mergen 12") << 3 << 12 << false;
        QTest::newRow("nauticMC") << 4 << 24 << false;
        QTest::newRow("Robbe V1") << 5 << 16 << false;
        QTest::newRow("Mergen 16") << 6 << 16 << false;
    }
    void nautic_type_rows() {
        QFETCH(int, type);
        Project p = fresh();
        p.set_nautic_list(20, 13);
        QVERIFY(p.set_nautic_type(type));
        QCOMPARE(p.cv(218), type);
        QTEST(nautic_visible_rows(p), "zeilen");
        QTEST(nautic_manual_visible(p), "manuell");
        QCOMPARE(p.cv(200), 35); // hidden rows keep their assignment
    }

    // 7 and -1 are refused; a raw 9 beyond the table shows no rows. The neutral position in CV219
    // accepts values up to 5.
    void nautic_type_out_of_range() {
        Project p = fresh();
        p.set_nautic_type(3);
        QVERIFY(!p.set_nautic_type(7));
        QVERIFY(!p.set_nautic_type(-1));
        QCOMPARE(p.cv(218), 3);
        p.set_cv_raw(218, 9);
        QCOMPARE(nautic_visible_rows(p), 0);
        QVERIFY(!p.set_neutral_position(6));
        QVERIFY(p.set_neutral_position(5));
        QCOMPARE(p.cv(219), 5);
    }

    // Each list setter checks its own range: light flicker up to 3 in CV222, volume reduction up
    // to 6 in CV223, gear index 0 to 4; refused gear calls leave CV226 at 255 and CV230 at 0.
    void lists_refuse_indices_outside() {
        Project p = fresh();
        QVERIFY(!p.set_light_flicker(9)); // CV222 = 9 changes nothing
        QVERIFY(!p.set_light_flicker(4));
        QVERIFY(p.set_light_flicker(3));
        QCOMPARE(p.cv(222), 3);
        QVERIFY(!p.set_volume_reduction(7));
        QVERIFY(p.set_volume_reduction(6));
        QCOMPARE(p.cv(223), 6);
        QVERIFY(!p.set_fg_vw(5));
        QVERIFY(!p.set_fg_rw(-1));
        QCOMPARE(p.cv(226), 255);
        QCOMPARE(p.cv(230), 0);
    }

    // index is the gear count minus one for both directions. Forward gear k of n lies at zero +
    // (255 - zero) * k / n and reverse gear k at zero * (n - k) / n, fractions dropped, with
    // unused gears at 255 and 0. Worked for three gears at 127: 127 + 128/3 gives 169 and 127 +
    // 256/3 gives 212; 127 * 2/3 gives 84 and 127/3 gives 42.
    void gear_spreading_data() {
        QTest::addColumn<int>("zero_point");
        QTest::addColumn<int>("index");
        QTest::addColumn<QList<int>>("forward");
        QTest::addColumn<QList<int>>("reverse");
        QTest::newRow("one gear") << 127 << 0 << QList<int>{255, 255, 255, 255}
                                  << QList<int>{0, 0, 0, 0};
        QTest::newRow("two gears")
            << 127 << 1 << QList<int>{191, 255, 255, 255} << QList<int>{63, 0, 0, 0};
        QTest::newRow("three gears")
            << 127 << 2 << QList<int>{169, 212, 255, 255} << QList<int>{84, 42, 0, 0};
        QTest::newRow("five gears")
            << 127 << 4 << QList<int>{152, 178, 203, 229} << QList<int>{101, 76, 50, 25};
        QTest::newRow("zero point 0")
            << 0 << 2 << QList<int>{85, 170, 255, 255} << QList<int>{0, 0, 0, 0};
        QTest::newRow("zero point 255")
            << 255 << 3 << QList<int>{255, 255, 255, 255} << QList<int>{191, 127, 63, 0};
        // A zero point of 400 is spread as 255, so reverse gear 1 of 2 is 127, while CV254 itself
        // keeps 400.
        QTest::newRow("zero point beyond the scale")
            << 400 << 1 << QList<int>{255, 255, 255, 255} << QList<int>{127, 0, 0, 0};
    }
    void gear_spreading() {
        QFETCH(int, zero_point);
        QFETCH(int, index);
        QFETCH(QList<int>, forward);
        QFETCH(QList<int>, reverse);
        Project p = fresh();
        p.set_txt_cv(254, zero_point);
        QVERIFY(p.set_fg_vw(index));
        QVERIFY(p.set_fg_rw(index));
        QCOMPARE(p.cv(224), index);
        QCOMPARE(p.cv(225), index);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(p.cv(226 + i), forward[i]);
            QCOMPARE(p.cv(230 + i), reverse[i]);
        }
        for (int n = 234; n <= 253; ++n) // speeds are not touched
            QCOMPARE(p.cv(n), n % 2 == 0 ? 100 : 200);
        QCOMPARE(p.cv(254), zero_point);
    }

    // Forward alone: reverse keeps the new project's 0 and 70, and its count CV225 its 0.
    void gear_spreading_forward_leaves_reverse() {
        Project p = fresh();
        p.set_fg_vw(2);
        QCOMPARE(p.cv(230), 0);
        QCOMPARE(p.cv(231), 70);
        QCOMPARE(p.cv(225), 0);
    }

    void boxes_with_fields_data() {
        QTest::addColumn<int>("cv");
        QTest::newRow("blinker") << 147;
        QTest::newRow("bremslicht") << 148;
    }
    void boxes_with_fields() {
        QFETCH(int, cv);
        Project p = fresh();
        // Ticks or unticks the box that belongs to the row's CV.
        auto tick = [&](bool on) {
            if (cv == 147)
                p.set_indicators_auto_off(on);
            else
                p.set_brake_light_afterglow(on);
        };
        // The field holds its own value next to the CV: the new project shows 5 in the field while
        // the unticked CV is 0.
        QCOMPARE(p.cv(cv), 0);
        QCOMPARE(p.txt_cv(cv), 5);
        p.set_txt_cv(cv, 9); // unticked: the CV stays 0 whatever the field shows
        QCOMPARE(p.cv(cv), 0);
        QCOMPARE(p.txt_cv(cv), 9);
        // Ticking copies the field's 9 into the CV, and while ticked the CV follows the field.
        tick(true);
        QCOMPARE(p.cv(cv), 9);
        p.set_txt_cv(cv, 3);
        QCOMPARE(p.cv(cv), 3);
        p.set_txt_cv(cv, 0); // an emptied field while ticked keeps the box ticked
        QVERIFY(cv == 147 ? p.indicators_auto_off() : p.brake_light_afterglow());
        p.set_txt_cv(cv, 12);
        // Unticking writes 0 to the CV but leaves 12 in the field for a later tick.
        tick(false);
        QCOMPARE(p.cv(cv), 0);
        QCOMPARE(p.txt_cv(cv), 12);
    }

    // set_txt_cv marks a change only when the value differs and clamps a negative value to 0;
    // set_cv_raw leaves the mark alone, while a list setter sets it.
    void fields_mark_changes() {
        Project p = fresh();
        QVERIFY(!p.projekt_changed);
        p.set_txt_cv(149, 100); // same value: no change
        QVERIFY(!p.projekt_changed);
        p.set_txt_cv(149, 80);
        QVERIFY(p.projekt_changed);
        QCOMPARE(p.cv(149), 80);
        p.set_txt_cv(216, -4);
        QCOMPARE(p.cv(216), 0);

        p.projekt_changed = false;
        p.set_cv_raw(149, 50);
        QVERIFY(!p.projekt_changed);
        p.set_light_flicker(1);
        QVERIFY(p.projekt_changed);
    }
};

// Runs with a QCoreApplication only; these tests use no widgets.
QTEST_GUILESS_MAIN(TestProjectRules)
#include "tst_project_rules.moc"
