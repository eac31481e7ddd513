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
    // Row widgets: enough for all 30 engine slots of page 1 on a tall window.
    static constexpr int row_count = 30;
    // The rows a page always has room for (the scroll bar of page 1 shows the rest).
    static constexpr int least_rows = 16;

    int visible = 0; // rows 0..visible-1 are shown
    bool scroll = false;
    int scroll_max = 0;                       // page 1: the highest value of its scroll bar
    std::array<int, row_count> slot{};        // row_slot
    std::array<QString, row_count> label;     // row label, ending in ":"
    std::array<QString, row_count> trigger;   // row_trigger
    std::array<bool, row_count> play_modes{}; // the row offers the four play modes
};

// Page 1 to 4 of `ts_1`; `scroll` is the value of `scroll_sound` (page 1 only); `room` is the
// number of rows the page has room for (at least least_rows).
PageRows page_rows(int page, int scroll, const SoundModes& modes, const TextTable& texte,
                   int room = PageRows::least_rows);
