#pragma once

#include <QChar>
#include <QString>
#include <QtGlobal>

// Sound capacity of the module: the sound area ends where the firmware staging area begins.
inline constexpr qint64 sound_capacity = 0x3F0000;

// What the memory gauge of frame `fra_speicherbelegung` shows (twips).
struct MemoryGauge {
    static constexpr int bar_left = 240;
    static constexpr int bar_top = 240;
    static constexpr int bar_width = 2895; // `shp_speicher(0)`, the full green bar
    static constexpr int bar_height = 255;
    static constexpr int label_top = bar_top + 20;

    QString share_text; // `lab_speicher`, e.g. "37,5 %"
    int used_width = 0; // `shp_speicher(1)`, the red part
};

// The gauge for `used_bytes`; the share has one decimal with the given separator.
MemoryGauge speicherbelegung(qint64 used_bytes, QChar decimal_separator);

// Playing time of `data_length` bytes at `sample_rate`: three decimals, then "s" ("1,000s").
QString duration_text(qint64 data_length, int sample_rate, QChar decimal_separator);
