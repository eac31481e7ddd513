/*
 * Maps each of the 63 sound slots to its default description and its place on the sound pages, and
 * builds the row captions from the text table. slot_info is the single lookup into a table indexed
 * directly by slot number. slots_on_page and slot_row_label lay out the four pages, and page 1
 * follows fahrsound_reihenfolge instead of slot order.
 */
#include "core/slot_table.h"

#include "text/text_table.h"

namespace {

// Slot number -> role; index 0 is a placeholder for numbers outside 1..63.
constexpr SlotInfo table[64] = {
    {0, "", 0, 0},
    {1, "Anlassgeräusch", 1, 0},
    {2, "Standgeräusch", 1, 1},
    {3, "Reserve", 0, 0},
    {4, "Reserve", 0, 0},
    {5, "Reserve", 0, 0},
    {6, "Reserve", 0, 0},
    {7, "Abstellgeräusch", 1, 4},
    {8, "Rückfahrgeräusch", 1, 5},
    {9, "Bremsgeräusch", 1, 6},
    {10, "Zusatzsound 1 (Start)", 2, 0},
    {11, "Zusatzsound 1 (Schleife)", 2, 1},
    {12, "Zusatzsound 1 (Stop)", 2, 2},
    {13, "Zusatzsound 2 (Start)", 2, 3},
    {14, "Zusatzsound 2 (Schleife)", 2, 4},
    {15, "Zusatzsound 2 (Stop)", 2, 5},
    {16, "Zusatzsound 3", 2, 6},
    {17, "Zusatzsound 4", 2, 7},
    {18, "Zusatzsound 5", 2, 8},
    {19, "Zusatzsound 6", 2, 9},
    {20, "Zusatzsound 7", 2, 10},
    {21, "Zusatzsound 8", 2, 11},
    {22, "Zusatzsound 9", 2, 12},
    {23, "Zusatzsound 10", 2, 13},
    {24, "Zusatzsound 11", 2, 14},
    {25, "Zusatzsound 12", 2, 15},
    {26, "Zusatzsound 13", 3, 0},
    {27, "Zusatzsound 14", 3, 1},
    {28, "Zusatzsound 15", 3, 2},
    {29, "Zusatzsound 16", 3, 3},
    {30, "Zufallssound 1", 4, 0},
    {31, "Zufallssound 2", 4, 1},
    {32, "Zufallssound 3", 4, 2},
    {33, "Zufallssound 4", 4, 3},
    {34, "Zufallssound 5", 4, 4},
    {35, "Zufallssound 6", 4, 5},
    {36, "Zufallssound 7", 4, 6},
    {37, "Zufallssound 8", 4, 7},
    {38, "FG1 verzögern", 1, 12},
    {39, "FG1 normal", 1, 7},
    {40, "FG1 beschleunigen", 1, 17},
    {41, "FG2 verzögern", 1, 13},
    {42, "FG2 normal", 1, 8},
    {43, "FG2 beschleunigen", 1, 18},
    {44, "FG3 verzögern", 1, 14},
    {45, "FG3 normal", 1, 9},
    {46, "FG3 beschleunigen", 1, 19},
    {47, "FG4 verzögern", 1, 15},
    {48, "FG4 normal", 1, 10},
    {49, "FG4 beschleunigen", 1, 20},
    {50, "FG5 verzögern", 1, 16},
    {51, "FG5 normal", 1, 11},
    {52, "FG5 beschleunigen", 1, 21},
    {53, "Anfahrgeräusch Stand -> FG1", 1, 2},
    {54, "Anhaltgeräusch Stand <- FG1", 1, 3},
    {55, "Schaltsound FG1 -> FG2", 1, 22},
    {56, "Schaltsound FG1 <- FG2", 1, 23},
    {57, "Schaltsound FG2 -> FG3", 1, 24},
    {58, "Schaltsound FG2 <- FG3", 1, 25},
    {59, "Schaltsound FG3 -> FG4", 1, 26},
    {60, "Schaltsound FG3 <- FG4", 1, 27},
    {61, "Schaltsound FG4 -> FG5", 1, 28},
    {62, "Schaltsound FG4 <- FG5", 1, 29},
    {63, "", 0, 0},
};

QString numeral(int n) {
    return QString::number(n);
}

} // namespace

const SlotInfo& slot_info(int slot) {
    // Any number outside 1..63 lands on entry 0, whose description is empty and whose page 0 keeps
    // it off every page.
    return table[slot >= 1 && slot <= 63 ? slot : 0];
}

QString slot_beschreibung_default(int slot) {
    // The table strings are UTF-8 literals, hence fromUtf8.
    return QString::fromUtf8(slot_info(slot).beschreibung);
}

QString slot_row_label(const TextTable& texte, int slot) {
    const QString colon = QStringLiteral(":");
    switch (slot) {
    case 1:
        return texte[167] + colon;
    case 2:
        return texte[168] + colon;
    case 7:
        return texte[171] + colon;
    case 8:
        return texte[172] + colon;
    case 9:
        return texte[173] + colon;
    case 53:
        return texte[169] + colon;
    case 54:
        return texte[170] + colon;
    default:
        break;
    }
    // Slots 10..15 are two extra sounds with three parts each. Slot 14 gives extra (14 - 10) / 3 +
    // 1 = 2 and part text 177 + 4 % 3 = 178, so the caption is text 125, " 2 ", text 178 and ":".
    if (slot >= 10 && slot <= 15) {
        const int extra = (slot - 10) / 3 + 1;
        return texte[125] + QLatin1Char(' ') + numeral(extra) + QLatin1Char(' ') +
               texte[177 + (slot - 10) % 3] + colon;
    }
    // The numbering continues after the two split extras: slot 16 is number 3 and slot 29 is
    // number 16.
    if (slot >= 16 && slot <= 29)
        return texte[125] + QLatin1Char(' ') + numeral(slot - 13) + colon;
    // Slot 30 is number 1, up to slot 37 as number 8.
    if (slot >= 30 && slot <= 37)
        return texte[113] + QLatin1Char(' ') + numeral(slot - 29) + colon;
    if (slot >= 38 && slot <= 52) {
        // Three slots per gear: slowing down, holding speed, speeding up.
        const int gear = (slot - 38) / 3 + 1;
        // Slot 44 gives gear (44 - 38) / 3 + 1 = 3 and text 174 + 0, so "FG3 " + text 174 + ":";
        // slot 46 takes text 176 instead.
        return QStringLiteral("FG") + numeral(gear) + QLatin1Char(' ') +
               texte[174 + (slot - 38) % 3] + colon;
    }
    // There are two slots per gear change, up first and then down. Slot 58 gives gear (58 - 55) /
    // 2 + 1 = 2 and, as the second of its pair, " <-- ", so the caption is text 152 + " FG2 <--
    // FG3:".
    if (slot >= 55 && slot <= 62) {
        const int gear = (slot - 55) / 2 + 1;
        const QString arrow =
            (slot - 55) % 2 == 0 ? QStringLiteral(" --> ") : QStringLiteral(" <-- ");
        return texte[152] + QStringLiteral(" FG") + numeral(gear) + arrow + QStringLiteral("FG") +
               numeral(gear + 1) + colon;
    }
    // Slots 3..6, slot 63 and any number outside 1..63 fall through to an empty caption.
    return {};
}

QList<int> slots_on_page(int page) {
    QList<int> list;
    // Page 1 is ordered by fahrsound_reihenfolge, not by slot number.
    if (page == 1) {
        for (int s : fahrsound_reihenfolge)
            list << s;
        return list;
    }
    // On pages 2..4 the rows rise with the slot number, so slot order is row order. Page 0, and
    // any page that holds no slots, gives an empty list.
    for (int s = 1; s <= 63; ++s)
        if (table[s].page == page && page != 0)
            list << s;
    return list;
}
