#pragma once

#include "text/text_table.h"

// The frame trace of the window ([DEBUG] TRACE=1 in soundmodul.ini).
namespace texts_trace {

inline constexpr Trilingual title{"Protokoll", "Trace", "Journal"};
// Followed by the file's path and the system's reason.
inline constexpr Trilingual cannot_write{
    "Das Protokoll der Übertragung kann nicht geschrieben werden:",
    "The transfer trace cannot be written:",
    "Le journal de la transmission ne peut pas être écrit :"};

} // namespace texts_trace
