#pragma once

#include <QString>

class Project;
class TextTable;

// Enabled and visible states of configuration controls, derived from the model so the
// window only asks.

// txt_cv(104)..txt_cv(115) and their labels "Kanal #n - Schwelle k:".
bool threshold_enabled(const Project& p, int cv);
// opt_prop3(0..2), chk_cv100(5), chk_cv100(6): off in analog operation.
bool prop3_options_enabled(const Project& p);
bool prop4_options_enabled(const Project& p);
// chk_cv101(0) "Zusatzsounds 1-4 mit 13-16 tauschen": only in digital operation.
bool swap_enabled(const Project& p);
// chk_cv101(4) and chk_cv220(1): only with two drive motors.
bool two_motor_options_enabled(const Project& p);
// The row label "Ausgang 4:" is greyed while infrared transmission on output 4 is on.
bool ausgang4_label_enabled(const Project& p);

// Caption of lab_ausg_para(N) for output N (1..7); empty when the output's function has
// no parameter.
QString ausgang_parameter_caption(const Project& p, const TextTable& texte, int ausgang);
// The parameter field of output N is shown exactly when its caption is not empty.
bool ausgang_parameter_visible(const Project& p, int ausgang);

// Frame fra_nautic_manuell: shown while "Manuelle Einstellung" is chosen.
bool nautic_manual_visible(const Project& p);
// Number of switch rows pic_nautic(0..R-1) shown for the chosen type (0 for none).
int nautic_visible_rows(const Project& p);
// chk_nautic_memory(e): enabled for list indices 2..22.
bool nautic_memory_enabled(const Project& p, int e);
