#pragma once

#include "core/sound_slot.h"

#include <QString>
#include <array>

// The project in memory: 63 sound slots and the CVs 100..254, each kept in the form the
// project file stores it. Setting a value through the named setters runs the rules that
// tie CVs together, exactly as the matching control on a configuration page would: the
// window, new project and the project reader all go through them. Every setter except
// set_cv_raw() marks the project changed.
//
// Setters of options and lists take the control's index; an index outside the control's
// range changes nothing and returns false.
class Project {
public:
    static constexpr int slot_count = 63;
    static constexpr int first_cv = 100;
    static constexpr int last_cv = 254;
    static constexpr int ausgang_count = 7;
    static constexpr int nautic_count = 24;
    static constexpr int zufall_count = 8;

    SoundSlot& slot(int n) { return slots_[n]; } // 1..63
    const SoundSlot& slot(int n) const { return slots_[n]; }

    int cv(int n) const { return n >= 0 && n < 256 ? cv_[n] : 0; }
    bool cv_bit(int n, int bit) const { return (cv(n) >> bit) & 1; }

    // Stores a value as it is, without running any rule or marking a change (the check
    // boxes and fields of CV147/CV148 keep their state).
    void set_cv_raw(int n, int value) {
        if (n >= 0 && n < 256)
            cv_[n] = value;
    }

    // --- Number fields txt_cv(n) -------------------------------------------------------
    // The value the field shows. Equal to cv(n) except for CV147 and CV148, whose field
    // keeps its number while the check box is unticked and the CV is 0.
    int txt_cv(int n) const;
    // Change of txt_cv(n): stores the number (negative values become 0) and marks the
    // project changed when the value differs. For CV147/CV148 the CV follows only while
    // the check box is ticked.
    void set_txt_cv(int n, int value);

    // --- Operating mode, opt_modus: 0 "Analogbetrieb", 1 "Digitalbetrieb", 2 "Mixbetrieb"
    enum Modus { Analog = 0, Digital = 1, Mix = 2 };
    bool set_modus(int index);
    int modus() const; // from CV100 bit 0 and CV101 bit 7

    // --- Channel-3 mode, opt_prop3: 0 normal, 1 EKMFA, 2 Nautic (CV101 bits 1 and 5)
    bool set_prop3(int index);
    int prop3() const; // bit 5 wins over bit 1

    // --- Drive motors, opt_prop2: 0 one motor, 1 two motors (CV100 bit 4)
    bool set_prop2(int index);
    int prop2() const { return cv_bit(100, 4) ? 1 : 0; }

    // --- Check box arrays bound to single bits
    bool set_chk_cv100(int bit, bool ticked);     // bits 2, 3, 5, 6, 7
    bool set_chk_cv101(int bit, bool ticked);     // bits 0, 2, 3, 4, 6
    bool set_chk_cv146(int channel, bool ticked); // 0..3: channel channel+1 inverted
    bool set_chk_cv220(int bit, bool ticked);     // bits 0, 1

    // Random sound k (1..8), condition 0 "Stand", 1 "Fahrt", 2 "Fahrsound aus",
    // 3 "Fahrsound ein" (bit of CV 149 + k).
    enum ZufallCondition {
        ZufallStanding = 0,
        ZufallDriving = 1,
        ZufallStepOff = 2,
        ZufallStepOn = 3
    };
    bool set_zufall(int k, int condition, bool ticked);
    bool zufall(int k, int condition) const;

    // --- Check boxes whose CV is 0 while unticked (field keeps its number)
    void set_indicators_auto_off(bool ticked); // chk_blinker_auto_off, CV147
    bool indicators_auto_off() const { return indicators_auto_off_; }
    void set_brake_light_afterglow(bool ticked); // chk_bremslichtnachleuchten, CV148
    bool brake_light_afterglow() const { return brake_light_afterglow_; }

    // --- Output functions, opt_ausgN(f): output 1..7, function 0..14, one-hot over
    // CV 158 + 2N (functions 0..7) and CV 159 + 2N (functions 8..14).
    bool set_ausgang_funktion(int ausgang, int function);
    // The chosen function; with several bits the highest wins (as reading a file
    // chooses them in that order); -1 when no bit is set.
    int ausgang_funktion(int ausgang) const;

    // --- Multi-switch entries e = 0..23 (CV 180 + e = schalter_code + 16 with memory)
    // cmb_nautic(e): choosing a list index outside 2..22 unticks the memory flag.
    bool set_nautic_list(int e, int list_index);
    int nautic_list(int e) const; // -1 when the stored code is no schalter_code
    // chk_nautic_memory(e): only takes effect while the list index lies in 2..22.
    bool set_nautic_memory(int e, bool ticked);
    bool nautic_memory(int e) const { return e >= 0 && e < nautic_count && cv_bit(180 + e, 4); }
    // A stored value as a file gives it: bit 4 ticks the memory flag, the rest chooses
    // the list item with that schalter_code; a rest that is no code leaves the list as it
    // was. The memory flag then stays only for list indices 2..22.
    void set_nautic_value(int e, int value);

    // --- Multi-switch type opt_nautic_typ (CV218, 0..6), neutral position
    // opt_neutralstellung (CV219, 0..5)
    bool set_nautic_type(int index);
    int nautic_type() const { return cv(218); }
    bool set_neutral_position(int index);
    int neutral_position() const { return cv(219); }

    // --- Drop-down lists
    bool set_light_flicker(int index);    // cmb_lichtflackern, CV222, 0..3
    bool set_volume_reduction(int index); // cmb_lautstaerkereduzierung, CV223, 0..6
    // cmb_fg_vw / cmb_fg_rw (CV224/CV225, gears - 1, 0..4): respread the change points
    // CV226..229 / CV230..233 evenly from the zero point CV254.
    bool set_fg_vw(int index);
    bool set_fg_rw(int index);

    // --- Mode flags of the configuration pages
    bool modus_analog() const { return modus() == Analog; }
    bool modus_digital() const { return modus() != Analog; }
    bool modus_mix() const { return modus() == Mix; }
    bool prop3_normal() const { return prop3() == 0; }
    bool prop3_ekmfa() const { return prop3() == 1; }
    bool prop3_nautic() const { return prop3() == 2; }
    bool mode_2motor() const { return prop2() == 1; }
    bool zusatzsounds_getauscht() const { return cv_bit(101, 0); }

    // Enabled state of txt_cv(104)..txt_cv(107): set by the operating-mode rule and by the
    // drive-motor rule, whichever ran last.
    bool channel2_thresholds_enabled() const { return channel2_thresholds_enabled_; }

    // The edited content (slots, CVs, field and check box states) equals `other`'s; the
    // file name, folder, flags and the analysis results do not count.
    bool same_content(const Project& other) const;
    // Takes over `other`'s content as it stands, rules' results included (undo and redo).
    void take_content(const Project& other);

    // Project state of the main window.
    QString projektdatei;
    QString projektordner;
    bool projekt_changed = false;
    bool sounddaten_changed = false;
    qint64 used_bytes = 0;

private:
    void set_bit(int n, int bit, bool on);
    void changed() { projekt_changed = true; }

    std::array<SoundSlot, slot_count + 1> slots_{}; // index 0 unused
    std::array<int, 256> cv_{};
    int field_cv147_ = 0;
    int field_cv148_ = 0;
    bool indicators_auto_off_ = false;
    bool brake_light_afterglow_ = false;
    bool channel2_thresholds_enabled_ = true;
};
