#include "core/control_states.h"

#include "core/cv_catalogue.h"
#include "core/project.h"
#include "text/text_table.h"

bool threshold_enabled(const Project& p, int cv) {
    if (cv >= 104 && cv <= 107)
        return p.channel2_thresholds_enabled();
    if (cv >= 108 && cv <= 115)
        return !p.modus_analog();
    return true;
}

bool prop3_optionen_aktiv(const Project& p) {
    return !p.modus_analog();
}

bool prop4_optionen_aktiv(const Project& p) {
    return !p.modus_analog();
}

bool swap_enabled(const Project& p) {
    return p.modus() == Project::Digital;
}

bool zwei_motoren_optionen_aktiv(const Project& p) {
    return p.mode_2motor();
}

bool ausgang4_label_enabled(const Project& p) {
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
    return p.nautic_typ() == nautic_typ_manuell;
}

int nautic_visible_rows(const Project& p) {
    const NauticTyp* typ = nautic_typ(p.nautic_typ());
    return typ ? typ->rows : 0;
}

bool nautic_memory_aktiv(const Project& p, int e) {
    return nautic_memory_allowed(p.nautic_liste(e));
}
