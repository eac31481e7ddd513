#include "text/text_table.h"

// Placeholder until the three language tables are filled in.
const char* const* text_entries(int) {
    return nullptr;
}
