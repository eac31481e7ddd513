#include "core/project.h"

#include "core/cv_catalogue.h"

#include <algorithm>

void Project::set_bit(int n, int bit, bool on) {
    if (on)
        cv_[n] |= 1 << bit;
    else
        cv_[n] &= ~(1 << bit);
}

bool Project::same_content(const Project& other) const {
    for (int n = 1; n <= slot_count; ++n) {
        const SoundSlot& a = slots_[n];
        const SoundSlot& b = other.slots_[n];
        if (a.beschreibung != b.beschreibung || a.filename != b.filename ||
            a.ausgang != b.ausgang || a.mode != b.mode)
            return false;
    }
    return cv_ == other.cv_ && feld_cv147_ == other.feld_cv147_ &&
           feld_cv148_ == other.feld_cv148_ && blinker_auto_off_ == other.blinker_auto_off_ &&
           bremslicht_nachleuchten_ == other.bremslicht_nachleuchten_ &&
           channel2_thresholds_enabled_ == other.channel2_thresholds_enabled_;
}

void Project::take_content(const Project& other) {
    slots_ = other.slots_;
    cv_ = other.cv_;
    feld_cv147_ = other.feld_cv147_;
    feld_cv148_ = other.feld_cv148_;
    blinker_auto_off_ = other.blinker_auto_off_;
    bremslicht_nachleuchten_ = other.bremslicht_nachleuchten_;
    channel2_thresholds_enabled_ = other.channel2_thresholds_enabled_;
}

int Project::txt_cv(int n) const {
    if (n == 147)
        return feld_cv147_;
    if (n == 148)
        return feld_cv148_;
    return cv(n);
}

void Project::set_txt_cv(int n, int value) {
    if (n < 0 || n >= 256)
        return;
    value = std::max(value, 0);
    if (txt_cv(n) == value)
        return; // a field whose text stays the same reports no change
    if (n == 147) {
        feld_cv147_ = value;
        cv_[147] = blinker_auto_off_ ? value : 0;
    } else if (n == 148) {
        feld_cv148_ = value;
        cv_[148] = bremslicht_nachleuchten_ ? value : 0;
    } else {
        cv_[n] = value;
    }
    changed();
}

int Project::modus() const {
    if (cv_bit(101, 7))
        return Mix;
    return cv_bit(100, 0) ? Digital : Analog;
}

bool Project::set_modus(int index) {
    if (index < Analog || index > Mix)
        return false;
    set_bit(100, 0, index != Analog);
    set_bit(101, 7, index == Mix);
    if (index != Digital) {
        // The swap of additional sounds only exists in pure digital operation, and the zero
        // point is fixed in the middle without the digital drive channel.
        set_bit(101, 0, false);
        cv_[254] = 127;
    }
    channel2_thresholds_enabled_ = index != Analog;
    changed();
    return true;
}

int Project::prop3() const {
    if (cv_bit(101, 5))
        return 2;
    return cv_bit(101, 1) ? 1 : 0;
}

bool Project::set_prop3(int index) {
    if (index < 0 || index > 2)
        return false;
    set_bit(101, 1, index == 1);
    set_bit(101, 5, index == 2);
    changed();
    return true;
}

bool Project::set_prop2(int index) {
    if (index < 0 || index > 1)
        return false;
    set_bit(100, 4, index == 1);
    // Channel 2 carries the second motor, so its thresholds mean nothing then.
    channel2_thresholds_enabled_ = index == 0;
    changed();
    return true;
}

bool Project::set_chk_cv100(int bit, bool ticked) {
    if (bit != 2 && bit != 3 && bit != 5 && bit != 6 && bit != 7)
        return false;
    set_bit(100, bit, ticked);
    changed();
    return true;
}

bool Project::set_chk_cv101(int bit, bool ticked) {
    if (bit != 0 && bit != 2 && bit != 3 && bit != 4 && bit != 6)
        return false;
    set_bit(101, bit, ticked);
    changed();
    return true;
}

bool Project::set_chk_cv146(int kanal, bool ticked) {
    if (kanal < 0 || kanal > 3)
        return false;
    set_bit(146, kanal, ticked);
    changed();
    return true;
}

bool Project::set_chk_cv220(int bit, bool ticked) {
    if (bit < 0 || bit > 1)
        return false;
    set_bit(220, bit, ticked);
    changed();
    return true;
}

bool Project::set_zufall(int k, int bedingung, bool ticked) {
    if (k < 1 || k > zufall_count || bedingung < 0 || bedingung > 3)
        return false;
    set_bit(149 + k, bedingung, ticked);
    changed();
    return true;
}

bool Project::zufall(int k, int bedingung) const {
    if (k < 1 || k > zufall_count || bedingung < 0 || bedingung > 3)
        return false;
    return cv_bit(149 + k, bedingung);
}

void Project::set_blinker_auto_off(bool ticked) {
    blinker_auto_off_ = ticked;
    cv_[147] = ticked ? feld_cv147_ : 0;
    changed();
}

void Project::set_bremslichtnachleuchten(bool ticked) {
    bremslicht_nachleuchten_ = ticked;
    cv_[148] = ticked ? feld_cv148_ : 0;
    changed();
}

bool Project::set_ausgang_funktion(int ausgang, int funktion) {
    if (ausgang < 1 || ausgang > ausgang_count || funktion < 0 ||
        funktion >= ausgang_funktion_count)
        return false;
    cv_[ausgang_cv_low(ausgang)] = funktion < 8 ? 1 << funktion : 0;
    cv_[ausgang_cv_high(ausgang)] = funktion >= 8 ? 1 << (funktion - 8) : 0;
    changed();
    return true;
}

int Project::ausgang_funktion(int ausgang) const {
    if (ausgang < 1 || ausgang > ausgang_count)
        return -1;
    for (int f = ausgang_funktion_count - 1; f >= 8; --f)
        if (cv_bit(ausgang_cv_high(ausgang), f - 8))
            return f;
    for (int f = 7; f >= 0; --f)
        if (cv_bit(ausgang_cv_low(ausgang), f))
            return f;
    return -1;
}

int Project::nautic_liste(int e) const {
    if (e < 0 || e >= nautic_count)
        return -1;
    return list_index_of_schalter_code(cv(180 + e) & ~nautic_memory_flag);
}

bool Project::set_nautic_liste(int e, int listindex) {
    if (e < 0 || e >= nautic_count || listindex < 0 || listindex >= nautic_liste_count)
        return false;
    const bool memory = nautic_memory(e) && nautic_memory_allowed(listindex);
    cv_[180 + e] = schalter_code[listindex] + (memory ? nautic_memory_flag : 0);
    changed();
    return true;
}

bool Project::set_nautic_memory(int e, bool ticked) {
    if (e < 0 || e >= nautic_count)
        return false;
    // A disabled box cannot be ticked; unticking always works.
    if (ticked && !nautic_memory_allowed(nautic_liste(e)))
        return false;
    set_bit(180 + e, 4, ticked);
    changed();
    return true;
}

void Project::set_nautic_wert(int e, int value) {
    if (e < 0 || e >= nautic_count)
        return;
    const bool memory = (value & nautic_memory_flag) != 0;
    const int index = list_index_of_schalter_code(value - (memory ? nautic_memory_flag : 0));
    const int liste = index >= 0 ? index : nautic_liste(e);
    if (liste < 0) {
        // Neither the value nor the entry holds a known code: keep the entry untouched.
        changed();
        return;
    }
    const bool keep_memory = memory && nautic_memory_allowed(liste);
    cv_[180 + e] = schalter_code[liste] + (keep_memory ? nautic_memory_flag : 0);
    changed();
}

bool Project::set_nautic_typ(int index) {
    if (index < 0 || index >= nautic_typ_count)
        return false;
    cv_[218] = index;
    changed();
    return true;
}

bool Project::set_neutralstellung(int index) {
    if (index < 0 || index >= neutralstellung_count)
        return false;
    cv_[219] = index;
    changed();
    return true;
}

bool Project::set_lichtflackern(int index) {
    if (index < 0 || index >= int(lichtflackern_modulwert.size()))
        return false;
    cv_[222] = index;
    changed();
    return true;
}

bool Project::set_lautstaerkereduzierung(int index) {
    if (index < 0 || index >= int(lautstaerkereduzierung_modulwert.size()))
        return false;
    cv_[223] = index;
    changed();
    return true;
}

namespace {

// The zero point as the chart scale knows it; a value beyond the scale would spread the
// change points off the scale.
int nullpunkt(const Project& p) {
    return std::clamp(p.cv(254), 0, 255);
}

} // namespace

bool Project::set_fg_vw(int index) {
    if (index < 0 || index > 4)
        return false;
    cv_[224] = index;
    const int z = nullpunkt(*this);
    for (int i = 0; i < 4; ++i)
        cv_[226 + i] = i < index ? (z * (index + 1) + (255 - z) * (i + 1)) / (index + 1) : 255;
    changed();
    return true;
}

bool Project::set_fg_rw(int index) {
    if (index < 0 || index > 4)
        return false;
    cv_[225] = index;
    const int z = nullpunkt(*this);
    for (int i = 0; i < 4; ++i)
        cv_[230 + i] = i < index ? z * (index - i) / (index + 1) : 0;
    changed();
    return true;
}
