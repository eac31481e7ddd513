/*
 * Answers, from the project's CVs and modes alone, whether each configuration control is enabled
 * or shown, so the window asks rather than keeping these rules itself.
 */
#include "core/control_states.h"

#include "core/cv_catalogue.h"
#include "core/project.h"
#include "text/text_table.h"

bool threshold_enabled(const Project& p, int cv) {
    // CVs 104–107 follow channel2_thresholds_enabled, 108–115 go off in analog operation, and any
    // other CV stays enabled.
    if (cv >= 104 && cv <= 107)
        return p.channel2_thresholds_enabled();
    if (cv >= 108 && cv <= 115)
        return !p.modus_analog();
    return true;
}

bool prop3_options_enabled(const Project& p) {
    return !p.modus_analog();
}

bool prop4_options_enabled(const Project& p) {
    return !p.modus_analog();
}

bool swap_enabled(const Project& p) {
    return p.modus() == Project::Digital;
}

bool two_motor_options_enabled(const Project& p) {
    return p.mode_2motor();
}

bool ausgang4_label_enabled(const Project& p) {
    // Bit 2 of CV 101 is the infrared switch in the catalogue's bit rows; while it is set, the
    // label is greyed.
    return !p.cv_bit(101, 2);
}

QString ausgang_parameter_caption(const Project& p, const TextTable& texte, int ausgang) {
    const int text = ausgang_parameter_text(p.ausgang_funktion(ausgang));
    return text < 0 ? QString() : texte[text];
}

bool ausgang_parameter_visible(const Project& p, int ausgang) {
    return ausgang_parameter_text(p.ausgang_funktion(ausgang)) >= 0;
}

bool nautic_manual_visible(const Project& p) {
    return p.nautic_type() == nautic_type_manual;
}

int nautic_visible_rows(const Project& p) {
    const NauticType* type = nautic_type(p.nautic_type());
    return type ? type->rows : 0;
}

bool nautic_memory_enabled(const Project& p, int e) {
    return nautic_memory_allowed(p.nautic_list(e));
}
