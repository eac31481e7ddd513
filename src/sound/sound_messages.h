#pragma once

#include "sound/wav_header.h"

#include <QString>

class TextTable;

// The analysis' messages, each built in one place from the text table.
struct SoundMessage {
    QString title;
    QString text;
};

// A slot's file is missing or cannot be opened; it is dropped from the slot.
SoundMessage missing_file_message(const TextTable& texte, const QString& path, int slot);

// The file is no WAV file the module can play (any fault but WavFault::None).
SoundMessage format_message(const TextTable& texte, const QString& path, const WavHeader& h);

// The file does not fit into the memory that is left.
SoundMessage too_large_message(const TextTable& texte, const QString& path);

// A slot's file could not be read while the image was built (it vanished or changed).
SoundMessage unreadable_at_build_message(const TextTable& texte, const QString& path, int slot);
