#pragma once

#include <QString>
#include <QStringList>

// The manual's CV reference, made from the catalogue so that it never drifts from the
// program: one Markdown table row per CV and per bit of a packed CV.
namespace cv_table {

// `sprache`: 0 German, 1 English, 2 French. Meanings the translation does not cover are
// added to `untranslated` (German text) and shown in German.
QString markdown(int sprache, QStringList* untranslated = nullptr);

// The catalogue's German meaning of a CV or bit in the language; empty when not covered.
QString meaning(const char* german_meaning, int sprache);

} // namespace cv_table
