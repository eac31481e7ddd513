#pragma once

// The way back from the module: the configuration block read from 0x3FE000 turned into the
// sound directory and the CVs a project would have to hold to build the same bytes.
//
// Conversions that are not one to one (several project values give the same byte) decode to
// the value a user would most likely have typed or left:
// - CV149 volume: 0.4 per step, so two or three volumes share a byte; a multiple of 10 (or
//   of 5) is taken when one fits, else the value nearest the exact inverse.
// - CV234..253 start and end speeds: the rate bytes are 13,500 / speed rounded, and only the
//   positions a gear covers carry them; the roundest speeds that give every rate are taken.
//   A gear without positions (or without a ramp) leaves its speeds undetermined, and so do
//   speeds above 1,000 % (not searched).
// - CV101 bit 3 is sent as CV100 bit 7 and decodes to it.
// - CV147 and CV148 while unticked send 0: the field's number is undetermined.
// - CV210..217 reach the module only with the manual multi-switch type, and the types that
//   spread the positions drop some entries (Mergen 12: 12..15, 17, 19, 21, 23; Mergen 16:
//   16..23): those are undetermined.
// - Firmware before 1.10 marks 22,050 Hz in bit 2 of the outputs byte, which is output 3's
//   bit: a slot with that bit is taken as 22,050 Hz without output 3.
// Undetermined CVs keep whatever the project holds when the decoded values are applied.

#include "core/project.h"

#include <QByteArrayView>
#include <QList>
#include <QtGlobal>

#include <array>
#include <bitset>

struct DecodedSlot {
    bool has_recording = false;
    qint64 start = 0; // first sample
    qint64 end = 0;   // one past the last sample: the byte there followed the data chunk
    int ausgang = 0;
    int sample_rate = 11025;
    int mode = 0;
};

struct DecodedConfig {
    std::array<int, 256> cv{}; // in the form the project stores them
    std::bitset<256> known;    // the CVs the block determines
    std::array<DecodedSlot, Project::slot_count + 1> directory{}; // 1..63
    std::array<quint8, 3> programm_version{};

    void set(int n, int value) {
        cv[std::size_t(n)] = value;
        known.set(std::size_t(n));
    }
    bool has(int n) const { return n >= 0 && n < 256 && known.test(std::size_t(n)); }
};

// `block`: the 1,536 bytes read from 0x3FE000 (missing bytes count as 0).
DecodedConfig decode_config_block(QByteArrayView block, int firmware_version);

// One directory entry (8 bytes).
DecodedSlot decode_directory_entry(const std::array<quint8, 8>& entry, int firmware_version);

// Sets the determined CVs through the model's setters in the order a project file is read,
// so the rules run as they do for the user; the rest keep their values. Slots stay as they
// are. Returns the project CVs whose value changed.
QList<int> apply_decoded_config(Project& project, const DecodedConfig& config);
