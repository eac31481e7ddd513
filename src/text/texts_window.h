/*
 * The main window's captions as Trilingual constants, each giving the German, English and French
 * text in that order. An ampersand marks a menu's mnemonic letter, and %1, %2 and %3 are
 * placeholders. Every language of one constant carries the same placeholders, so the same
 * arguments fit whichever language is shown.
 */
#pragma once

#include "text/text_table.h"

// Texts of the main window's conveniences: the edit menu, recent projects, progress and
// the status line's notes.
inline constexpr Trilingual txt_menu_edit{"&Bearbeiten", "&Edit", "&Édition"};
// Each language picks its own mnemonic letter, so a menu's letters must be checked once per
// language for clashes.
inline constexpr Trilingual txt_undo{"&Rückgängig", "&Undo", "&Annuler"};
inline constexpr Trilingual txt_redo{"&Wiederholen", "&Redo", "&Rétablir"};
// The French text puts its ampersand on the second word, so its mnemonic is the r of récents.
inline constexpr Trilingual txt_recently_opened{"&Zuletzt geöffnet", "&Recent projects",
                                                "Projets &récents"};
inline constexpr Trilingual txt_clear_list{"Liste leeren", "Clear list", "Vider la liste"};
inline constexpr Trilingual txt_file_missing{
    "Die Datei gibt es nicht mehr:", "The file no longer exists:", "Le fichier n'existe plus :"};
inline constexpr Trilingual txt_no_audio_device{
    "Kein Audiogerät gefunden: der Sound kann nicht abgespielt werden.",
    "No audio device found: the sound cannot be played.",
    "Aucun périphérique audio trouvé : le son ne peut pas être lu."};
// One placeholder only, which every language places differently in the sentence.
inline constexpr Trilingual txt_time_left{"noch %1", "%1 left", "encore %1"};
// Two placeholders; %1 is always the first of the two numbers in every language.
inline constexpr Trilingual txt_sent{"%1 von %2 gesendet", "%1 of %2 sent", "%1 sur %2 envoyés"};
// Three placeholders, and the brackets around %2 stand in the same place in all three texts.
inline constexpr Trilingual txt_summary_sounds{"%1 Sounds (%2) in %3 übertragen.",
                                               "%1 sounds (%2) sent in %3.",
                                               "%1 sons (%2) transférés en %3."};
// Like the sounds summary, but with two placeholders and no count.
inline constexpr Trilingual txt_summary_config{"Konfiguration (%1) in %2 übertragen.",
                                               "Configuration (%1) sent in %2.",
                                               "Configuration (%1) transférée en %2."};
// Two placeholders, %1 in brackets and %2 after the preposition, as in the configuration summary.
inline constexpr Trilingual txt_summary_firmware{"Firmware (%1) in %2 aktualisiert.",
                                                 "Firmware (%1) updated in %2.",
                                                 "Firmware (%1) mise à jour en %2."};
// The user said No to the conversion offer: the slot stays empty.
inline constexpr Trilingual txt_not_taken_over{"Die Datei wurde nicht übernommen:\n%1",
                                               "The file was not taken:\n%1",
                                               "Le fichier n'a pas été repris :\n%1"};
// %1 stands before the final full stop in every language.
inline constexpr Trilingual txt_not_playable{"Das Soundmodul kann sie so nicht abspielen: %1.",
                                             "The sound module cannot play it as it is: %1.",
                                             "Le module sonore ne peut pas le lire tel quel : %1."};
// The sound file dialog offers every recording the conversion reads, before text #281's entries.
inline constexpr Trilingual txt_filter_recordings{
    "Tonaufnahmen (WAV, FLAC, Ogg, Opus, MP3, AIFF)|"
    "*.wav;*.flac;*.ogg;*.oga;*.opus;*.mp3;*.aif;*.aiff;*.aifc|",
    "Recordings (WAV, FLAC, Ogg, Opus, MP3, AIFF)|"
    "*.wav;*.flac;*.ogg;*.oga;*.opus;*.mp3;*.aif;*.aiff;*.aifc|",
    "Enregistrements (WAV, FLAC, Ogg, Opus, MP3, AIFF)|"
    "*.wav;*.flac;*.ogg;*.oga;*.opus;*.mp3;*.aif;*.aiff;*.aifc|"};
// The name Save As proposes for a project that has none yet.
inline constexpr Trilingual txt_new_project{"Neues Projekt.skp", "New project.skp",
                                            "Nouveau projet.skp"};
