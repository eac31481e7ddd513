#pragma once

#include <QList>
#include <QString>
#include <array>

class TextTable;

// The fixed role of one sound slot.
struct SlotInfo {
    int slot;
    const char* beschreibung; // default description of a new project (UTF-8), "" for slot 63
    int page;                 // tab of the sound pages (1..4); 0 = shown on no page
    int row;                  // row on that page; on page 1 the position in fahrsound_reihenfolge
};

// Slots 1..63; any other number gives the entry of slot 63's shape with slot 0 (no page).
const SlotInfo& slot_info(int slot);
QString slot_beschreibung_default(int slot);
// Row caption from the text table ("Anlassgeräusch:", "FG1 verzögern:", "Zusatzsound 3:");
// empty for slots on no page.
QString slot_row_label(const TextTable& texte, int slot);
// The slots of sound page `page` (1..4) in row order.
QList<int> slots_on_page(int page);

// The 30 engine-sound slots in the order page 1 lists them.
inline constexpr std::array<int, 30> fahrsound_reihenfolge = {
    1,  2,  53, 54, 7,  8,  9,  39, 42, 45, 48, 51, 38, 41, 44,
    47, 50, 40, 43, 46, 49, 52, 55, 56, 57, 58, 59, 60, 61, 62};
