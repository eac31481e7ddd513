#pragma once

#include "text/text_table.h"

// Captions of the diagnostics window that the numbered table leaves in German.
inline constexpr Trilingual diag_title{"Diagnose", "Diagnostics", "Diagnostic"};
inline constexpr Trilingual diag_tabelle{"Tab-Pos:", "Table pos.:", "Pos. table :"};
inline constexpr Trilingual diag_sound_slot{"Sound-Nr.:", "Sound no.:", "N° de son :"};
inline constexpr Trilingual diag_hyst{"Hysteresis.:", "Hysteresis:", "Hystérésis :"};
