/*
 * Builds a new project by running the model's setters in a fixed order: slots, channels, modes,
 * lights and switches, then drive values. File names and both change flags are cleared last, after
 * every setter has run. The three exported helpers are also called by that sequence.
 */
#include "core/new_project.h"

#include "core/project.h"
#include "core/slot_table.h"

namespace {

// Writes consecutive CVs from `first`: set_fields(p, 210, {177, 235}) sets CV210 to 177 and CV211
// to 235.
void set_fields(Project& p, int first, std::initializer_list<int> values) {
    int n = first;
    for (int v : values)
        p.set_txt_cv(n++, v);
}

// List index of multi-switch entry e in a new project.
int default_nautic_list_index(int e) {
    if (e == 0)
        return 22; // "Fahrsound ein"
    // Entry 3 gives 14; entry 10 gives 2.
    if (e <= 7)
        return 11 + e; // "Ausgang 1" to "Ausgang 7"
    if (e <= 15)
        return e - 8; // "Zusatzsound 1" to "Zusatzsound 8"
    return 25;        // "IR: Servo 1 links"
}

} // namespace

void set_default_outputs(Project& p) {
    p.set_ausgang_funktion(1, 0);
    p.set_ausgang_funktion(2, 0);
    for (int ausgang = 3; ausgang <= 7; ++ausgang)
        p.set_ausgang_funktion(ausgang, ausgang);
}

void set_default_nautic_entries(Project& p, int last_entry) {
    // The loop also stops at nautic_count, so a last_entry past the list sets only the entries
    // that exist, and a negative one sets none.
    for (int e = 0; e <= last_entry && e < Project::nautic_count; ++e)
        p.set_nautic_list(e, default_nautic_list_index(e));
}

void set_default_nautic_manual(Project& p) {
    set_fields(p, 210, {177, 235, 155, 177, 47, 127, 2, 8});
}

namespace {

// The pieces of a new project, in the order the user's command sets them.
void empty_slots(Project& p) {
    // Slots run from 1 to slot_count inclusive. Each keeps its default description but loses its
    // file, analysis, mode and output.
    for (int n = 1; n <= Project::slot_count; ++n) {
        SoundSlot& s = p.slot(n);
        s.beschreibung = slot_beschreibung_default(n);
        s.filename.clear();
        s.clear_analysis();
        s.mode = 0;
        s.ausgang = 0;
    }
}

void default_channels(Project& p) {
    p.set_txt_cv(102, 5);
    p.set_txt_cv(103, 5);
    // Twelve values for CV104 to CV115: 60, 20, 20, 60 repeated three times.
    set_fields(p, 104, {60, 20, 20, 60, 60, 20, 20, 60, 60, 20, 20, 60});
    for (int n = 116; n <= 131; ++n)
        p.set_txt_cv(n, 1);
    p.set_txt_cv(132, 15);
    p.set_txt_cv(133, 5);

    set_default_outputs(p);

    p.set_txt_cv(134, 20);
    p.set_txt_cv(135, 20);
    for (int n = 138; n <= 142; ++n)
        p.set_txt_cv(n, 20);
    p.set_txt_cv(136, 4);
    p.set_txt_cv(137, 4);
}

void default_modes(Project& p) {
    p.set_modus(Project::Digital);
    p.set_prop2(0);

    p.set_chk_cv100(2, false);
    p.set_chk_cv100(3, false);
    p.set_chk_cv100(5, true);
    p.set_chk_cv100(6, true);
    p.set_chk_cv100(7, true);

    p.set_chk_cv101(0, false);
    p.set_prop3(0);
    p.set_chk_cv101(2, false);
    p.set_chk_cv101(3, true);
    p.set_chk_cv101(4, false);
    p.set_chk_cv101(6, false);

    // CV146 boxes are indexed from 0, random entries from 1 to zufall_count, each with bits 0 to
    // 3.
    for (int channel = 0; channel < 4; ++channel)
        p.set_chk_cv146(channel, false);

    for (int k = 1; k <= Project::zufall_count; ++k)
        for (int b = 0; b < 4; ++b)
            p.set_zufall(k, b, false);
}

void default_lights_and_switches(Project& p) {
    p.set_indicators_auto_off(false);
    p.set_txt_cv(147, 5);
    p.set_brake_light_afterglow(false);
    p.set_txt_cv(148, 5);
    p.set_txt_cv(149, 100);

    for (int e = 0; e < Project::nautic_count; ++e)
        p.set_nautic_memory(e, false);

    set_default_nautic_entries(p, Project::nautic_count - 1);
    set_default_nautic_manual(p);

    p.set_nautic_type(0);
    p.set_neutral_position(3);

    p.set_chk_cv220(0, false);
    p.set_txt_cv(221, 10);
    p.set_chk_cv220(1, false);
}

void default_drive(Project& p) {
    p.set_volume_reduction(2);
    p.set_light_flicker(0);
    p.set_fg_vw(0);
    p.set_fg_rw(0);

    // CV226 to CV233 come from the list. CV234 to CV253 alternate, even CVs 100 and odd ones 200,
    // so CV234 is 100 and CV235 is 200.
    set_fields(p, 226, {255, 190, 210, 230, 0, 70, 50, 30});
    for (int n = 234; n <= 253; ++n)
        p.set_txt_cv(n, n % 2 == 0 ? 100 : 200);
    p.set_txt_cv(254, 127);
}

} // namespace

void new_project(Project& p) {
    empty_slots(p);
    default_channels(p);
    default_modes(p);
    default_lights_and_switches(p);
    default_drive(p);

    // Cleared after all the setters, so both flags end false whatever the setters set.
    p.projektdatei.clear();
    p.projektordner.clear();
    p.sounddaten_changed = false;
    p.projekt_changed = false;
}
