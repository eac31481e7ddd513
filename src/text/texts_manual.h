#pragma once

#include "text/text_table.h"

// Hilfe > Handbuch when the manual is there but nothing opens it; followed by the file.
namespace texts_manual {

inline constexpr Trilingual needs_viewer{
    "Zum Betrachten der Bedienungsanleitung wird ein PDF-Betrachter benötigt (zum Beispiel "
    "das Paket evince oder okular). Die Datei:",
    "To view the manual, a PDF viewer is needed (for example the package evince or okular). "
    "The file:",
    "Pour lire le manuel, il faut une visionneuse PDF (par exemple le paquet evince ou "
    "okular). Le fichier :"};

} // namespace texts_manual
