/*
 * Holds the static tables behind the configuration page: one row per CV with its German caption
 * and the controls that show it, bit rows for the packed CVs, and the nautic switch types,
 * together with the lookups and caption builders that read them. cv_info finds a row by binary
 * search, cv_bits returns a slice of the bit tables, and the caption functions map control indices
 * to entries of the TextTable. nautic_for_module turns the project's 24 switch codes and eight
 * manual parameters into positions and parameters for the module, reordering them as the chosen
 * type demands.
 */
#include "core/cv_catalogue.h"

#include "core/project.h"
#include "text/text_table.h"

#include <algorithm>

namespace {

// Rows must stay sorted by ascending CV with no duplicates, because cv_info searches them with
// lower_bound; CVs without a row, such as 143–145 or 204–209, get a null answer from cv_info.
constexpr CvInfo catalogue[] = {
    {100, "gepackte Schalter, siehe Bits", "opt_modus, chk_cv100, opt_prop2", 225, 1, 0},
    {101, "gepackte Schalter, siehe Bits", "chk_cv101, opt_prop3, opt_modus(2)", 8, 1, 0},
    {102, "Nullpunkttotbereich:", "txt_cv(102)", 5, 1, 30},
    {103, "Hystersis Stand/Fahrt/Gänge:", "txt_cv(103)", 5, 1, 10},
    {104, "Kanal #2 - Schwelle 1:", "txt_cv(104)", 60, 5, 100},
    {105, "Kanal #2 - Schwelle 2:", "txt_cv(105)", 20, 5, 100},
    {106, "Kanal #2 - Schwelle 3:", "txt_cv(106)", 20, 5, 100},
    {107, "Kanal #2 - Schwelle 4:", "txt_cv(107)", 60, 5, 100},
    {108, "Kanal #3 - Schwelle 1:", "txt_cv(108)", 60, 5, 100},
    {109, "Kanal #3 - Schwelle 2:", "txt_cv(109)", 20, 5, 100},
    {110, "Kanal #3 - Schwelle 3:", "txt_cv(110)", 20, 5, 100},
    {111, "Kanal #3 - Schwelle 4:", "txt_cv(111)", 60, 5, 100},
    {112, "Kanal #4 - Schwelle 1:", "txt_cv(112)", 60, 5, 100},
    {113, "Kanal #4 - Schwelle 2:", "txt_cv(113)", 20, 5, 100},
    {114, "Kanal #4 - Schwelle 3:", "txt_cv(114)", 20, 5, 100},
    {115, "Kanal #4 - Schwelle 4:", "txt_cv(115)", 60, 5, 100},
    {116, "Zufallsound 1: min. Pause (Sek.)", "txt_cv(116)", 1, 1, 255},
    {117, "Zufallsound 1: max. Pause (Sek.)", "txt_cv(117)", 1, 1, 255},
    {118, "Zufallsound 2: min. Pause (Sek.)", "txt_cv(118)", 1, 1, 255},
    {119, "Zufallsound 2: max. Pause (Sek.)", "txt_cv(119)", 1, 1, 255},
    {120, "Zufallsound 3: min. Pause (Sek.)", "txt_cv(120)", 1, 1, 255},
    {121, "Zufallsound 3: max. Pause (Sek.)", "txt_cv(121)", 1, 1, 255},
    {122, "Zufallsound 4: min. Pause (Sek.)", "txt_cv(122)", 1, 1, 255},
    {123, "Zufallsound 4: max. Pause (Sek.)", "txt_cv(123)", 1, 1, 255},
    {124, "Zufallsound 5: min. Pause (Sek.)", "txt_cv(124)", 1, 1, 255},
    {125, "Zufallsound 5: max. Pause (Sek.)", "txt_cv(125)", 1, 1, 255},
    {126, "Zufallsound 6: min. Pause (Sek.)", "txt_cv(126)", 1, 1, 255},
    {127, "Zufallsound 6: max. Pause (Sek.)", "txt_cv(127)", 1, 1, 255},
    {128, "Zufallsound 7: min. Pause (Sek.)", "txt_cv(128)", 1, 1, 255},
    {129, "Zufallsound 7: max. Pause (Sek.)", "txt_cv(129)", 1, 1, 255},
    {130, "Zufallsound 8: min. Pause (Sek.)", "txt_cv(130)", 1, 1, 255},
    {131, "Zufallsound 8: max. Pause (Sek.)", "txt_cv(131)", 1, 1, 255},
    {132, "Empfindlichkeit Bremsgeräusch:", "txt_cv(132)", 15, 1, 30},
    {133, "Empfindlichkeit Bremslicht:", "txt_cv(133)", 5, 1, 30},
    {134, "Parameter Ausgang 1", "txt_cv(134)", 20, 1, 255},
    {135, "Parameter Ausgang 2", "txt_cv(135)", 20, 1, 255},
    {136, "Schwelle für Verzögern:", "txt_cv(136)", 4, 1, 30},
    {137, "Schwelle für Beschleunigen:", "txt_cv(137)", 4, 1, 30},
    {138, "Parameter Ausgang 3", "txt_cv(138)", 20, 1, 255},
    {139, "Parameter Ausgang 4", "txt_cv(139)", 20, 1, 255},
    {140, "Parameter Ausgang 5", "txt_cv(140)", 20, 1, 255},
    {141, "Parameter Ausgang 6", "txt_cv(141)", 20, 1, 255},
    {142, "Parameter Ausgang 7", "txt_cv(142)", 20, 1, 255},
    {146, "Kanal #1 bis #4 invertieren, siehe Bits", "chk_cv146(0)-chk_cv146(3)", 0, 1, 0},
    {147, "Blinker nach … mal blinken, automatisch abschalten (0 = aus)",
     "chk_blinker_auto_off, txt_cv(147)", 0, 1, 255},
    {148, "Bremslichtnachleuchten Sekunden (0 = aus)", "chk_bremslichtnachleuchten, txt_cv(148)", 0,
     1, 255},
    {149, "Lautstärke (%):", "txt_cv(149)", 100, 10, 100},
    {150, "Zufallsound 1: Bedingungen, siehe Bits",
     "chk_zufall_stand(1), chk_zufall_fahrt(1), chk_zufall_fg_aus(1), chk_zufall_fg_ein(1)", 0, 1,
     0},
    {151, "Zufallsound 2: Bedingungen, siehe Bits",
     "chk_zufall_stand(2), chk_zufall_fahrt(2), chk_zufall_fg_aus(2), chk_zufall_fg_ein(2)", 0, 1,
     0},
    {152, "Zufallsound 3: Bedingungen, siehe Bits",
     "chk_zufall_stand(3), chk_zufall_fahrt(3), chk_zufall_fg_aus(3), chk_zufall_fg_ein(3)", 0, 1,
     0},
    {153, "Zufallsound 4: Bedingungen, siehe Bits",
     "chk_zufall_stand(4), chk_zufall_fahrt(4), chk_zufall_fg_aus(4), chk_zufall_fg_ein(4)", 0, 1,
     0},
    {154, "Zufallsound 5: Bedingungen, siehe Bits",
     "chk_zufall_stand(5), chk_zufall_fahrt(5), chk_zufall_fg_aus(5), chk_zufall_fg_ein(5)", 0, 1,
     0},
    {155, "Zufallsound 6: Bedingungen, siehe Bits",
     "chk_zufall_stand(6), chk_zufall_fahrt(6), chk_zufall_fg_aus(6), chk_zufall_fg_ein(6)", 0, 1,
     0},
    {156, "Zufallsound 7: Bedingungen, siehe Bits",
     "chk_zufall_stand(7), chk_zufall_fahrt(7), chk_zufall_fg_aus(7), chk_zufall_fg_ein(7)", 0, 1,
     0},
    {157, "Zufallsound 8: Bedingungen, siehe Bits",
     "chk_zufall_stand(8), chk_zufall_fahrt(8), chk_zufall_fg_aus(8), chk_zufall_fg_ein(8)", 0, 1,
     0},
    {160, "Funktion Ausgang 1, Funktionen 0-7", "opt_ausg1", 1, 1, 0},
    {161, "Funktion Ausgang 1, Funktionen 8-14", "opt_ausg1", 0, 1, 0},
    {162, "Funktion Ausgang 2, Funktionen 0-7", "opt_ausg2", 1, 1, 0},
    {163, "Funktion Ausgang 2, Funktionen 8-14", "opt_ausg2", 0, 1, 0},
    {164, "Funktion Ausgang 3, Funktionen 0-7", "opt_ausg3", 8, 1, 0},
    {165, "Funktion Ausgang 3, Funktionen 8-14", "opt_ausg3", 0, 1, 0},
    {166, "Funktion Ausgang 4, Funktionen 0-7", "opt_ausg4", 16, 1, 0},
    {167, "Funktion Ausgang 4, Funktionen 8-14", "opt_ausg4", 0, 1, 0},
    {168, "Funktion Ausgang 5, Funktionen 0-7", "opt_ausg5", 32, 1, 0},
    {169, "Funktion Ausgang 5, Funktionen 8-14", "opt_ausg5", 0, 1, 0},
    {170, "Funktion Ausgang 6, Funktionen 0-7", "opt_ausg6", 64, 1, 0},
    {171, "Funktion Ausgang 6, Funktionen 8-14", "opt_ausg6", 0, 1, 0},
    {172, "Funktion Ausgang 7, Funktionen 0-7", "opt_ausg7", 128, 1, 0},
    {173, "Funktion Ausgang 7, Funktionen 8-14", "opt_ausg7", 0, 1, 0},
    {180, "Schalter 1 oben: schalter_code + 16 für Memory", "cmb_nautic(0), chk_nautic_memory(0)",
     33, 1, 0},
    {181, "Schalter 1 unten: schalter_code + 16 für Memory", "cmb_nautic(1), chk_nautic_memory(1)",
     34, 1, 0},
    {182, "Schalter 2 oben: schalter_code + 16 für Memory", "cmb_nautic(2), chk_nautic_memory(2)",
     35, 1, 0},
    {183, "Schalter 2 unten: schalter_code + 16 für Memory", "cmb_nautic(3), chk_nautic_memory(3)",
     36, 1, 0},
    {184, "Schalter 3 oben: schalter_code + 16 für Memory", "cmb_nautic(4), chk_nautic_memory(4)",
     37, 1, 0},
    {185, "Schalter 3 unten: schalter_code + 16 für Memory", "cmb_nautic(5), chk_nautic_memory(5)",
     38, 1, 0},
    {186, "Schalter 4 oben: schalter_code + 16 für Memory", "cmb_nautic(6), chk_nautic_memory(6)",
     39, 1, 0},
    {187, "Schalter 4 unten: schalter_code + 16 für Memory", "cmb_nautic(7), chk_nautic_memory(7)",
     40, 1, 0},
    {188, "Schalter 5 oben: schalter_code + 16 für Memory", "cmb_nautic(8), chk_nautic_memory(8)",
     65, 1, 0},
    {189, "Schalter 5 unten: schalter_code + 16 für Memory", "cmb_nautic(9), chk_nautic_memory(9)",
     66, 1, 0},
    {190, "Schalter 6 oben: schalter_code + 16 für Memory", "cmb_nautic(10), chk_nautic_memory(10)",
     67, 1, 0},
    {191, "Schalter 6 unten: schalter_code + 16 für Memory",
     "cmb_nautic(11), chk_nautic_memory(11)", 68, 1, 0},
    {192, "Schalter 7 oben: schalter_code + 16 für Memory", "cmb_nautic(12), chk_nautic_memory(12)",
     69, 1, 0},
    {193, "Schalter 7 unten: schalter_code + 16 für Memory",
     "cmb_nautic(13), chk_nautic_memory(13)", 70, 1, 0},
    {194, "Schalter 8 oben: schalter_code + 16 für Memory", "cmb_nautic(14), chk_nautic_memory(14)",
     71, 1, 0},
    {195, "Schalter 8 unten: schalter_code + 16 für Memory",
     "cmb_nautic(15), chk_nautic_memory(15)", 72, 1, 0},
    {196, "Schalter 9 oben: schalter_code + 16 für Memory", "cmb_nautic(16), chk_nautic_memory(16)",
     97, 1, 0},
    {197, "Schalter 9 unten: schalter_code + 16 für Memory",
     "cmb_nautic(17), chk_nautic_memory(17)", 97, 1, 0},
    {198, "Schalter 10 oben: schalter_code + 16 für Memory",
     "cmb_nautic(18), chk_nautic_memory(18)", 97, 1, 0},
    {199, "Schalter 10 unten: schalter_code + 16 für Memory",
     "cmb_nautic(19), chk_nautic_memory(19)", 97, 1, 0},
    {200, "Schalter 11 oben: schalter_code + 16 für Memory",
     "cmb_nautic(20), chk_nautic_memory(20)", 97, 1, 0},
    {201, "Schalter 11 unten: schalter_code + 16 für Memory",
     "cmb_nautic(21), chk_nautic_memory(21)", 97, 1, 0},
    {202, "Schalter 12 oben: schalter_code + 16 für Memory",
     "cmb_nautic(22), chk_nautic_memory(22)", 97, 1, 0},
    {203, "Schalter 12 unten: schalter_code + 16 für Memory",
     "cmb_nautic(23), chk_nautic_memory(23)", 97, 1, 0},
    {210, "Syncbit min.:", "txt_cv(210)", 177, 0, 255},
    {211, "Syncbit max.:", "txt_cv(211)", 235, 0, 255},
    {212, "Schalter oben min.:", "txt_cv(212)", 155, 0, 255},
    {213, "Schalter oben max.:", "txt_cv(213)", 177, 0, 255},
    {214, "Schalter unten min.:", "txt_cv(214)", 47, 0, 255},
    {215, "Schalter unten max.:", "txt_cv(215)", 127, 0, 255},
    {216, "Syncbits:", "txt_cv(216)", 2, 1, 0},
    {217, "Schalter-Anzahl:", "txt_cv(217)", 8, 4, 16},
    {218, "Nautic-Typ", "opt_nautic_typ(0)-opt_nautic_typ(6)", 0, 0, 6},
    {219, "Neutralstellung Prop. #2 - Prop. #4", "opt_neutralstellung(0)-opt_neutralstellung(5)", 3,
     0, 5},
    {220, "Fahrsound-Schalter, siehe Bits", "chk_cv220(0), chk_cv220(1)", 0, 1, 0},
    {221, "Ausschalten nach … Sek. im Stand", "txt_cv(221)", 10, 1, 255},
    {222, "Lichterflackern beim Anlassen:", "cmb_lichtflackern", 0, 0, 3},
    {223, "Lautstärkeerhöhung bei Vollgas:", "cmb_lautstaerkereduzierung", 2, 0, 6},
    {224, "Gänge vorwärts:", "cmb_fg_vw", 0, 0, 4},
    {225, "Gänge rückwärts:", "cmb_fg_rw", 0, 0, 4},
    {226, "Schaltsound FG1 <--> FG2: vorwärts", "txt_cv(226)", 255, 1, 0},
    {227, "Schaltsound FG2 <--> FG3: vorwärts", "txt_cv(227)", 190, 1, 0},
    {228, "Schaltsound FG3 <--> FG4: vorwärts", "txt_cv(228)", 210, 1, 0},
    {229, "Schaltsound FG4 <--> FG5: vorwärts", "txt_cv(229)", 230, 1, 0},
    {230, "Schaltsound FG1 <--> FG2: rückwärts", "txt_cv(230)", 0, 1, 0},
    {231, "Schaltsound FG2 <--> FG3: rückwärts", "txt_cv(231)", 70, 1, 0},
    {232, "Schaltsound FG3 <--> FG4: rückwärts", "txt_cv(232)", 50, 1, 0},
    {233, "Schaltsound FG4 <--> FG5: rückwärts", "txt_cv(233)", 30, 1, 0},
    {234, "FG1 Anfangsgeschwindigkeit (%): vorwärts", "txt_cv(234)", 100, 1, 0},
    {235, "FG1 Endgeschwindigkeit (%): vorwärts", "txt_cv(235)", 200, 1, 0},
    {236, "FG2 Anfangsgeschwindigkeit (%): vorwärts", "txt_cv(236)", 100, 1, 0},
    {237, "FG2 Endgeschwindigkeit (%): vorwärts", "txt_cv(237)", 200, 1, 0},
    {238, "FG3 Anfangsgeschwindigkeit (%): vorwärts", "txt_cv(238)", 100, 1, 0},
    {239, "FG3 Endgeschwindigkeit (%): vorwärts", "txt_cv(239)", 200, 1, 0},
    {240, "FG4 Anfangsgeschwindigkeit (%): vorwärts", "txt_cv(240)", 100, 1, 0},
    {241, "FG4 Endgeschwindigkeit (%): vorwärts", "txt_cv(241)", 200, 1, 0},
    {242, "FG5 Anfangsgeschwindigkeit (%): vorwärts", "txt_cv(242)", 100, 1, 0},
    {243, "FG5 Endgeschwindigkeit (%): vorwärts", "txt_cv(243)", 200, 1, 0},
    {244, "FG1 Anfangsgeschwindigkeit (%): rückwärts", "txt_cv(244)", 100, 1, 0},
    {245, "FG1 Endgeschwindigkeit (%): rückwärts", "txt_cv(245)", 200, 1, 0},
    {246, "FG2 Anfangsgeschwindigkeit (%): rückwärts", "txt_cv(246)", 100, 1, 0},
    {247, "FG2 Endgeschwindigkeit (%): rückwärts", "txt_cv(247)", 200, 1, 0},
    {248, "FG3 Anfangsgeschwindigkeit (%): rückwärts", "txt_cv(248)", 100, 1, 0},
    {249, "FG3 Endgeschwindigkeit (%): rückwärts", "txt_cv(249)", 200, 1, 0},
    {250, "FG4 Anfangsgeschwindigkeit (%): rückwärts", "txt_cv(250)", 100, 1, 0},
    {251, "FG4 Endgeschwindigkeit (%): rückwärts", "txt_cv(251)", 200, 1, 0},
    {252, "FG5 Anfangsgeschwindigkeit (%): rückwärts", "txt_cv(252)", 100, 1, 0},
    {253, "FG5 Endgeschwindigkeit (%): rückwärts", "txt_cv(253)", 200, 1, 0},
    {254, "Nullpunkt:", "txt_cv(254)", 127, 1, 0},
};

// Rows run in bit order 0..7; cv_bits hands out the whole array for CV 100.
constexpr CvBitInfo bits_cv100[] = {
    {100, 0, "Digital- oder Mixbetrieb; gelöscht = Analogbetrieb", "opt_modus(1), opt_modus(2)"},
    {100, 1, "immer 0", ""},
    {100, 2, "Bremslicht im Stand immer ein", "chk_cv100(2)"},
    {100, 3, "Warnblinker bei Rückwärtsfahrt automatisch ein", "chk_cv100(3)"},
    {100, 4, "2 Antriebsmotoren für Fahrsound; gelöscht = 1 Antriebsmotor für Fahrsound",
     "opt_prop2(1) / opt_prop2(0)"},
    {100, 5, "Fahrsound ein/aus über Prop-Kanal #4 möglich", "chk_cv100(5)"},
    {100, 6, "Lautstärkeeinstellung über Prop-Kanal #4 möglich", "chk_cv100(6)"},
    {100, 7, "schnelle Umschaltung", "chk_cv100(7)"},
};

// All eight bits of CV 101 in order; bit 2 is the one ausgang4_label_enabled tests.
constexpr CvBitInfo bits_cv101[] = {
    {101, 0, "Zusatzsounds 1-4 mit 13-16 tauschen", "chk_cv101(0)"},
    {101, 1, "Prop. #3: EKMFA-Modus", "opt_prop3(1)"},
    {101, 2, "Infrarot-Übertragung auf Ausgang 4 aktiv", "chk_cv101(2)"},
    {101, 3, "schnelle Umschaltung (Schwellen, nie sichtbar)", "chk_cv101(3)"},
    {101, 4, "Fahrtrichtungserkennung nur durch Prop-Kanal #1", "chk_cv101(4)"},
    {101, 5, "Prop. #3: Nautic-Modus", "opt_prop3(2)"},
    {101, 6, "Fehlerkorrektur", "chk_cv101(6)"},
    {101, 7, "Mixbetrieb", "opt_modus(2)"},
};

// Only bits 0–3 of CV 146 have rows, one per channel.
constexpr CvBitInfo bits_cv146[] = {
    {146, 0, "Kanal #1 invertieren", "chk_cv146(0)"},
    {146, 1, "Kanal #2 invertieren", "chk_cv146(1)"},
    {146, 2, "Kanal #3 invertieren", "chk_cv146(2)"},
    {146, 3, "Kanal #4 invertieren", "chk_cv146(3)"},
};

// CV 220 has rows for bits 0 and 1 only.
constexpr CvBitInfo bits_cv220[] = {
    {220, 0, "Fahrsound beim Gasgeben automatisch einschalten.", "chk_cv220(0)"},
    {220, 1, "Mittelwert von beiden Fahrgeschwindigkeiten", "chk_cv220(1)"},
};

// Expands to the four rows of one random-sound CV, bits 0 to 3; #k turns the sound number into
// text inside the control names, so ZUFALL_BIT_ROWS(151, 2) yields "chk_zufall_stand(2)" and the
// like.
#define ZUFALL_BIT_ROWS(cv, k)                                                                     \
    {cv, 0, "Stand", "chk_zufall_stand(" #k ")"}, {cv, 1, "Fahrt", "chk_zufall_fahrt(" #k ")"},    \
        {cv, 2, "Fahrsound aus", "chk_zufall_fg_aus(" #k ")"}, {                                   \
        cv, 3, "Fahrsound ein", "chk_zufall_fg_ein(" #k ")"                                        \
    }
// Eight CVs of four rows each, in CV order, make 32 rows, which cv_bits slices at (cv - 150) * 4.
constexpr CvBitInfo zufall_bits[] = {
    ZUFALL_BIT_ROWS(150, 1), ZUFALL_BIT_ROWS(151, 2), ZUFALL_BIT_ROWS(152, 3),
    ZUFALL_BIT_ROWS(153, 4), ZUFALL_BIT_ROWS(154, 5), ZUFALL_BIT_ROWS(155, 6),
    ZUFALL_BIT_ROWS(156, 7), ZUFALL_BIT_ROWS(157, 8),
};
#undef ZUFALL_BIT_ROWS

// Indexed by the stored nautic type. The third entry is flagged manual and has an empty parameter
// block, which nautic_for_module replaces with the project's CVs 210–217. The others carry fixed
// parameters, the row count that nautic_visible_rows reads, and the reordering that
// nautic_for_module applies.
constexpr NauticType types[nautic_type_count] = {
    {"Norvatec", false, {179, 255, 155, 179, 47, 127, 2, 8}, 16, NauticReorder::none},
    {"Robbe/Futaba V2",
     false,
     {190, 255, 160, 190, 47, 120, 1, 8},
     16,
     NauticReorder::pairs_swapped},
    {"Manuelle Einstellung", true, {}, 24, NauticReorder::none},
    {"Mergen 12-K Multiswitch ",
     false,
     {179, 255, 155, 179, 47, 127, 1, 12},
     12,
     NauticReorder::spread_12},
    {"nauticMC 16 - TR24 (alt)",
     false,
     {183, 255, 160, 183, 47, 127, 1, 12},
     24,
     NauticReorder::none},
    {"Robbe/Futaba V1",
     false,
     {47, 255, 101, 132, 165, 235, 1, 8},
     16,
     NauticReorder::pairs_swapped},
    {"Mergen 16-K Multiswitch ",
     false,
     {179, 255, 155, 179, 47, 127, 1, 16},
     16,
     NauticReorder::spread_16},
};

// Target CV (180.. or 270..) of positions 0..11 and 0..15 of the spreading types.
constexpr int target_12[12] = {181, 183, 187, 185, 189, 191, 193, 195, 199, 197, 203, 201};
// Targets from 271 upward go to the extended block at index target - 270 (271 gives 1); every
// other target in both arrays is an odd CV from 181 to 203.
constexpr int target_16[16] = {183, 181, 185, 187, 189, 191, 193, 195,
                               197, 199, 201, 203, 271, 273, 275, 277};

} // namespace

// The whole table in CV order, for callers that walk every row.
std::span<const CvInfo> cv_catalogue_entries() {
    return catalogue;
}

const CvInfo* cv_info(int cv) {
    // lower_bound finds the first row whose CV is not below the one asked; for 145 that is the row
    // of 146, so the equality test fails and the answer is null.
    const auto it = std::lower_bound(std::begin(catalogue), std::end(catalogue), cv,
                                     [](const CvInfo& i, int n) { return i.cv < n; });
    // The pointer aims into the constant table and stays valid for the whole run.
    return it != std::end(catalogue) && it->cv == cv ? &*it : nullptr;
}

std::span<const CvBitInfo> cv_bits(int cv) {
    // Only CVs 100, 101, 146, 220 and 150–157 have bit rows; any other CV gets an empty span.
    switch (cv) {
    case 100:
        return bits_cv100;
    case 101:
        return bits_cv101;
    case 146:
        return bits_cv146;
    case 220:
        return bits_cv220;
    default:
        if (cv >= 150 && cv <= 157)
            return std::span<const CvBitInfo>(zufall_bits).subspan((cv - 150) * 4, 4);
        return {};
    }
}

QString ausgang_funktion(const TextTable& texte, int function) {
    // Functions 0–3 and 12–14 have their own texts, with 3, 12 and 13 sharing one text followed by
    // 1, 2 or 3; 4–11 map in order to entries 60–67, so 4 gives texte[60]; any other value yields
    // an empty string.
    switch (function) {
    case 0:
        return texte[55];
    case 1:
        return texte[56];
    case 2:
        return texte[58];
    case 3:
        return texte[59] + QStringLiteral(" 1");
    case 12:
        return texte[59] + QStringLiteral(" 2");
    case 13:
        return texte[59] + QStringLiteral(" 3");
    case 14:
        return texte[57];
    default:
        // 4 "Rückfahrlicht" .. 11 "Fahrgeschwind." follow the table in order.
        return function >= 4 && function <= 11 ? texte[56 + function] : QString();
    }
}

int ausgang_parameter_text(int function) {
    // Only functions 1, 2, 11 and 14 carry a parameter; -1 for the rest makes the caption empty
    // and the parameter field hidden.
    switch (function) {
    case 1:
        return 109;
    case 2:
        return 110;
    case 11:
        return 111;
    case 14:
        return 112;
    default:
        return -1;
    }
}

int list_index_of_schalter_code(int code) {
    // The first matching position in schalter_code, or -1 when the code is absent.
    const auto it = std::find(schalter_code.begin(), schalter_code.end(), code);
    return it != schalter_code.end() ? int(it - schalter_code.begin()) : -1;
}

QStringList nautic_list(const TextTable& texte) {
    // The order fixes the list indices used elsewhere: texte[125] numbered 1–12 at indices 0–11,
    // texte[51] numbered 1–7 at 12–18, four single texts at 19–22, a plus and a minus entry of
    // texte[128] at 23–24, and texte[129]–texte[136] at 25–32, which makes 33 entries in all.
    QStringList items;
    for (int i = 1; i <= 12; ++i)
        items << texte[125] + QLatin1Char(' ') + QString::number(i);
    for (int i = 1; i <= 7; ++i)
        items << texte[51] + QLatin1Char(' ') + QString::number(i);
    items << texte[62] << texte[63] << texte[126] << texte[127];
    items << texte[128] + QStringLiteral(" +") << texte[128] + QStringLiteral(" -");
    for (int n = 129; n <= 136; ++n)
        items << texte[n];
    return items;
}

QString nautic_row_label(const TextTable& texte, int e) {
    // Even e uses texte[123] and odd e uses texte[124], with e / 2 + 1 as the switch number, so e
    // = 5 gives switch 3 with texte[124]; an e out of range gives an empty label.
    if (e < 0 || e >= Project::nautic_count)
        return {};
    return texte[122] + QLatin1Char(' ') + QString::number(e / 2 + 1) + QLatin1Char(' ') +
           texte[e % 2 == 0 ? 123 : 124] + QLatin1Char(':');
}

// Null for any index outside the table, which nautic_visible_rows turns into zero rows.
const NauticType* nautic_type(int index) {
    return index >= 0 && index < nautic_type_count ? &types[index] : nullptr;
}

QString nautic_type_caption(const TextTable& texte, int index) {
    // The manual type takes its caption from the text table, so it follows the language; the other
    // types use their fixed UTF-8 captions.
    if (index == nautic_type_manual)
        return texte[39];
    const NauticType* type = nautic_type(index);
    return type ? QString::fromUtf8(type->caption) : QString();
}

NauticForModule nautic_for_module(int type, const std::array<int, 24>& codes,
                                  const std::array<int, 8>& manual) {
    // Positions start out as the codes unchanged; the parameters come from the type unless it is
    // manual or unknown, in which case the caller's manual values are used.
    NauticForModule m;
    m.positions = codes;
    const NauticType* t = nautic_type(type);
    m.parameter = t && !t->manual ? t->parameter : manual;
    // An unknown type keeps the codes and manual values as they are, with no reordering.
    if (!t)
        return m;
    switch (t->reorder) {
    case NauticReorder::none:
        break;
    case NauticReorder::pairs_swapped:
        // Pair j takes pair 7 - j, which reverses the first eight pairs: positions 0 and 1 receive
        // codes 14 and 15, and positions 16–23 keep their codes.
        for (int j = 0; j < 8; ++j) {
            m.positions[2 * j] = codes[2 * (7 - j)];
            m.positions[2 * j + 1] = codes[2 * (7 - j) + 1];
        }
        break;
    case NauticReorder::spread_12:
        // Code i lands at its target CV's offset from 180, so code 2 goes to target 187, which is
        // position 7.
        for (int i = 0; i < 12; ++i)
            m.positions[target_12[i] - 180] = codes[i];
        // Then the even CVs 180–194 are cleared; no target is even, so the moved codes survive.
        for (int cv = 180; cv <= 194; cv += 2)
            m.positions[cv - 180] = 0;
        break;
    case NauticReorder::spread_16:
        for (int i = 0; i < 16; ++i) {
            // Targets of 270 and above fill the extended block (277 gives index 7); the rest go
            // into positions as in spread_12.
            if (target_16[i] >= 270)
                m.extended[target_16[i] - 270] = codes[i];
            else
                m.positions[target_16[i] - 180] = codes[i];
        }
        // Even CVs 180–202 are cleared afterwards; every target below 270 is odd, so nothing that
        // was moved is lost.
        for (int cv = 180; cv <= 202; cv += 2)
            m.positions[cv - 180] = 0;
        break;
    }
    return m;
}

NauticForModule nautic_for_module(const Project& project) {
    // Gathers the switch codes from CVs 180–203 and the manual parameters from CVs 210–217, then
    // applies the type stored in the project.
    std::array<int, 24> codes{};
    for (int e = 0; e < 24; ++e)
        codes[e] = project.cv(180 + e);
    std::array<int, 8> manual{};
    for (int i = 0; i < 8; ++i)
        manual[i] = project.cv(210 + i);
    return nautic_for_module(project.nautic_type(), codes, manual);
}

QString neutral_position_caption(const TextTable& texte, int index) {
    static const char* const captions[neutral_position_count] = {
        nullptr,          "1,3ms", "1,4ms", "1,5ms (Norvatec/Robbe/Futaba)", "1,6ms (Multiplex)",
        "1,7ms (Simprop)"};
    // Index 0 returns a translated text before the array is read, so its nullptr is never used;
    // indices from 1 up to neutral_position_count - 1 use the fixed strings.
    if (index == 0)
        return texte[97];
    return index > 0 && index < neutral_position_count ? QString::fromLatin1(captions[index])
                                                       : QString();
}

int neutral_position_pulse(int index) {
    if (index == 0)
        return 0;
    // The pulse value rises by 10 per index from 120: index 1 gives 130 and index 3 gives 150;
    // index 0 gives 0 and anything out of range gives -1.
    return index > 0 && index < neutral_position_count ? 120 + 10 * index : -1;
}

QString modus_caption(const TextTable& texte, int index) {
    // Control index 0 shows texte[70], 1 shows texte[69] and 2 shows texte[71]; any other index
    // gives an empty string.
    static constexpr int numerals[] = {70, 69, 71};
    return index >= 0 && index < 3 ? texte[numerals[index]] : QString();
}

QString prop3_caption(const TextTable& texte, int index) {
    // Consecutive entries 72–74 for indices 0–2.
    return index >= 0 && index < 3 ? texte[72 + index] : QString();
}

QString prop2_caption(const TextTable& texte, int index) {
    // Entries 155 and 156 for indices 0 and 1.
    return index >= 0 && index < 2 ? texte[155 + index] : QString();
}

QStringList light_flicker_list(const TextTable& texte) {
    // Four entries, one for each control index 0–3.
    return {texte[105], texte[106], texte[107], texte[108]};
}

QStringList volume_reduction_list(const TextTable& texte) {
    // Seven entries: a text for index 0, then 5% up to 50%.
    return {texte[78],
            QStringLiteral("5%"),
            QStringLiteral("10%"),
            QStringLiteral("20%"),
            QStringLiteral("30%"),
            QStringLiteral("40%"),
            QStringLiteral("50%")};
}

QStringList gear_list() {
    // Five entries, "1" to "5".
    return {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
            QStringLiteral("5")};
}
