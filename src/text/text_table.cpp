/*
 * Loads one language's raw entries into QStrings and reads them back, either by text number or
 * from a Trilingual for the table's current language.
 */
#include "text/text_table.h"

void TextTable::apply_language(int sprache) {
    if (sprache < German || sprache > French)
        sprache = German;
    const char* const* entries = text_entries(sprache);
    // A null array or a null entry still overwrites the slot with an empty string, so no text of
    // the previous language survives.
    for (int i = 0; i < count; ++i)
        texte_[i] = entries && entries[i] ? QString::fromUtf8(entries[i]) : QString();
    sprache_ = sprache;
}

const QString& TextTable::operator[](int n) const {
    static const QString empty;
    return n >= 0 && n < count ? texte_[n] : empty;
}

QString TextTable::operator()(const Trilingual& t) const {
    // Any language other than English or French reads the German field; apply_language keeps
    // sprache_ within 0..2.
    const char* s = sprache_ == English ? t.en : sprache_ == French ? t.fr : t.de;
    return QString::fromUtf8(s);
}
