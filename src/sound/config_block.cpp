#include "core/project.h"
#include "sound/flash_image.h"

#include <array>

namespace {

// A stored value that is no byte is held to the nearest one rather than wrapped.
quint8 to_byte(int value) {
    return quint8(qBound(0, value, 255));
}

// num / den to the nearest whole number, halves to the even neighbour (den > 0).
int round_half_even(qint64 num, qint64 den) {
    qint64 q = num / den;
    qint64 rem = num % den;
    if (rem < 0) {
        rem += den;
        --q;
    }
    if (2 * rem > den || (2 * rem == den && (q & 1)))
        ++q;
    return int(q);
}

// N / 2.55 + 100 = (100 N + 25,500) / 255.
int neutral_value(int n) {
    return round_half_even(100LL * n + 25500, 255);
}

struct MultiSwitchType {
    std::array<quint8, 8> params; // CV 210 to 217
    enum Layout { AsAssigned, PairsReversed, Spread12, Spread16, Manual } layout;
};

constexpr std::array<MultiSwitchType, 7> multi_switch_types{{
    {{179, 255, 155, 179, 47, 127, 2, 8}, MultiSwitchType::AsAssigned},
    {{190, 255, 160, 190, 47, 120, 1, 8}, MultiSwitchType::PairsReversed},
    {{}, MultiSwitchType::Manual},
    {{179, 255, 155, 179, 47, 127, 1, 12}, MultiSwitchType::Spread12},
    {{183, 255, 160, 183, 47, 127, 1, 12}, MultiSwitchType::AsAssigned},
    {{47, 255, 101, 132, 165, 235, 1, 8}, MultiSwitchType::PairsReversed},
    {{179, 255, 155, 179, 47, 127, 1, 16}, MultiSwitchType::Spread16},
}};

constexpr std::array<int, 12> spread12_target{181, 183, 187, 185, 189, 191,
                                              193, 195, 199, 197, 203, 201};
constexpr std::array<int, 16> spread16_target{183, 181, 185, 187, 189, 191, 193, 195,
                                              197, 199, 201, 203, 271, 273, 275, 277};

constexpr std::array<int, 4> flicker_strength{0, 90, 115, 126};
constexpr std::array<int, 7> volume_increase{255, 43, 27, 15, 10, 8, 6};
constexpr std::array<int, 6> neutral_pulse{0, 130, 140, 150, 160, 170};

template <std::size_t N> int lookup(const std::array<int, N>& table, int index) {
    return index >= 0 && index < int(N) ? table[std::size_t(index)] : table[0];
}

// Multi-switch positions and decoder parameters: CV 180 to 203, 210 to 217, 270 to 277.
void write_multi_switch(const Project& project, ConfigBlock& block) {
    std::array<quint8, 24> pos{};
    for (int e = 0; e < 24; ++e)
        pos[std::size_t(e)] = to_byte(project.cv(180 + e));
    const int index = project.cv(218);
    // An unknown type is taken as the manual one: the user's own values reach the module.
    const MultiSwitchType& type =
        multi_switch_types[std::size_t(index >= 0 && index < 7 ? index : 2)];

    auto set = [&](int cv, quint8 value) {
        block.bytes[cv + ConfigBlock::cv_offset] = char(value);
    };
    for (int i = 0; i < 8; ++i)
        set(210 + i, type.layout == MultiSwitchType::Manual ? to_byte(project.cv(210 + i))
                                                            : type.params[std::size_t(i)]);
    for (int e = 0; e < 24; ++e)
        set(180 + e, pos[std::size_t(e)]);
    switch (type.layout) {
    case MultiSwitchType::PairsReversed:
        for (int j = 0; j < 8; ++j) {
            set(180 + 2 * (7 - j), pos[std::size_t(2 * j)]);
            set(181 + 2 * (7 - j), pos[std::size_t(2 * j + 1)]);
        }
        break;
    case MultiSwitchType::Spread12:
        for (int e = 0; e < 12; ++e)
            set(spread12_target[std::size_t(e)], pos[std::size_t(e)]);
        for (int cv = 180; cv <= 194; cv += 2)
            set(cv, 0);
        break;
    case MultiSwitchType::Spread16:
        for (int e = 0; e < 16; ++e)
            set(spread16_target[std::size_t(e)], pos[std::size_t(e)]);
        for (int cv = 180; cv <= 202; cv += 2)
            set(cv, 0);
        for (int cv = 270; cv <= 276; cv += 2)
            set(cv, 0);
        break;
    default:
        break;
    }
}

} // namespace

void write_cv_bytes(const Project& project, const std::array<quint8, 3>& programm_version,
                    ConfigBlock& block) {
    auto set = [&](int cv, int value) {
        block.bytes[cv + ConfigBlock::cv_offset] = char(to_byte(value));
    };
    auto stored = [&](int first, int last) {
        for (int cv = first; cv <= last; ++cv)
            set(cv, project.cv(cv));
    };
    stored(100, 100);
    stored(102, 142);
    stored(146, 148);
    stored(150, 157);
    stored(160, 173);
    stored(218, 218);
    stored(220, 221);
    stored(226, 233); // as they stand before the step tables rewrite the unused ones
    stored(254, 254);

    // The module takes "schnelle Umschaltung" from the visible box, CV 100 bit 7.
    set(101, (to_byte(project.cv(101)) & ~0x08) | (project.cv_bit(100, 7) ? 0x08 : 0));
    for (int i = 0; i < 3; ++i)
        set(143 + i, programm_version[std::size_t(i)]);
    // 35 + 0.4 × volume = (350 + 4 × volume) / 10.
    set(149, round_half_even(350 + 4LL * project.cv(149), 10));
    write_multi_switch(project, block);

    set(222, lookup(flicker_strength, project.cv(222)));
    set(223, lookup(volume_increase, project.cv(223)));

    const int n = to_byte(project.cv(254));
    const int d = to_byte(project.cv(102));
    const int pulse = lookup(neutral_pulse, project.cv(219));
    set(255, qMax(n - d, 0));
    set(256, qMin(n + d, 255));
    set(261, neutral_value(n));
    set(262, project.cv_bit(100, 4) ? neutral_value(n) : pulse);
    set(263, pulse);
    set(264, pulse);
}
