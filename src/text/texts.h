#pragma once

#include "text/text_table.h"

// One array per language, indexed by text number; nullptr where the program defines no text.
extern const char* const texts_de[TextTable::count];
extern const char* const texts_en[TextTable::count];
extern const char* const texts_fr[TextTable::count];
