// The configuration pages: bindings to the CVs, the rules that clicks run, the states they
// derive, the captions, and the checks of the number fields.

#include "core/cv_catalogue.h"
#include "core/project.h"
#include "tst_config_window.h"
#include "ui/main/config_cv_field.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLayout>
#include <QProcess>
#include <QRadioButton>
#include <QSignalSpy>

#include "core/project_file_writer.h"
#include "support/fake_frontend.h"
#include "support/file_bytes.h"

// Drives a ConfigWindow through its named controls, then checks the project values, enabled and
// hidden states, captions, layout and messages that follow. Each test starts from a fresh window
// made in init().
class TestConfigPages : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ConfigWindow> w;

    // Fields are found by the object name "txt_cv(N)", where N is the CV the field edits.
    CvField* field(int cv) { return w->find<CvField>(QStringLiteral("txt_cv(%1)").arg(cv)); }
    bool enabled(const QString& name) { return w->find<QWidget>(name)->isEnabled(); }
    void click(const QString& name) { w->find<QAbstractButton>(name)->click(); }
    // Types into a field and leaves it for another control, as the user does.
    void type_and_leave(int cv, const QString& text, QWidget* next) {
        CvField* f = field(cv);
        f->setFocus();
        // Selecting everything first makes the typed text replace the old value.
        f->selectAll();
        QTest::keyClicks(f, text);
        // keyClicks types nothing for an empty string, so a backspace deletes the selection and
        // leaves the field empty.
        if (text.isEmpty())
            QTest::keyClick(f, Qt::Key_Backspace);
        // Moving the focus away is what runs the field's leave check.
        next->setFocus();
    }

private slots:
    void init() { w = std::make_unique<ConfigWindow>(); }
    // Dropping the window after each test keeps its dialogs, messages and edits from reaching the
    // next test.
    void cleanup() { w.reset(); }

    void every_catalogue_control_exists() {
        // Every number field, check box and option the catalogue names is on a page.
        for (const CvInfo& info : cv_catalogue_entries()) {
            const QString control = QString::fromUtf8(info.control);
            // Only number fields are checked here; the loops below cover check boxes, options and
            // lists.
            if (control.startsWith(QStringLiteral("txt_cv(")))
                QVERIFY2(field(info.cv), qPrintable(control));
        }
        // Bit controls are checked only for these CVs, and among those only the check boxes.
        for (int cv : {100, 101, 146, 220, 150, 157})
            for (const CvBitInfo& bit : cv_bits(cv)) {
                const QString control = QString::fromUtf8(bit.control);
                if (control.startsWith(QStringLiteral("chk_")))
                    QVERIFY2(w->find<QCheckBox>(control), qPrintable(control));
            }
        // Each of the seven outputs needs one option for every output function.
        for (int n = 1; n <= 7; ++n)
            for (int f = 0; f < ausgang_funktion_count; ++f)
                QVERIFY(w->find<QRadioButton>(QStringLiteral("opt_ausg%1(%2)").arg(n).arg(f)));
        for (int e = 0; e < Project::nautic_count; ++e)
            QVERIFY(w->find<QComboBox>(QStringLiteral("cmb_nautic(%1)").arg(e)));
    }

    // A control changes its CV (the bits under `mask`) and marks the change; a project
    // holding the value shows it in the control.
    void binding_round_trip_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("value"); // 1 tick, option: unused, list: index, field: number
        QTest::addColumn<int>("cv");
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("expected");
        // Example: ticking chk_cv100(3) must set bit 0x08 of CV 100.
        QTest::newRow("check bit") << "chk_cv100(3)" << 1 << 100 << 0x08 << 0x08;
        QTest::newRow("inverted channel") << "chk_cv146(2)" << 1 << 146 << 0x04 << 0x04;
        QTest::newRow("random sound on") << "chk_zufall_fg_ein(3)" << 1 << 152 << 0x08 << 0x08;
        QTest::newRow("random sound off") << "chk_zufall_fg_aus(1)" << 1 << 150 << 0x04 << 0x04;
        QTest::newRow("engine auto on") << "chk_cv220(0)" << 1 << 220 << 0x01 << 0x01;
        QTest::newRow("error correction") << "chk_cv101(6)" << 1 << 101 << 0x40 << 0x40;
        QTest::newRow("neutral position") << "opt_neutralstellung(4)" << 0 << 219 << 0xFF << 4;
        QTest::newRow("impulse output 3") << "opt_ausg3(14)" << 0 << 165 << 0xFF << 0x40;
        QTest::newRow("light 2 output 7") << "opt_ausg7(12)" << 0 << 173 << 0xFF << 0x10;
        QTest::newRow("multi-switch type") << "opt_nautic_typ(6)" << 0 << 218 << 0xFF << 6;
        QTest::newRow("volume increase") << "cmb_lautstaerkereduzierung" << 4 << 223 << 0xFF << 4;
        QTest::newRow("light flicker") << "cmb_lichtflackern" << 2 << 222 << 0xFF << 2;
        QTest::newRow("switch entry") << "cmb_nautic(5)" << 20 << 185 << 0xFF << 42;
        QTest::newRow("volume") << "txt_cv(149)" << 55 << 149 << 0xFFFF << 55;
        QTest::newRow("switch count") << "txt_cv(217)" << 12 << 217 << 0xFFFF << 12;
        QTest::newRow("pause max") << "txt_cv(131)" << 200 << 131 << 0xFFFF << 200;
    }
    void binding_round_trip() {
        QFETCH(QString, control);
        QFETCH(int, value);
        QFETCH(int, cv);
        QFETCH(int, mask);
        QFETCH(int, expected);
        QWidget* c = w->find<QWidget>(control);
        QVERIFY(c);
        // The CV must not hold the expected bits yet, or the later check would pass without the
        // control doing anything.
        QVERIFY((w->project().cv(cv) & mask) != expected);

        // Options and check boxes are both QAbstractButton and are clicked, so for them `value` is
        // unused.
        auto* box = qobject_cast<QAbstractButton*>(c);
        auto* list = qobject_cast<QComboBox*>(c);
        auto* edit = qobject_cast<CvField*>(c);
        if (box)
            box->click();
        else if (list)
            list->setCurrentIndex(value);
        else
            edit->setText(QString::number(value));
        // Example: the row "switch entry" picks list index 20 and expects 42 in CV 185, so the
        // index and the stored value differ.
        QCOMPARE(w->project().cv(cv) & mask, expected);
        QVERIFY(w->project().projekt_changed);
        // After an edit, the status text must begin with text entry 233.
        QVERIFY(w->status().startsWith(w->texte()[233]));

        // The check below expects the control to lose the edited value, so this reload does not
        // keep the edit.
        w->reload([](Project&) {});
        QVERIFY(box    ? !box->isChecked()
                : list ? list->currentIndex() != value
                       : edit->value() != value);
        // Only the bits under `mask` are replaced; with CV 100 and 0x08, bit 3 is set and the
        // others stay as they are.
        w->reload([&](Project& p) { p.set_cv_raw(cv, (p.cv(cv) & ~mask) | expected); });
        if (box)
            QVERIFY(box->isChecked());
        else if (list)
            QCOMPARE(list->currentIndex(), value);
        else
            QCOMPARE(edit->text(), QString::number(value));
        QVERIFY(!w->project().projekt_changed); // showing a project is no edit
    }

    void analog_operation_greys_and_fixes_zero_point() {
        // The test starts with mode option 1, the swap box ticked and CV 254 at 100, so that
        // switching to analog has something to clear.
        click("opt_modus(1)");
        click("chk_cv101(0)");
        field(254)->setText("100");
        QVERIFY(w->find<QCheckBox>("chk_cv101(0)")->isChecked());

        // Option 0 is the analog mode, as the project check below confirms. It must untick and
        // grey the swap box, grey thresholds 104 to 115 and force CV 254 to 127.
        click("opt_modus(0)");
        auto* swap = w->find<QCheckBox>("chk_cv101(0)");
        QVERIFY(!swap->isChecked());
        QVERIFY(!swap->isEnabled());
        for (int cv = 104; cv <= 115; ++cv)
            QVERIFY2(!field(cv)->isEnabled(), qPrintable(QString::number(cv)));
        QVERIFY(!enabled("Label1(2)"));
        for (int i = 0; i < 3; ++i)
            QVERIFY(!enabled(QStringLiteral("opt_prop3(%1)").arg(i)));
        QVERIFY(!enabled("chk_cv100(5)"));
        QCOMPARE(field(254)->text(), QStringLiteral("127"));
        QVERIFY(w->project().modus_analog());

        click("opt_modus(2)"); // mix: thresholds back, swap still off
        QVERIFY(field(104)->isEnabled());
        QVERIFY(!swap->isEnabled());
        QVERIFY(enabled("opt_prop3(1)"));
        QVERIFY(w->project().modus_mix() && w->project().modus_digital());
    }

    void two_motors_and_channel_2_thresholds() {
        // Two motors grey the first four thresholds and leave 108 onward editable.
        click("opt_prop2(1)");
        for (int cv = 104; cv <= 107; ++cv)
            QVERIFY(!field(cv)->isEnabled());
        QVERIFY(!enabled("Label1(5)"));
        QVERIFY(field(108)->isEnabled());
        QVERIFY(enabled("chk_cv101(4)") && enabled("chk_cv220(1)"));

        click("opt_modus(1)"); // whichever rule ran last decides
        QVERIFY(field(104)->isEnabled());
        // Clicking it again reapplies its rule over the mode's rule.
        click("opt_prop2(1)");
        QVERIFY(!field(107)->isEnabled());
        click("opt_prop2(0)");
        QVERIFY(field(107)->isEnabled());
        // With one motor again, chk_cv101(4) is greyed once more.
        QVERIFY(!enabled("chk_cv101(4)"));
    }

    void output_function_shows_its_parameter() {
        auto* caption = w->find<QLabel>("lab_ausg_para(3)");
        // The field is set before the function changes, to show that hiding the field keeps its
        // value.
        field(138)->setText("77");
        click("opt_ausg3(14)");
        QCOMPARE(caption->text(), QStringLiteral("Impulslänge:"));
        QVERIFY(!field(138)->isHidden());
        click("opt_ausg3(0)");
        // Function 0 has no parameter, so the caption is empty and the field is hidden.
        QVERIFY(caption->text().isEmpty());
        QVERIFY(field(138)->isHidden());
        QCOMPARE(w->project().cv(138), 77); // kept, still saved
        click("opt_ausg1(11)");
        // Output 1 with function 11 takes its caption from text entry 111.
        QCOMPARE(w->find<QLabel>("lab_ausg_para(1)")->text(), w->texte()[111]);
    }

    // The outputs' rows keep one pitch whether or not a row shows its parameter field.
    void output_rows_keep_one_pitch_data() { captions_fit_data(); }
    void output_rows_keep_one_pitch() {
        QFETCH(int, sprache);
        w->window->apply_language(sprache);
        QVERIFY(w->show_tab(3));
        // Row positions are read from the vertical centres of the seven Label2 captions.
        const auto centres = [this] {
            QList<int> ys;
            for (int n = 0; n < 7; ++n)
                ys.append(
                    w->find<QWidget>(QStringLiteral("Label2(%1)").arg(n))->geometry().center().y());
            return ys;
        };
        const QList<int> plain = centres();
        // Two rows gain a parameter caption and field; the other rows stay plain.
        click("opt_ausg2(1)");  // "blinkend"
        click("opt_ausg5(14)"); // "Impuls"
        for (const char* caption : {"lab_ausg_para(2)", "lab_ausg_para(5)"})
            QVERIFY(!w->find<QLabel>(caption)->text().isEmpty());
        // Lets the layout react to the newly shown fields before the positions are read again.
        QApplication::processEvents();
        const QList<int> mixed = centres();
        QCOMPARE(mixed, plain);
        // Every gap must match the first gap within one pixel; centres 20, 50 and 80 give gaps of
        // 30 and 30.
        for (int n = 2; n < 7; ++n)
            QVERIFY2(qAbs((mixed[n] - mixed[n - 1]) - (mixed[1] - mixed[0])) <= 1,
                     qPrintable(QStringLiteral("row %1").arg(n + 1)));
    }

    void infrared_greys_only_the_output_4_label() {
        // Ticking chk_cv101(2) greys only the output 4 label, while that output's options stay
        // usable.
        click("chk_cv101(2)");
        QVERIFY(!enabled("Label2(3)"));
        QVERIFY(enabled("Label2(2)"));
        QVERIFY(enabled("opt_ausg4(0)"));
        click("chk_cv101(2)");
        QVERIFY(enabled("Label2(3)"));
    }

    void multi_switch_type_shows_rows_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("manual");
        // Type 3 shows 12 rows, type 2 shows all 24 plus the manual frame, and type 5 shows 16.
        QTest::newRow("Mergen 12") << 3 << 12 << false;
        QTest::newRow("manual") << 2 << 24 << true;
        QTest::newRow("Robbe V1") << 5 << 16 << false;
    }
    void multi_switch_type_shows_rows() {
        QFETCH(int, type);
        QFETCH(int, rows);
        QFETCH(bool, manual);
        click(QStringLiteral("opt_nautic_typ(%1)").arg(type));
        for (int e = 0; e < 24; ++e)
            QCOMPARE(w->find<QWidget>(QStringLiteral("pic_nautic(%1)").arg(e))->isHidden(),
                     e >= rows);
        QCOMPARE(w->find<QWidget>("fra_nautic_manuell")->isHidden(), !manual);
        // Option 4 stays hidden whichever type is chosen.
        QVERIFY(w->find<QWidget>("opt_nautic_typ(4)")->isHidden());
    }

    void switch_item_decides_the_memory_box() {
        auto* list = w->find<QComboBox>("cmb_nautic(0)");
        auto* memory = w->find<QCheckBox>("chk_nautic_memory(0)");
        list->setCurrentIndex(12); // "Ausgang 1"
        // The box can only be ticked while the chosen item allows it.
        memory->click();
        QVERIFY(memory->isChecked());
        list->setCurrentIndex(23); // volume up
        // A volume item unticks the memory box and greys it.
        QVERIFY(!memory->isChecked());
        QVERIFY(!memory->isEnabled());
        QCOMPARE(list->currentText(), w->texte()[128] + " +");
        list->setCurrentIndex(12);
        QVERIFY(memory->isEnabled());
        // Going back to an output item enables the box again but does not restore its tick.
        QVERIFY(!memory->isChecked());
    }

    void channel_3_mode_indicator() {
        QVERIFY(w->show_tab(3));
        auto* shape = w->find<QWidget>("shp_ekmfa");
        // The indicator stays hidden in the default channel 3 mode and appears with option 1.
        QVERIFY(shape->isHidden());
        click("opt_prop3(1)");
        QVERIFY(!shape->isHidden());
        QCOMPARE(w->find<QLabel>("lab_ekmfa")->text(), QStringLiteral("EKMFA"));
        click("opt_prop3(2)");
        QCOMPARE(w->find<QLabel>("lab_ekmfa")->text(), QStringLiteral("Nautic"));
        QVERIFY(w->project().prop3_nautic());
    }

    void sound_notice_stays_in_place() {
        w->window->mark_sounddaten_changed();
        const QString notice = w->status();
        click("chk_cv100(2)");
        // The configuration edit marks the project changed but leaves the earlier sound notice in
        // the status line.
        QCOMPARE(w->status(), notice);
        QVERIFY(w->project().projekt_changed);
    }

    void captions_follow_the_language() {
        w->window->apply_language(2);
        QCOMPARE(w->find<QLabel>("Label4(23)")->text(), QStringLiteral("Interr. 12 bas:"));
        QCOMPARE(w->find<QComboBox>("cmb_nautic(7)")->itemText(23), QStringLiteral("Volume +"));
        QCOMPARE(w->find<QGroupBox>("fra_fahrstufen_1")->title(), w->texte()[42]);
        w->window->apply_language(1);
        QCOMPARE(w->find<QLabel>("Label1(51)")->text(), QStringLiteral("Gears forward:"));
        QCOMPARE(w->find<QAbstractButton>("opt_modus(0)")->text(), w->texte()[70]);
        // Changing the language rewrites the captions without counting as an edit.
        QVERIFY(!w->project().projekt_changed);
    }

    // Every caption of every page is as wide as it needs in each language. With
    // TONLOTSE_SCREENSHOT_DIR set, each page is also saved as a picture there.
    void captions_fit_data() {
        QTest::addColumn<int>("sprache");
        QTest::newRow("de") << 0;
        QTest::newRow("en") << 1;
        QTest::newRow("fr") << 2;
    }
    void captions_fit() {
        QFETCH(int, sprache);
        w->window->apply_language(sprache);
        click("opt_nautic_typ(2)"); // all rows and the manual frame
        const QString shots = qEnvironmentVariable("TONLOTSE_SCREENSHOT_DIR");
        const char* codes[] = {"de", "en", "fr"};
        for (int tab = 1; tab <= 6; ++tab) {
            QVERIFY(w->show_tab(tab));
            QWidget* page = w->window->config_tabs()->widget(tab - 1);
            const auto captions = page->findChildren<QWidget*>();
            for (QWidget* c : captions) {
                // Hidden controls have no meaningful width, so they are skipped.
                if (!c->isVisible())
                    continue;
                const bool caption = qobject_cast<QLabel*>(c) || qobject_cast<QAbstractButton*>(c);
                // Labels and buttons must be at least as wide as their size hint, or their text
                // would be cut.
                if (caption)
                    QVERIFY2(c->width() >= c->sizeHint().width(),
                             qPrintable(c->objectName() + " in tab " + QString::number(tab)));
                // A group box only needs room for its title text, measured with its own font.
                if (auto* frame = qobject_cast<QGroupBox*>(c))
                    QVERIFY2(frame->width() >=
                                 frame->fontMetrics().horizontalAdvance(frame->title()),
                             qPrintable(frame->objectName()));
            }
            // Laid-out controls side by side never cover each other (a caption over a field).
            for (QWidget* a : captions) {
                // Only siblings placed by a layout are compared; controls whose parent has no
                // layout are skipped.
                if (!a->isVisible() || !a->parentWidget() || !a->parentWidget()->layout())
                    continue;
                for (QWidget* b : captions) {
                    // Comparing pointers visits each pair once and never compares a control with
                    // itself.
                    if (a >= b || !b->isVisible() || b->parentWidget() != a->parentWidget())
                        continue;
                    QVERIFY2(!a->geometry().intersects(b->geometry()),
                             qPrintable(a->objectName() + " / " + b->objectName() + " in tab " +
                                        QString::number(tab)));
                }
            }
            // Pictures are named konfig_<language code>_<tab>.png, and the code is taken from
            // codes by the language number.
            if (!shots.isEmpty())
                w->window->grab().save(
                    QStringLiteral("%1/konfig_%2_%3.png").arg(shots, codes[sprache]).arg(tab));
        }
    }

    void key_filter_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");
        QTest::newRow("letter") << "a"
                                << "12";
        QTest::newRow("minus") << "-"
                               << "12";
        QTest::newRow("comma") << ","
                               << "12";
        QTest::newRow("blank") << " "
                               << "12";
        QTest::newRow("digit") << "7"
                               << "127";
    }
    void key_filter() {
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        CvField* f = field(149);
        // The cursor is at the end, so an accepted key is appended: "7" gives "127", while a
        // letter, minus, comma or blank is dropped and leaves "12".
        f->setText("12");
        f->setCursorPosition(2);
        QTest::keyClicks(f, keys);
        QCOMPARE(f->text(), expected);
        QTest::keyClick(f, Qt::Key_Backspace);
        // Backspace then removes the last character, so "12" becomes "1" and "127" becomes "12".
        QCOMPARE(f->text(), expected.left(expected.size() - 1));
    }

    void range_check_on_leaving_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("cv");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("range"); // empty: no message
        // The number of the text entry that ends the message after the range.
        QTest::addColumn<int>("tail");
        QTest::newRow("volume 5") << 1 << 149 << "5"
                                  << "10 - 100" << 330;
        QTest::newRow("volume 100") << 1 << 149 << "100"
                                    << "" << 0;
        QTest::newRow("pause 300") << 4 << 117 << "300"
                                   << "1 - 255" << 329;
        QTest::newRow("empty threshold") << 2 << 104 << ""
                                         << "5 - 100" << 330;
        QTest::newRow("empty sync min") << 5 << 210 << ""
                                        << "" << 0;
        QTest::newRow("sync bits 256") << 5 << 216 << "256"
                                       << "0 - 255" << 330;
        QTest::newRow("hysteresis 11") << 6 << 103 << "11"
                                       << "1 - 10" << 330;
        QTest::newRow("switch count 3") << 5 << 217 << "3"
                                        << "4 - 16" << 330;
    }
    void range_check_on_leaving() {
        QFETCH(int, tab);
        QFETCH(int, cv);
        QFETCH(QString, text);
        QFETCH(QString, range);
        QFETCH(int, tail);
        // The tab 5 fields are only reachable while the manual frame is shown.
        if (tab == 5)
            click("opt_nautic_typ(2)"); // the manual frame
        QVERIFY(w->show_tab(tab));
        // One control per tab to move the focus to; tab 3 has no row, so its slot is empty.
        const char* next[] = {"chk_cv101(0)",        "chk_cv146(0)", "",
                              "chk_zufall_stand(1)", "chk_cv101(6)", "chk_cv100(7)"};
        type_and_leave(cv, text, w->find<QWidget>(next[tab - 1]));
        // An empty range column means the value is accepted, so no message may appear.
        if (range.isEmpty()) {
            QVERIFY(w->dialogs.messages.isEmpty());
            return;
        }
        QCOMPARE(w->dialogs.messages.size(), 1);
        const auto& m = w->dialogs.messages.first();
        QCOMPARE(m.title, w->texte()[331]);
        // Example: volume 5 gives entry 328, then "10 - 100", then entry 330.
        QCOMPARE(m.text, w->texte()[328] + range + w->texte()[tail]);
        QCOMPARE(m.icon, MsgIcon::Critical);
        // A rejected value keeps the focus in its field.
        QCOMPARE(QApplication::focusWidget(), field(cv));
        QCOMPARE(field(cv)->text(), text); // nothing corrected
    }

    void random_pauses_stay_paired() {
        QVERIFY(w->show_tab(4));
        // CV 118 starts at 40, so the pair is out of order once 20 is typed into 119.
        field(118)->setText("40");
        type_and_leave(119, "20", field(120));
        // Typing a smaller value into 119 pulls 118 down to match it.
        QCOMPARE(field(118)->text(), QStringLiteral("20"));
        type_and_leave(118, "90", field(120));
        // Typing a larger value into 118 pushes 119 up, both in the field and in the project.
        QCOMPARE(field(119)->text(), QStringLiteral("90"));
        QCOMPARE(w->project().cv(119), 90);
        type_and_leave(119, "95", field(120)); // in order: the partner stays
        QCOMPARE(field(118)->text(), QStringLiteral("90"));
        // The pair is adjusted without any message.
        QVERIFY(w->dialogs.messages.isEmpty());
    }

    void saved_project_equals_the_model_and_the_cli() {
        // Edits on the pages save the same file as the same setters without a window, and
        // the command line reads and writes that file unchanged.
        click("opt_modus(2)");
        click("opt_ausg5(3)");
        w->find<QComboBox>("cmb_nautic(3)")->setCurrentIndex(24);
        field(149)->setText("80");
        click("chk_bremslichtnachleuchten");
        field(148)->setText("7");
        w->find<QComboBox>("cmb_fg_vw")->setCurrentIndex(3);
        const QString from_window = w->dir.filePath("window.skp");
        // The file is saved through the window session's own commands.
        QVERIFY(w->session.commands().write_project(from_window));

        // The same edits are made through the model's setters on a new project, and the two saved
        // files must match byte for byte.
        Project q;
        new_project(q);
        q.set_modus(Project::Mix);
        q.set_ausgang_funktion(5, 3);
        q.set_nautic_list(3, 24);
        q.set_txt_cv(149, 80);
        q.set_brake_light_afterglow(true);
        q.set_txt_cv(148, 7);
        q.set_fg_vw(3);
        FakeFrontend frontend;
        const QString from_model = w->dir.filePath("model.skp");
        QVERIFY(write_project(q, from_model, frontend, w->texte()));
        QCOMPARE(test_files::read_bytes(from_window), test_files::read_bytes(from_model));

        const QString cli = QStringLiteral(TONLOTSE_BIN_DIR "/tonlotse-cli");
        if (!QFileInfo::exists(cli))
            return; // the command line is not built in this tree
        const QString from_cli = w->dir.filePath("cli.skp");
        // The command line must exit with 0 and write the file back unchanged.
        QCOMPARE(QProcess::execute(cli, {"save", from_window, from_cli}), 0);
        QCOMPARE(test_files::read_bytes(from_cli), test_files::read_bytes(from_window));
    }

    void flash_count_field_keeps_its_number_while_unticked() {
        field(147)->setText("5");
        // While the box is unticked, the CV stays 0 even though the field shows 5.
        QCOMPARE(w->project().cv(147), 0);
        click("chk_blinker_auto_off");
        // Ticking copies the field's number into the CV; unticking sets the CV back to 0 but keeps
        // the text.
        QCOMPARE(w->project().cv(147), 5);
        click("chk_blinker_auto_off");
        QCOMPARE(w->project().cv(147), 0);
        QCOMPARE(field(147)->text(), QStringLiteral("5"));
    }
};

QTEST_MAIN(TestConfigPages)
#include "tst_config_pages.moc"
