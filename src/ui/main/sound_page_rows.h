#pragma once

#include <QString>
#include <array>

class Project;
class TextTable;

// The configuration flags that decide what the sound pages show, derived from CV100/CV101.
struct SoundModes {
    bool analog = false;
    bool mix = false;
    bool prop3_normal = true;
    bool prop3_ekmfa = false;
    bool prop3_nautic = false;
    bool two_motors = false;
    bool swapped = false; // additional sounds 1-4 swapped with 13-16

    bool digital() const { return !analog; } // mix counts as digital
};

SoundModes sound_modes(const Project& project);

// What the rows of one sound page show: filled afresh on every page fill.
struct PageRows {
    static constexpr int row_count = 16;

    int visible = 0; // rows 0..visible-1 are shown
    bool scroll = false;
    std::array<int, row_count> slot{};        // row_slot
    std::array<QString, row_count> label;     // row label, ending in ":"
    std::array<QString, row_count> trigger;   // row_trigger
    std::array<bool, row_count> play_modes{}; // the row offers the four play modes
};

// Page 1 to 4 of `ts_1`; `scroll` is the value of `scroll_sound` (page 1 only).
PageRows page_rows(int page, int scroll, const SoundModes& modes, const TextTable& texte);
