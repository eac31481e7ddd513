/*
 * Implements the rule-bound setters of Project. Each setter checks the control's index, writes
 * single bits or whole CVs in cv_, applies the rules that tie CVs together, and then marks the
 * project changed through changed(). CV147 and CV148 keep two values: the number in
 * field_cv147_/field_cv148_, and the CV itself, which follows that number only while its check box
 * is ticked. The getters turn the stored bits back into control indices, so reading a value back
 * after setting it gives the same index.
 */
#include "core/project.h"

#include "core/cv_catalogue.h"

#include <algorithm>

// Sets or clears one bit of cv_[n], for example bit 4 on a CV of 3 gives 19. n is not checked
// here; every caller in this file passes a fixed CV number or one built from an index it has
// already checked.
void Project::set_bit(int n, int bit, bool on) {
    if (on)
        cv_[n] |= 1 << bit;
    else
        cv_[n] &= ~(1 << bit);
}

bool Project::same_content(const Project& other) const {
    // Slots run from 1, so slot 0 is never compared; only description, file name, output and mode
    // of each slot count.
    for (int n = 1; n <= slot_count; ++n) {
        const SoundSlot& a = slots_[n];
        const SoundSlot& b = other.slots_[n];
        if (a.beschreibung != b.beschreibung || a.filename != b.filename ||
            a.ausgang != b.ausgang || a.mode != b.mode)
            return false;
    }
    // The field numbers and box states are compared apart from cv_, because while a box is
    // unticked the CV is 0 whatever the field holds.
    return cv_ == other.cv_ && field_cv147_ == other.field_cv147_ &&
           field_cv148_ == other.field_cv148_ &&
           indicators_auto_off_ == other.indicators_auto_off_ &&
           brake_light_afterglow_ == other.brake_light_afterglow_ &&
           channel2_thresholds_enabled_ == other.channel2_thresholds_enabled_;
}

void Project::take_content(const Project& other) {
    // The whole array is copied, slot 0 included. changed() is not called and projekt_changed is
    // not copied, so the caller decides how the result is marked.
    slots_ = other.slots_;
    cv_ = other.cv_;
    field_cv147_ = other.field_cv147_;
    field_cv148_ = other.field_cv148_;
    indicators_auto_off_ = other.indicators_auto_off_;
    brake_light_afterglow_ = other.brake_light_afterglow_;
    channel2_thresholds_enabled_ = other.channel2_thresholds_enabled_;
}

int Project::txt_cv(int n) const {
    if (n == 147)
        return field_cv147_;
    if (n == 148)
        return field_cv148_;
    return cv(n);
}

void Project::set_txt_cv(int n, int value) {
    // An out-of-range CV number is ignored with no change mark.
    if (n < 0 || n >= 256)
        return;
    value = std::max(value, 0);
    // The comparison goes through txt_cv, so CV147/148 compare against the field. For example,
    // with the box unticked and the field at 5, setting 7 stores field 7 and leaves the CV at 0.
    if (txt_cv(n) == value)
        return; // a field whose text stays the same reports no change
    if (n == 147) {
        field_cv147_ = value;
        cv_[147] = indicators_auto_off_ ? value : 0;
    } else if (n == 148) {
        field_cv148_ = value;
        cv_[148] = brake_light_afterglow_ ? value : 0;
    } else {
        cv_[n] = value;
    }
    changed();
}

int Project::modus() const {
    // CV101 bit 7 wins, so Mix is reported even when CV100 bit 0 is clear; set_modus always writes
    // both bits to match.
    if (cv_bit(101, 7))
        return Mix;
    return cv_bit(100, 0) ? Digital : Analog;
}

bool Project::set_modus(int index) {
    if (index < Analog || index > Mix)
        return false;
    // Index 0 clears both bits; index 1 sets only CV100 bit 0; index 2 sets both.
    set_bit(100, 0, index != Analog);
    set_bit(101, 7, index == Mix);
    if (index != Digital) {
        // The swap of additional sounds only exists in pure digital operation, and the zero
        // point is fixed in the middle without the digital drive channel.
        set_bit(101, 0, false);
        // 127 is the middle of the 0..255 scale that zero_point clamps to.
        cv_[254] = 127;
    }
    // This overrides whatever set_prop2 last stored; the two rules share this one flag.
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
    // Both bits are always written, so at most one is set: index 0 clears both.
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
    // Bits 0 and 4 belong to set_modus and set_prop2 and are refused here, as are bit 1 and any
    // bit outside 0..7.
    if (bit != 2 && bit != 3 && bit != 5 && bit != 6 && bit != 7)
        return false;
    set_bit(100, bit, ticked);
    changed();
    return true;
}

bool Project::set_chk_cv101(int bit, bool ticked) {
    // Bits 1, 5 and 7 are driven by set_prop3 and set_modus and are refused here.
    if (bit != 0 && bit != 2 && bit != 3 && bit != 4 && bit != 6)
        return false;
    set_bit(101, bit, ticked);
    changed();
    return true;
}

bool Project::set_chk_cv146(int channel, bool ticked) {
    if (channel < 0 || channel > 3)
        return false;
    set_bit(146, channel, ticked);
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

bool Project::set_zufall(int k, int condition, bool ticked) {
    if (k < 1 || k > zufall_count || condition < 0 || condition > 3)
        return false;
    // k = 1..8 maps to CVs 150..157, and the condition is the bit number.
    set_bit(149 + k, condition, ticked);
    changed();
    return true;
}

bool Project::zufall(int k, int condition) const {
    if (k < 1 || k > zufall_count || condition < 0 || condition > 3)
        return false;
    return cv_bit(149 + k, condition);
}

void Project::set_indicators_auto_off(bool ticked) {
    indicators_auto_off_ = ticked;
    // Ticking copies the kept field number back into the CV; unticking zeroes the CV and leaves
    // the field alone. The change mark is set even when the box state is the same.
    cv_[147] = ticked ? field_cv147_ : 0;
    changed();
}

void Project::set_brake_light_afterglow(bool ticked) {
    brake_light_afterglow_ = ticked;
    cv_[148] = ticked ? field_cv148_ : 0;
    changed();
}

bool Project::set_ausgang_funktion(int ausgang, int function) {
    if (ausgang < 1 || ausgang > ausgang_count || function < 0 ||
        function >= ausgang_funktion_count)
        return false;
    // One-hot over two CVs: function 3 gives low 8 and high 0, while function 10 gives low 0 and
    // high 1<<2 = 4.
    cv_[ausgang_cv_low(ausgang)] = function < 8 ? 1 << function : 0;
    cv_[ausgang_cv_high(ausgang)] = function >= 8 ? 1 << (function - 8) : 0;
    changed();
    return true;
}

int Project::ausgang_funktion(int ausgang) const {
    if (ausgang < 1 || ausgang > ausgang_count)
        return -1;
    // The high CV is scanned first, each CV from its top bit down, so the highest set function is
    // returned.
    for (int f = ausgang_funktion_count - 1; f >= 8; --f)
        if (cv_bit(ausgang_cv_high(ausgang), f - 8))
            return f;
    for (int f = 7; f >= 0; --f)
        if (cv_bit(ausgang_cv_low(ausgang), f))
            return f;
    return -1;
}

int Project::nautic_list(int e) const {
    if (e < 0 || e >= nautic_count)
        return -1;
    // The memory flag is masked off before the code is looked up.
    return list_index_of_schalter_code(cv(180 + e) & ~nautic_memory_flag);
}

bool Project::set_nautic_list(int e, int list_index) {
    if (e < 0 || e >= nautic_count || list_index < 0 || list_index >= nautic_list_count)
        return false;
    // The memory flag is kept only if the new list item allows it; otherwise it is dropped.
    const bool memory = nautic_memory(e) && nautic_memory_allowed(list_index);
    cv_[180 + e] = schalter_code[list_index] + (memory ? nautic_memory_flag : 0);
    changed();
    return true;
}

bool Project::set_nautic_memory(int e, bool ticked) {
    if (e < 0 || e >= nautic_count)
        return false;
    // A disabled box cannot be ticked; unticking always works.
    if (ticked && !nautic_memory_allowed(nautic_list(e)))
        return false;
    set_bit(180 + e, 4, ticked);
    changed();
    return true;
}

void Project::set_nautic_value(int e, int value) {
    if (e < 0 || e >= nautic_count)
        return;
    // For example, a value of code + flag sets memory and looks up the code; a rest that is no
    // known code falls back to the entry's current list item.
    const bool memory = (value & nautic_memory_flag) != 0;
    const int index = list_index_of_schalter_code(value - (memory ? nautic_memory_flag : 0));
    const int list = index >= 0 ? index : nautic_list(e);
    if (list < 0) {
        // Neither the value nor the entry holds a known code: keep the entry untouched.
        changed();
        return;
    }
    const bool keep_memory = memory && nautic_memory_allowed(list);
    cv_[180 + e] = schalter_code[list] + (keep_memory ? nautic_memory_flag : 0);
    changed();
}

bool Project::set_nautic_type(int index) {
    if (index < 0 || index >= nautic_type_count)
        return false;
    // The index is stored as the CV value itself.
    cv_[218] = index;
    changed();
    return true;
}

bool Project::set_neutral_position(int index) {
    if (index < 0 || index >= neutral_position_count)
        return false;
    cv_[219] = index;
    changed();
    return true;
}

bool Project::set_light_flicker(int index) {
    // The valid range is the size of the module value table, not a fixed count.
    if (index < 0 || index >= int(light_flicker_module_value.size()))
        return false;
    cv_[222] = index;
    changed();
    return true;
}

bool Project::set_volume_reduction(int index) {
    if (index < 0 || index >= int(volume_reduction_module_value.size()))
        return false;
    cv_[223] = index;
    changed();
    return true;
}

namespace {

// The zero point as the chart scale knows it; a value beyond the scale would spread the
// change points off the scale.
int zero_point(const Project& p) {
    // A CV254 outside 0..255 is pulled onto the scale.
    return std::clamp(p.cv(254), 0, 255);
}

} // namespace

// The change points are computed from the zero point in CV254 as it stands now, so set CV254 first
// if both are changing.
bool Project::set_fg_vw(int index) {
    if (index < 0 || index > 4)
        return false;
    cv_[224] = index;
    const int z = zero_point(*this);
    for (int i = 0; i < 4; ++i)
        cv_[226 + i] = i < index ? (z * (index + 1) + (255 - z) * (i + 1)) / (index + 1) : 255;
    changed();
    return true;
}

bool Project::set_fg_rw(int index) {
    if (index < 0 || index > 4)
        return false;
    cv_[225] = index;
    const int z = zero_point(*this);
    for (int i = 0; i < 4; ++i)
        cv_[230 + i] = i < index ? z * (index - i) / (index + 1) : 0;
    changed();
    return true;
}
