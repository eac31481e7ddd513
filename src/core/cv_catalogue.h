#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <span>

class Project;
class TextTable;

// Every CV the project holds: meaning, the control that shows it, the value of a new
// project and the valid input (the range of a field, or of a list's or option group's index).
struct CvInfo {
    int cv;
    const char* german_meaning; // German, as the window captions it (UTF-8)
    const char* control;
    int initial;  // value after a new project
    int min, max; // valid input; min > max when the value has no range
    bool has_range() const { return min <= max; }
};

// The catalogue in ascending CV order (100..142, 146..157, 160..173, 180..203, 210..254).
std::span<const CvInfo> cv_catalogue_entries();
// nullptr for a CV number that is not part of the project (143..145, 158, 159, 174..179,
// 204..209 and everything outside 100..254).
const CvInfo* cv_info(int cv);
inline bool is_project_cv(int cv) {
    return cv_info(cv) != nullptr;
}

// One bit of a packed CV (CV100, CV101, CV146, CV150..157, CV220).
struct CvBitInfo {
    int cv;
    int bit;
    const char* german_meaning;
    const char* control;
};
// The bits of a packed CV in bit order; empty for other CVs.
std::span<const CvBitInfo> cv_bits(int cv);

// --- Output functions (CV160..173) --------------------------------------------------------
inline constexpr int ausgang_funktion_count = 15;
// Function index shown in each grid column, left to right.
inline constexpr std::array<int, ausgang_funktion_count> output_columns = {
    0, 1, 14, 2, 3, 12, 13, 4, 5, 6, 7, 8, 9, 10, 11};
// Column caption of function f: "statisch", "blinkend", …, text #59 & " 1" for light 1.
QString ausgang_funktion(const TextTable& texte, int function);
// The two CVs of output N (1..7): CV 158 + 2N holds functions 0..7, CV 159 + 2N 8..14.
inline constexpr int ausgang_cv_low(int ausgang) {
    return 158 + 2 * ausgang;
}
inline constexpr int ausgang_cv_high(int ausgang) {
    return 159 + 2 * ausgang;
}
// The parameter field of output N: txt_cv(134), (135), (138)..(142).
inline constexpr int ausgang_parameter_cv(int ausgang) {
    return ausgang <= 2 ? 133 + ausgang : 135 + ausgang;
}
// Text number of the parameter caption of function f (#109, #110, #111, #112), or -1.
int ausgang_parameter_text(int function);

// --- Multi-switch assignment (CV180..203) ------------------------------------------------
inline constexpr int nautic_list_count = 33;
inline constexpr int nautic_memory_flag = 16;
// schalter_code of every list index of cmb_nautic; no code has bit 4 set.
inline constexpr std::array<int, nautic_list_count> schalter_code = {
    65, 66, 67, 68,  69,  70,  71,  72, 73, 74, 75, 76, // Zusatzsound 1..12
    34, 35, 36, 37,  38,  39,  40,                      // Ausgang 1..7
    41, 42, 43, 33,  44,  45,       // Blinker l/r, Warnblinker, Fahrsound ein, Lautstärke +/-
    97, 98, 99, 100, 101, 102, 103, // IR items
    0};                             // nicht belegt
// List index whose schalter_code is `code`, or -1.
int list_index_of_schalter_code(int code);
// The memory box may be ticked only for list indices 2..22.
inline constexpr bool nautic_memory_allowed(int list_index) {
    return list_index >= 2 && list_index <= 22;
}
// The 33 items of every cmb_nautic box.
QStringList nautic_list(const TextTable& texte);
// Row caption of entry e (0..23): "Schalter 1 oben:", "Schalter 1 unten:", …
QString nautic_row_label(const TextTable& texte, int e);

// --- Multi-switch types (CV218) -------------------------------------------------------------
enum class NauticReorder {
    none,          // as assigned
    pairs_swapped, // pair j and pair 7 - j of the first 16 positions exchanged
    spread_12,     // positions 0..11 spread over odd CVs
    spread_16,     // positions 0..15 spread over odd CVs and CV271..277
};
struct NauticType {
    const char* caption;          // German option caption (index 2 comes from text #39)
    bool manual;                  // CV210..217 reach the module only with this type
    std::array<int, 8> parameter; // decoder values for CV210..217 (unused when manual)
    int rows;                     // switch rows shown on the page
    NauticReorder reorder;
};
inline constexpr int nautic_type_count = 7;
inline constexpr int nautic_type_manual = 2;
const NauticType* nautic_type(int index); // nullptr outside 0..6
// Option captions by index, "Manuelle Einstellung" from the text table.
QString nautic_type_caption(const TextTable& texte, int index);
// The options top to bottom; index 4 is designed invisible and never shown.
inline constexpr std::array<int, 6> nautic_type_order = {0, 5, 1, 3, 6, 2};

// What the module receives for the multi-switch: decoder parameters (CV210..217), the 24
// position bytes (CV180..203) and CV270..277, after the type's rearrangement.
struct NauticForModule {
    std::array<int, 8> parameter{};
    std::array<int, 24> positions{};
    std::array<int, 8> extended{}; // CV270..277, only used by type 6
};
// type outside 0..6 is treated as "Manuelle Einstellung" without rearrangement.
NauticForModule nautic_for_module(int type, const std::array<int, 24>& codes,
                                  const std::array<int, 8>& manual);
NauticForModule nautic_for_module(const Project& project);

// --- Neutral position (CV219) ----------------------------------------------------------------
inline constexpr int neutral_position_count = 6;
// Option caption: index 0 text #97, then "1,3ms" … "1,7ms (Simprop)".
QString neutral_position_caption(const TextTable& texte, int index);
// Neutral pulse width in units of 10 µs: 0 (automatic), 130, 140, 150, 160, 170; -1 outside.
int neutral_position_pulse(int index);

// --- Option groups of the general and engine-sound pages ---------------------------------
// opt_modus(index): #70, #69, #71; opt_prop3(index): #72..#74; opt_prop2(index): #155, #156.
QString modus_caption(const TextTable& texte, int index);
QString prop3_caption(const TextTable& texte, int index);
QString prop2_caption(const TextTable& texte, int index);

// --- Drop-down lists -------------------------------------------------------------------------
// cmb_lichtflackern (CV222): #105..#108 "aus", "leicht", "mittel", "stark".
QStringList light_flicker_list(const TextTable& texte);
inline constexpr std::array<int, 4> light_flicker_module_value = {0, 90, 115, 126};
// cmb_lautstaerkereduzierung (CV223): #78 "aus", "5%", "10%", "20%", "30%", "40%", "50%".
QStringList volume_reduction_list(const TextTable& texte);
inline constexpr std::array<int, 7> volume_reduction_module_value = {255, 43, 27, 15, 10, 8, 6};
// cmb_fg_vw and cmb_fg_rw (CV224/CV225): "1" to "5".
QStringList gear_list();
