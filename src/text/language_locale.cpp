/*
 * Maps a text-table language number to the QLocale used for formatting numbers: English gives the
 * United Kingdom, French gives France, and every other value gives German in Germany.
 */
#include "text/language_locale.h"

#include "text/text_table.h"

QLocale language_locale(int sprache) {
    switch (sprache) {
    case TextTable::English:
        return QLocale(QLocale::English, QLocale::UnitedKingdom);
    case TextTable::French:
        return QLocale(QLocale::French, QLocale::France);
    default:
        return QLocale(QLocale::German, QLocale::Germany);
    }
}
