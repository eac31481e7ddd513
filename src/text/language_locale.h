#pragma once

#include <QLocale>

// The number format of a language of the text table (0 German, 1 English, 2 French): numbers
// follow the language the user chose, not the system's locale.
QLocale language_locale(int sprache);
