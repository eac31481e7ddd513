#pragma once

#include "text/text_table.h"

// The command line's own messages, beyond the numbered texts.
namespace texts_cli {

// Followed by a blank and the path.
inline constexpr Trilingual file_missing{
    "Die Datei fehlt:", "The file is missing:", "Le fichier est introuvable :"};
inline constexpr Trilingual firmware_declined{
    "Firmware-Update abgelehnt (mit --yes wird es ausgeführt).",
    "Firmware update declined (--yes carries it out).",
    "Mise à jour du firmware refusée (--yes l'exécute)."};

} // namespace texts_cli
