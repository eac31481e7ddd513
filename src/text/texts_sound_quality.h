/*
 * Trilingual findings and captions for checking and making seamless loops, and for matching the
 * loudness of several recordings. Each loop finding describes one fault at the wrap, with a factor
 * or level in %1, and loop_clean is the text for a clean seam.
 */
#pragma once

#include "text/text_table.h"

// Seamless loops and one loudness across the sounds.

inline constexpr Trilingual loop_click{
    "Knacken an der Nahtstelle (Sprung %1-mal so groß wie sonst)",
    "click at the wrap (step %1 times the usual largest)",
    "clic à la jonction (saut %1 fois plus grand que d'habitude)"};
// %1 is in decibels; the word "quieter" already gives the direction.
inline constexpr Trilingual loop_dropout{"Einbruch an der Nahtstelle (%1 dB leiser)",
                                         "dropout at the wrap (%1 dB quieter)",
                                         "creux à la jonction (%1 dB plus faible)"};
// %1 is a factor comparing the period differences at the wrap with those elsewhere.
inline constexpr Trilingual loop_rhythm{
    "Rhythmus bricht an der Nahtstelle (Perioden %1-mal verschiedener als sonst)",
    "rhythm breaks at the wrap (periods differ %1 times more than elsewhere)",
    "rythme rompu à la jonction (périodes %1 fois plus différentes qu'ailleurs)"};
// Ends in a colon and a blank, so a reason can follow directly.
inline constexpr Trilingual loop_unreadable{
    "Die Aufnahme kann nicht als Modul-WAV gelesen werden: ",
    "The recording cannot be read as a module WAV: ",
    "L'enregistrement ne peut pas être lu comme WAV du module : "};
inline constexpr Trilingual loop_made{"Nahtlose Schleife erzeugen", "Make seamless loop",
                                      "Créer une boucle sans raccord"};
inline constexpr Trilingual loop_clean{"Die Nahtstelle ist sauber.", "The seam is clean.",
                                       "La jonction est propre."};
inline constexpr Trilingual loop_title{"Schleife", "Loop", "Boucle"};

inline constexpr Trilingual loudness_match{"Lautheit angleichen", "Match loudness",
                                           "Égaliser le volume"};
inline constexpr Trilingual loudness_column{"Lautheit", "Loudness", "Volume"};
// %1 is the requested target and %2 the lowered one, both in LUFS. Here -1 dBFS uses an ASCII
// hyphen, unlike the minus sign in texts_convert.h.
inline constexpr Trilingual loudness_lowered{
    "Das Ziel %1 LUFS wurde auf %2 LUFS gesenkt, damit keine Spitze über -1 dBFS liegt.",
    "The target of %1 LUFS was lowered to %2 LUFS so that no peak exceeds -1 dBFS.",
    "La cible de %1 LUFS a été abaissée à %2 LUFS pour qu'aucune crête ne dépasse -1 dBFS."};
inline constexpr Trilingual loudness_nothing{
    "Keine der gewählten Aufnahmen kann gemessen werden.",
    "None of the chosen recordings can be measured.",
    "Aucun des enregistrements choisis ne peut être mesuré."};
// %1 is the level reached in LUFS, and %2 is how many recordings were changed.
inline constexpr Trilingual loudness_reached{"Angeglichen auf %1 LUFS (%2 Aufnahmen geändert)",
                                             "Matched at %1 LUFS (%2 recordings changed)",
                                             "Égalisé à %1 LUFS (%2 enregistrements modifiés)"};
