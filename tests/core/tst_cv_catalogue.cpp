/*
 * Checks the CV catalogue and the tables and helpers built on it: which CV numbers belong to a
 * project, their value ranges and bit layouts, switch codes, output columns, and the captions of
 * the selection lists. The module tests feed nautic_for_module either raw arrays or a Project made
 * by new_project, and compare the parameter and position arrays it returns. Values pinned here are
 * also expected by the CV table and new-project tests, so a change to the catalogue usually shows
 * up in several files at once.
 */
#include "core/cv_catalogue.h"
#include "core/new_project.h"
#include "core/project.h"
#include "text/text_table.h"

#include <QtTest>

class TestCvCatalogue : public QObject {
    Q_OBJECT

private slots:
    // Scans 0..299 and collects every number is_project_cv rejects; the expected gaps are 0..99,
    // 143..145, 158, 159, 174..179, 204..209 and everything from 255 on.
    void project_cvs() {
        QList<int> missing;
        for (int cv = 0; cv < 300; ++cv)
            if (!is_project_cv(cv))
                missing << cv;
        QList<int> expected;
        for (int cv = 0; cv < 100; ++cv)
            expected << cv;
        expected << 143 << 144 << 145 << 158 << 159;
        for (int cv = 174; cv <= 179; ++cv)
            expected << cv;
        for (int cv = 204; cv <= 209; ++cv)
            expected << cv;
        for (int cv = 255; cv < 300; ++cv)
            expected << cv;
        QCOMPARE(missing, expected);
        // The 155 numbers 100..254 minus the 17 gaps (3 + 2 + 6 + 6) leave 138 catalogue entries,
        // so adding a CV means changing both the gap list and this count.
        QCOMPARE(int(cv_catalogue_entries().size()), 138);
    }

    void ranges_data() {
        QTest::addColumn<int>("cv");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        // Each row pairs a CV with the inclusive minimum and maximum the catalogue must report for
        // it.
        QTest::newRow("dead band") << 102 << 1 << 30;
        QTest::newRow("hysteresis") << 103 << 1 << 10;
        QTest::newRow("threshold") << 111 << 5 << 100;
        QTest::newRow("pause") << 131 << 1 << 255;
        QTest::newRow("volume") << 149 << 10 << 100;
        QTest::newRow("manual") << 210 << 0 << 255;
        QTest::newRow("switches") << 217 << 4 << 16;
        QTest::newRow("type") << 218 << 0 << 6;
        QTest::newRow("neutral") << 219 << 0 << 5;
        QTest::newRow("flicker") << 222 << 0 << 3;
        QTest::newRow("volume increase") << 223 << 0 << 6;
        QTest::newRow("gears") << 225 << 0 << 4;
    }
    void ranges() {
        QFETCH(int, cv);
        const CvInfo* info = cv_info(cv);
        QVERIFY(info);
        QVERIFY(info->has_range());
        QTEST(info->min, "min");
        QTEST(info->max, "max");
    }

    void no_range() {
        // These CVs must have catalogue entries, because cv_info is dereferenced without a check,
        // yet carry no range.
        for (int cv : {100, 101, 146, 160, 180, 216, 226, 234, 254})
            QVERIFY(!cv_info(cv)->has_range());
    }

    void bit_layouts() {
        // CVs 100 and 101 have one row per bit, 146 and 157 four, 220 two, and a plain value CV
        // such as 149 none; the control string is compared as Latin-1 text.
        QCOMPARE(cv_bits(100).size(), size_t(8));
        QCOMPARE(cv_bits(101).size(), size_t(8));
        QCOMPARE(QString::fromLatin1(cv_bits(101)[7].control), QStringLiteral("opt_modus(2)"));
        QCOMPARE(cv_bits(146).size(), size_t(4));
        QCOMPARE(cv_bits(220).size(), size_t(2));
        QCOMPARE(cv_bits(157).size(), size_t(4));
        // A bit row carries its own CV number, so a row can be taken out of the list without
        // losing which CV it belongs to.
        QCOMPARE(cv_bits(157)[3].cv, 157);
        QCOMPARE(QString::fromLatin1(cv_bits(157)[3].control),
                 QStringLiteral("chk_zufall_fg_ein(8)"));
        QVERIFY(cv_bits(149).empty());
    }

    void schalter_codes() {
        // Codes found in the switch list give their list index; codes not in it, such as 46 and
        // 51, give -1.
        QCOMPARE(list_index_of_schalter_code(33), 22);
        QCOMPARE(list_index_of_schalter_code(65), 0);
        QCOMPARE(list_index_of_schalter_code(0), 32);
        QCOMPARE(list_index_of_schalter_code(103), 31);
        QCOMPARE(list_index_of_schalter_code(46), -1);
        QCOMPARE(list_index_of_schalter_code(51), -1);
        // No switch code has the memory flag bit set, so the flag can be added to a code and taken
        // off again without mixing two codes.
        for (int code : schalter_code)
            QCOMPARE(code & nautic_memory_flag, 0);
    }

    void output_columns() {
        // After sorting, entries 0..ausgang_funktion_count-1 must read 0, 1, 2 and so on, so every
        // function index appears once among the column numbers.
        QList<int> sorted(::output_columns.begin(), ::output_columns.end());
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < ausgang_funktion_count; ++i)
            QCOMPARE(sorted[i], i);
        // The parameter CV of an output does not follow one step: output 2 is at 135 but output 3
        // at 138, and outputs 3..7 then run up to 142.
        QCOMPARE(ausgang_parameter_cv(1), 134);
        QCOMPARE(ausgang_parameter_cv(2), 135);
        QCOMPARE(ausgang_parameter_cv(3), 138);
        QCOMPARE(ausgang_parameter_cv(7), 142);
    }

    void texts_of_the_lists() {
        TextTable texte;
        // Built with the default language; each entry is either a plain table text or a table text
        // followed by a number or sign.
        const QStringList nautic = nautic_list(texte);
        QCOMPARE(nautic.size(), nautic_list_count);
        // The first twelve entries share text 125 with the suffixes 1 to 12.
        QCOMPARE(nautic[0], texte[125] + QStringLiteral(" 1"));
        QCOMPARE(nautic[11], texte[125] + QStringLiteral(" 12"));
        QCOMPARE(nautic[13], texte[51] + QStringLiteral(" 2"));
        QCOMPARE(nautic[22], texte[127]);
        QCOMPARE(nautic[23], texte[128] + QStringLiteral(" +"));
        QCOMPARE(nautic[32], texte[136]);
        // Row 23 gives switch 12 (23 / 2 + 1), so two rows belong to each switch; the label is
        // text 122, the switch number, the position text and a colon.
        QCOMPARE(nautic_row_label(texte, 23),
                 texte[122] + QStringLiteral(" 12 ") + texte[124] + QStringLiteral(":"));
        QCOMPARE(volume_reduction_list(texte).size(), 7);
        QCOMPARE(volume_reduction_list(texte)[2], QStringLiteral("10%"));
        QCOMPARE(light_flicker_list(texte)[3], texte[108]);
        QCOMPARE(gear_list().last(), QStringLiteral("5"));
        QCOMPARE(ausgang_funktion(texte, 12), texte[59] + QStringLiteral(" 2"));
        QCOMPARE(ausgang_funktion(texte, 11), texte[67]);
        QCOMPARE(ausgang_funktion(texte, 14), texte[57]);
        QCOMPARE(neutral_position_caption(texte, 3),
                 QStringLiteral("1,5ms (Norvatec/Robbe/Futaba)"));
        QCOMPARE(nautic_type_caption(texte, 2), texte[39]);
        QCOMPARE(nautic_type_caption(texte, 3), QStringLiteral("Mergen 12-K Multiswitch "));
        QCOMPARE(modus_caption(texte, 0), texte[70]);
    }

    void german_captions() {
        TextTable texte;
        texte.apply_language(TextTable::German);
        // The German strings are only present when the text table has been filled, so the test is
        // skipped otherwise.
        if (texte[125].isEmpty())
            QSKIP("text table not filled");
        QCOMPARE(nautic_list(texte)[13], QStringLiteral("Ausgang 2"));
        QCOMPARE(nautic_list(texte)[23], QStringLiteral("Lautstärke +"));
        QCOMPARE(nautic_row_label(texte, 0), QStringLiteral("Schalter 1 oben:"));
        QCOMPARE(ausgang_funktion(texte, 3), QStringLiteral("Licht  1"));
        QCOMPARE(modus_caption(texte, 2), QStringLiteral("Mixbetrieb"));
    }

    void neutral_pulses() {
        // Indexes 0 to 5 are valid, with 0 giving 0 and 5 giving 170; 6 is out of range and gives
        // -1.
        QCOMPARE(neutral_position_pulse(0), 0);
        QCOMPARE(neutral_position_pulse(1), 130);
        QCOMPARE(neutral_position_pulse(5), 170);
        QCOMPARE(neutral_position_pulse(6), -1);
    }

    void module_parameters_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<int>>("parameter");
        // Each row gives the module type and the eight parameters expected back when the caller
        // passes 1..8.
        QTest::newRow("Norvatec") << 0 << QList<int>{179, 255, 155, 179, 47, 127, 2, 8};
        QTest::newRow("Robbe V2") << 1 << QList<int>{190, 255, 160, 190, 47, 120, 1, 8};
        // Manual and unknown types return the caller's parameters unchanged; every other type
        // replaces them with its own fixed set.
        QTest::newRow("Manuell") << 2 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8};
        QTest::newRow("Mergen 12") << 3 << QList<int>{179, 255, 155, 179, 47, 127, 1, 12};
        QTest::newRow("nauticMC") << 4 << QList<int>{183, 255, 160, 183, 47, 127, 1, 12};
        QTest::newRow("Robbe V1") << 5 << QList<int>{47, 255, 101, 132, 165, 235, 1, 8};
        QTest::newRow("Mergen 16") << 6 << QList<int>{179, 255, 155, 179, 47, 127, 1, 16};
        QTest::newRow("unknown") << 9 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8};
    }
    void module_parameters() {
        QFETCH(int, type);
        QFETCH(QList<int>, parameter);
        std::array<int, 24> codes{};
        const NauticForModule m = nautic_for_module(type, codes, {1, 2, 3, 4, 5, 6, 7, 8});
        QCOMPARE(QList<int>(m.parameter.begin(), m.parameter.end()), parameter);
    }

    // Position e holds 1000 + e so every move is visible; the result by CV 180..203.
    void module_positions_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<int>>("positions");
        QTest::addColumn<QList<int>>("extended");
        QList<int> as_assigned;
        // The same 1000 + e values are put into codes in module_positions, so each expected entry
        // names the input index that must land there.
        for (int e = 0; e < 24; ++e)
            as_assigned << 1000 + e;
        const QList<int> empty(8, 0);
        QTest::newRow("as assigned") << 0 << as_assigned << empty;
        QTest::newRow("nauticMC as assigned") << 4 << as_assigned << empty;
        QList<int> pairs = as_assigned;
        // Types 1 and 5 exchange these CV pairs in both directions, for example the entry for
        // CV180 goes to CV194 and back.
        const int swap[][2] = {{180, 194}, {181, 195}, {182, 192}, {183, 193},
                               {184, 190}, {185, 191}, {186, 188}, {187, 189}};
        for (const auto& t : swap) {
            pairs[t[0] - 180] = 1000 + t[1] - 180;
            pairs[t[1] - 180] = 1000 + t[0] - 180;
        }
        QTest::newRow("pairs V2") << 1 << pairs << empty;
        QTest::newRow("pairs V1") << 5 << pairs << empty;

        QList<int> twelve = as_assigned;
        // Type 3 sends inputs 0..11 to the odd CVs in this order, clears the even CVs 180..194,
        // and leaves the even CVs 196..202 as they were.
        const int target12[] = {181, 183, 187, 185, 189, 191, 193, 195, 199, 197, 203, 201};
        for (int i = 0; i < 12; ++i)
            twelve[target12[i] - 180] = 1000 + i;
        for (int cv = 180; cv <= 194; cv += 2)
            twelve[cv - 180] = 0;
        QTest::newRow("spread 12") << 3 << twelve << empty;
        QCOMPARE(twelve[196 - 180], 1016); // positions 16, 18, 20, 22 stay

        QList<int> sixteen(24, 0);
        // Type 6 starts from an all-zero array and orders its first two targets differently from
        // type 3; inputs 12..15 go to the odd slots of the extended array.
        const int target16[] = {183, 181, 185, 187, 189, 191, 193, 195, 197, 199, 201, 203};
        for (int i = 0; i < 12; ++i)
            sixteen[target16[i] - 180] = 1000 + i;
        QTest::newRow("spread 16")
            << 6 << sixteen << QList<int>{0, 1012, 0, 1013, 0, 1014, 0, 1015};
    }
    void module_positions() {
        QFETCH(int, type);
        QFETCH(QList<int>, positions);
        QFETCH(QList<int>, extended);
        std::array<int, 24> codes{};
        for (int e = 0; e < 24; ++e)
            codes[e] = 1000 + e;
        const NauticForModule m = nautic_for_module(type, codes, {});
        QCOMPARE(QList<int>(m.positions.begin(), m.positions.end()), positions);
        QCOMPARE(QList<int>(m.extended.begin(), m.extended.end()), extended);
    }

    void module_from_project() {
        Project p;
        new_project(p);
        // Entry 0 of the switch list is set with memory requested, then changed to entry 2 with
        // memory requested again, so only the second request should stick.
        p.set_nautic_list(0, 0);
        p.set_nautic_memory(0, true); // Zusatzsound 1 refuses memory
        p.set_nautic_list(0, 2);
        p.set_nautic_memory(0, true);
        p.set_nautic_type(1);
        const NauticForModule m = nautic_for_module(p);
        // Type 1 swaps CV180 with CV194, so switch row 0 arrives at index 14; CV181 swaps with
        // CV195, which is why index 15 holds 34, the default that new_project gives CV181.
        QCOMPARE(m.positions[194 - 180], 67 + nautic_memory_flag); // the memory flag travels along
        QCOMPARE(m.positions[195 - 180], 34);
        QCOMPARE(m.parameter[0], 190);
        p.set_nautic_type(2);
        // For the manual type the parameters come from the project; 177 is the default that
        // new_project puts into CV210.
        QCOMPARE(nautic_for_module(p).parameter[0], 177);
    }
};

QTEST_GUILESS_MAIN(TestCvCatalogue)
#include "tst_cv_catalogue.moc"
