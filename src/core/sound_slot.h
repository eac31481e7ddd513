#pragma once

#include <QString>
#include <QtGlobal>

// One of the 63 sound slots. The analysis fields are filled by the WAV analysis and never saved.
struct SoundSlot {
    QString beschreibung;
    QString filename;   // absolute path in memory; empty = no sound
    qint16 ausgang = 0; // output mask, bits 0..6
    qint16 mode = 0;    // play mode 0..3

    QString duration_text = QStringLiteral("0,000 s");
    int sample_rate = 0;
    qint64 data_length = 0;
    qint64 flash_start = 0;
    qint64 flash_end = 0;

    void clear_analysis() {
        duration_text = QStringLiteral("0,000 s");
        sample_rate = 0;
        data_length = 0;
        flash_start = 0;
        flash_end = 0;
    }
};
