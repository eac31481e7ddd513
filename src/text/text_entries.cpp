/*
 * Returns the entry array for English or French; any other value gets the German array.
 */
#include "text/texts.h"

const char* const* text_entries(int language) {
    switch (language) {
    case TextTable::English:
        return texts_en;
    case TextTable::French:
        return texts_fr;
    default:
        return texts_de;
    }
}
