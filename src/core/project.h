#pragma once

#include "core/sound_slot.h"

#include <QString>
#include <array>

// The project in memory: 63 sound slots and the CVs 100..254, each kept in the form the
// project file stores it. Setting a value through the named setters runs the rules that
// tie CVs together, exactly as the matching control on a configuration page would.
class Project {
public:
    static constexpr int slot_count = 63;
    static constexpr int first_cv = 100;
    static constexpr int last_cv = 254;

    SoundSlot& slot(int n) { return slots_[n]; } // 1..63
    const SoundSlot& slot(int n) const { return slots_[n]; }

    int cv(int n) const { return n >= 0 && n < 256 ? cv_[n] : 0; }
    bool cv_bit(int n, int bit) const { return (cv(n) >> bit) & 1; }

    // Stores a value as it is, without running any rule.
    void set_cv_raw(int n, int value) {
        if (n >= 0 && n < 256)
            cv_[n] = value;
    }

    // Project state of the main window.
    QString projektdatei;
    QString projektordner;
    bool projekt_changed = false;
    bool sounddaten_changed = false;
    qint64 used_bytes = 0;

private:
    std::array<SoundSlot, slot_count + 1> slots_{}; // index 0 unused
    std::array<int, 256> cv_{};
};
