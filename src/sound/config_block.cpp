#include "core/cv_catalogue.h"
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

// A list index outside its list falls back to the list's first entry.
template <std::size_t N> int lookup(const std::array<int, N>& table, int index) {
    return index >= 0 && index < int(N) ? table[std::size_t(index)] : table[0];
}

} // namespace

int volume_module_value(int volume) {
    // 35 + 0.4 × volume = (350 + 4 × volume) / 10.
    return round_half_even(350 + 4LL * volume, 10);
}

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
    set(149, volume_module_value(project.cv(149)));

    // An unknown multi-switch type is taken as the manual one: the user's values reach the
    // module unchanged.
    const NauticForModule nautic = nautic_for_module(project);
    for (int i = 0; i < 8; ++i)
        set(210 + i, nautic.parameter[std::size_t(i)]);
    for (int e = 0; e < 24; ++e)
        set(180 + e, nautic.positions[std::size_t(e)]);
    for (int i = 0; i < 8; ++i)
        set(270 + i, nautic.extended[std::size_t(i)]);

    set(222, lookup(light_flicker_module_value, project.cv(222)));
    set(223, lookup(volume_reduction_module_value, project.cv(223)));

    const int n = to_byte(project.cv(254));
    const int d = to_byte(project.cv(102));
    const int pulse = qMax(0, neutral_position_pulse(project.cv(219)));
    set(255, qMax(n - d, 0));
    set(256, qMin(n + d, 255));
    set(261, neutral_value(n));
    set(262, project.cv_bit(100, 4) ? neutral_value(n) : pulse);
    set(263, pulse);
    set(264, pulse);
}
