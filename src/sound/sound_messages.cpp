/*
 * Builds the analysis' dialog texts by joining numbered text table entries around the file path
 * and slot number; a blank line is two CR LF pairs.
 */
#include "sound/sound_messages.h"

#include "text/text_table.h"

namespace {
const QString blank_line = QStringLiteral("\r\n\r\n");
}

SoundMessage missing_file_message(const TextTable& texte, const QString& path, int slot) {
    return {texte[291], texte[292] + path + texte[293] + QString::number(slot) + texte[294] +
                            blank_line + texte[295]};
}

SoundMessage format_message(const TextTable& texte, const QString& path, const WavHeader& h) {
    const QString advice = blank_line + texte[305];
    QString text = texte[292] + path;
    // The three specific faults append their reading (the rate or bit depth where relevant) and
    // the advice paragraph; every other fault, NotRiff and Invalid among them, gets the general
    // text without advice.
    switch (h.fault) {
    case WavFault::NotMono:
        text += texte[298] + advice;
        break;
    case WavFault::BadRate:
        text += texte[299] + QString::number(h.sample_rate) + texte[300] + advice;
        break;
    case WavFault::BadBits:
        text += texte[301] + QString::number(h.bits) + texte[302] + advice;
        break;
    default:
        text += texte[296];
        break;
    }
    return {texte[297], text};
}

SoundMessage too_large_message(const TextTable& texte, const QString& path) {
    return {texte[304], texte[292] + path + texte[303]};
}

// Same wording as the missing-file message but without the closing blank line and advice.
SoundMessage unreadable_at_build_message(const TextTable& texte, const QString& path, int slot) {
    return {texte[291], texte[292] + path + texte[293] + QString::number(slot) + texte[294]};
}
