/*
 * Builds what each row of sound pages 1 to 4 shows: the slot number, the trigger text and whether
 * the row offers play modes. The mode flags come from the project through sound_modes, and the
 * texts are numbered entries of the text table. page_rows sends each page to its own fill
 * function, then gives every row with a nonzero slot its label through slot_row_label. Page 1
 * scrolls a window over fahrsound_reihenfolge, while pages 2, 3 and 4 use the fixed slots 10–25,
 * 26–29 and 30–37.
 */
#include "ui/main/sound_page_rows.h"

#include "core/project.h"
#include "core/slot_table.h"
#include "text/text_table.h"

namespace {

// Example: fg(3) gives "FG3".
QString fg(int step) {
    return QStringLiteral("FG%1").arg(step);
}

// Speed step of an engine slot 38..52 and its kind: 0 slowing down, 1 normal, 2 speeding up.
int step_of(int slot) {
    // Three slots per step: slot 38 gives step 1, kind 0; slot 43 gives (5/3)+1 = 2, kind 2; slot
    // 52 gives 14/3+1 = 5, kind 2, so steps run 1 to 5.
    return (slot - 38) / 3 + 1;
}
int kind_of(int slot) {
    return (slot - 38) % 3;
}

QString page1_trigger(int slot, const SoundModes& m, const TextTable& t) {
    // The flags are tried in a fixed priority: analog first, then nautic, then ekmfa, then normal;
    // with none of them set the trigger stays empty.
    auto by_prop3 = [&](int normal, int ekmfa, int nautic, int analog) -> QString {
        if (m.analog)
            return t[analog];
        if (m.prop3_nautic)
            return t[nautic];
        if (m.prop3_ekmfa)
            return t[ekmfa];
        if (m.prop3_normal)
            return t[normal];
        return {};
    };
    switch (slot) {
    case 1:
        return by_prop3(194, 195, 196, 197);
    case 2:
        return t[198];
    case 7:
        return by_prop3(201, 202, 203, 204);
    case 8:
        return t[205];
    case 9:
        return t[206];
    case 53:
        return t[199];
    case 54:
        return t[200];
    default:
        break;
    }
    // Example: slot 41 is step 2, kind 0, so it reads t[207] " 2 " t[208]; slot 42 is kind 1 and
    // reads just t[207] " 2".
    if (slot >= 38 && slot <= 52) {
        const QString step = QString::number(step_of(slot));
        switch (kind_of(slot)) {
        case 0:
            return t[207] + ' ' + step + ' ' + t[208];
        case 1:
            return t[207] + ' ' + step;
        default:
            return t[207] + ' ' + step + ' ' + t[209];
        }
    }
    // Slots pair up as 55/56, 57/58 and so on. Slot 55 gives lower 1, an even offset, so it reads
    // t[210] FG1 t[211] FG2 t[212]. Slot 56 reverses the order to FG2 … FG1 and ends in t[213].
    // Slot 62 gives FG5 … FG4.
    if (slot >= 55 && slot <= 62) {
        const int lower = (slot - 55) / 2 + 1;
        if ((slot - 55) % 2 == 0)
            return t[210] + fg(lower) + t[211] + fg(lower + 1) + t[212];
        return t[210] + fg(lower + 1) + t[211] + fg(lower) + t[213];
    }
    // Any slot not named above has no trigger text.
    return {};
}

// Channel-3 trigger of page 2's rows.
QString page2_prop3(int row, const SoundModes& m, const TextTable& t) {
    const QString p = t[214];
    const QString pos = t[215];
    const QString kurz = t[216];
    // Nautic outranks ekmfa, which outranks normal. Row indexes the 16-entry tables below, so it
    // must be 0..15.
    if (m.prop3_nautic)
        return t[217];
    if (m.prop3_ekmfa) {
        static constexpr std::array<int, 16> presses = {1, 1, 1, 2, 2, 2,  3,  4,
                                                        5, 6, 7, 8, 9, 10, 11, 12};
        // Example: row 6 has 3 presses and reads t[214] "#3: 3 x" t[215] "A".
        return p + QStringLiteral("#3: %1 x").arg(presses[row]) + pos + 'A';
    }
    if (m.prop3_normal) {
        static const std::array<const char*, 16> normal = {
            "#3:|P|N --> A", "#3:|P|A",       "#3:|P|A --> N", "#3:|P|N --> D",
            "#3:|P|D",       "#3:|P|D --> N", "#3:|P|B",       "#3:|P|C",
            "#4:|K|A",       "#4:|K|D",       "#4:|P|B",       "#4:|P|C",
            "#2:|K|A",       "#2:|K|D",       "#2:|P|B",       "#2:|P|C"};
        // Each entry splits on '|' into the channel, K or P, and the position. K picks t[216],
        // anything else picks t[215]. Example: row 8, "#4:|K|A", becomes t[214] "#4:" t[216] "A".
        const QStringList parts = QString::fromLatin1(normal[row]).split('|');
        return p + parts[0] + (parts[1] == "K" ? kurz : pos) + parts[2];
    }
    return {};
}

QString switch_input(const TextTable& t, const char* input) {
    return t[218] + QString::fromLatin1(input);
}

void fill_page1(PageRows& rows, int scroll, int room, const SoundModes& m, const TextTable& t) {
    const int total = int(fahrsound_reihenfolge.size());
    // Example: with room 20 and 30 slots in the list, 20 rows show and scroll_max is 10.
    rows.visible = qBound(PageRows::least_rows, room, total);
    rows.scroll_max = total - rows.visible;
    rows.scroll = rows.scroll_max > 0;
    // Clamping keeps scroll + r inside the list for every visible row.
    scroll = qBound(0, scroll, rows.scroll_max);
    for (int r = 0; r < rows.visible; ++r) {
        const int slot = fahrsound_reihenfolge[scroll + r];
        rows.slot[r] = slot;
        rows.trigger[r] = page1_trigger(slot, m, t);
    }
}

void fill_page2(PageRows& rows, const SoundModes& m, const TextTable& t) {
    // Mix always shows 16 rows. Analog shows 8 with two motors, else 10. Otherwise only two motors
    // with normal channel 3 cuts the page to 12.
    if (m.mix)
        rows.visible = 16;
    else if (m.analog)
        rows.visible = m.two_motors ? 8 : 10;
    else
        rows.visible = m.two_motors && m.prop3_normal ? 12 : 16;
    // All 16 rows are filled even when fewer are visible. Rows 0..5 get no play modes.
    for (int r = 0; r < 16; ++r) {
        rows.slot[r] = 10 + r;
        rows.play_modes[r] = r >= 6;
        rows.trigger[r] = page2_prop3(r, m, t);
    }
    // In analog mode the first ten triggers are replaced by switch inputs.
    if (m.analog) {
        static constexpr std::array<const char*, 10> analog = {
            "X2/1", "X2/1", "X2/1", "X2/2", "X2/2", "X2/2", "X2/3", "X2/4", "X1/9", "X1/10"};
        for (int r = 0; r < 10; ++r)
            rows.trigger[r] = switch_input(t, analog[r]);
    }
    // This runs after the analog overrides, so for rows 0..7 the swapped inputs win.
    if (m.swapped) {
        static constexpr std::array<const char*, 8> swapped = {"X1/7", "X1/7", "X1/7", "X1/8",
                                                               "X1/8", "X1/8", "X1/9", "X1/10"};
        for (int r = 0; r < 8; ++r)
            rows.trigger[r] = switch_input(t, swapped[r]);
    }
}

void fill_page3(PageRows& rows, const SoundModes& m, const TextTable& t) {
    // Page 3 shows its four rows only in digital mode without mix; the rows are still filled when
    // it shows none.
    rows.visible = m.digital() && !m.mix ? 4 : 0;
    static constexpr std::array<char, 4> position = {'A', 'D', 'B', 'C'};
    static constexpr std::array<const char*, 4> inputs = {"X1/7", "X1/8", "X1/9", "X1/10"};
    for (int r = 0; r < 4; ++r) {
        rows.slot[r] = 26 + r;
        rows.play_modes[r] = true;
        // When not swapped, rows read inputs X1/7..X1/10. When swapped, they take a channel-3
        // trigger picked by the same priority as page 2.
        if (!m.swapped)
            rows.trigger[r] = switch_input(t, inputs[r]);
        else if (m.prop3_nautic)
            rows.trigger[r] = t[217];
        else if (m.prop3_ekmfa)
            rows.trigger[r] = t[214] + QStringLiteral("#3: %1 x").arg(r + 1) + t[215] + 'A';
        else if (m.prop3_normal)
            rows.trigger[r] = t[214] + QStringLiteral("#3:") + t[215] + position[r];
    }
}

void fill_page4(PageRows& rows, const TextTable& t) {
    rows.visible = 8;
    for (int r = 0; r < 8; ++r) {
        rows.slot[r] = 30 + r;
        // Rows read t[219] followed by 1 to 8.
        rows.trigger[r] = t[219] + QString::number(r + 1);
    }
}

} // namespace

// Every field is set from the project, so the struct's defaults never reach the pages.
SoundModes sound_modes(const Project& p) {
    SoundModes m;
    m.analog = p.modus_analog();
    m.mix = p.modus_mix();
    m.prop3_normal = p.prop3_normal();
    m.prop3_ekmfa = p.prop3_ekmfa();
    m.prop3_nautic = p.prop3_nautic();
    m.two_motors = p.mode_2motor();
    m.swapped = p.zusatzsounds_getauscht();
    return m;
}

PageRows page_rows(int page, int scroll, const SoundModes& modes, const TextTable& texte,
                   int room) {
    PageRows rows;
    switch (page) {
    case 1:
        fill_page1(rows, scroll, room, modes, texte);
        break;
    case 2:
        fill_page2(rows, modes, texte);
        break;
    case 3:
        fill_page3(rows, modes, texte);
        break;
    case 4:
        fill_page4(rows, texte);
        break;
    default:
        // An unknown page gives rows with visible 0 and no labels.
        return rows;
    }
    // slot starts as zero for every row, so only rows that a fill function set get a label.
    for (int r = 0; r < PageRows::row_count; ++r)
        if (rows.slot[r] != 0)
            rows.label[r] = slot_row_label(texte, rows.slot[r]);
    return rows;
}
