#include "core/control_states.h"

#include "core/cv_catalogue.h"
#include "core/project.h"
#include "text/text_table.h"

bool schwelle_aktiv(const Project& p, int cv) {
    if (cv >= 104 && cv <= 107)
        return p.kanal2_schwellen_aktiv();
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

bool tausch_aktiv(const Project& p) {
    return p.modus() == Project::Digital;
}

bool zwei_motoren_optionen_aktiv(const Project& p) {
    return p.mode_2motor();
}

bool ausgang4_label_aktiv(const Project& p) {
    return !p.cv_bit(101, 2);
}

QString ausgang_parameter_caption(const Project& p, const TextTable& texte, int ausgang) {
    const int text = ausgang_parameter_text(p.ausgang_funktion(ausgang));
    return text < 0 ? QString() : texte[text];
}

bool ausgang_parameter_sichtbar(const Project& p, int ausgang) {
    return ausgang_parameter_text(p.ausgang_funktion(ausgang)) >= 0;
}

bool nautic_manuell_sichtbar(const Project& p) {
    return p.nautic_typ() == nautic_typ_manuell;
}

int nautic_sichtbare_zeilen(const Project& p) {
    const NauticTyp* typ = nautic_typ(p.nautic_typ());
    return typ ? typ->zeilen : 0;
}

bool nautic_memory_aktiv(const Project& p, int e) {
    return nautic_memory_moeglich(p.nautic_liste(e));
}
