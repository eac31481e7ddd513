#pragma once

#include "text/text_table.h"

// The probe of a module: one line per item, its figures and a verdict.
namespace texts_probe {

// %1: what was tried, %2: what came of it, %3: the verdict.
inline constexpr Trilingual line{"%1: %2 – %3", "%1: %2 – %3", "%1 : %2 – %3"};

inline constexpr Trilingual identification{"Kennung", "identification", "identification"};
inline constexpr Trilingual round_trip{"Antwortzeit eines 1-Byte-Lesens",
                                       "round trip of a one-byte read",
                                       "aller-retour d'une lecture d'un octet"};
// %1: the median, %2: the longest round trip in milliseconds, %3: how many.
inline constexpr Trilingual round_trip_figures{"%1 ms Median, %2 ms längste von %3",
                                               "%1 ms median, %2 ms longest of %3",
                                               "%1 ms médiane, %2 ms la plus longue sur %3"};
inline constexpr Trilingual two_requests{"zwei Anfragen hintereinander", "two requests in a row",
                                         "deux requêtes à la suite"};
inline constexpr Trilingual both_answered{"beide beantwortet", "both answered",
                                          "toutes deux répondues"};
inline constexpr Trilingual first_answered{
    "nur die erste beantwortet: es wird je eine Anfrage gesendet (langsamer)",
    "only the first answered: one request is sent at a time (slower)",
    "seule la première répondue : une requête est envoyée à la fois (plus lent)"};
inline constexpr Trilingual read_rate{"Leserate über 64 KB", "read rate over 64 KB",
                                      "débit de lecture sur 64 Ko"};
// %1, %2: bytes per second of the two reads, %3: percent of what the line carries.
inline constexpr Trilingual read_rate_figures{
    "%1 und %2 Byte/s (%3 % dessen, was 115.200 Baud tragen)",
    "%1 and %2 bytes/s (%3 % of what 115,200 baud carries)",
    "%1 et %2 octets/s (%3 % de ce que portent 115 200 bauds)"};
inline constexpr Trilingual reads_equal{"beide Lesungen gleich", "both reads equal",
                                        "les deux lectures identiques"};
inline constexpr Trilingual reads_differ{
    "die beiden Lesungen unterscheiden sich: Verbindung unzuverlässig",
    "the two reads differ: the link is unreliable",
    "les deux lectures diffèrent : la liaison n'est pas fiable"};

inline constexpr Trilingual ok{"in Ordnung", "ok", "ok"};
inline constexpr Trilingual slow{"langsam", "slow", "lent"};
inline constexpr Trilingual no_answer{"keine Antwort", "no answer", "pas de réponse"};
inline constexpr Trilingual not_ok{"nicht in Ordnung", "not ok", "pas ok"};

} // namespace texts_probe
