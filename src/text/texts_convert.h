/*
 * Trilingual messages and captions for turning a recording the sound module cannot play into a
 * module-ready copy. They cover the reasons a read or conversion stops, notes on what the
 * conversion changed, words that describe the source's format, and the labels of the conversion
 * window. Each constant is read through TextTable::operator(), which picks the field of the
 * table's language. Texts that end in a colon and a blank take a path or reason appended directly,
 * and %1 and %2 mark values filled in by the caller.
 */
#pragma once

#include "text/text_table.h"

// Converting recordings into module-ready sounds.

inline constexpr Trilingual conv_unreadable{
    "Die Datei kann nicht gelesen werden: ", "The file cannot be read: ",
    "Impossible de lire le fichier : "};
// Unlike conv_unreadable, this ends in a full stop and takes nothing appended: the file was read,
// but its content is not a recording the program can read.
inline constexpr Trilingual conv_not_audio{
    "Die Datei ist keine Tonaufnahme, die das Programm lesen kann.",
    "The file is not a recording the program can read.",
    "Le fichier n'est pas un enregistrement que le programme peut lire."};
// One text covers both zero channels and too many; no figure appears in any of the three
// languages.
inline constexpr Trilingual conv_bad_channels{"Die Aufnahme hat keine oder zu viele Kanäle.",
                                              "The recording has no channels or too many.",
                                              "L'enregistrement n'a aucun canal ou en a trop."};
inline constexpr Trilingual conv_bad_rate{
    "Die Abtastrate der Aufnahme ist ungültig.", "The recording's sample rate is not valid.",
    "La fréquence d'échantillonnage de l'enregistrement n'est pas valide."};
// This is for a file that ends before its content does, while conv_empty is for a recording that
// is whole but holds no samples.
inline constexpr Trilingual conv_truncated{"Die Datei ist unvollständig (abgeschnitten).",
                                           "The file is incomplete (truncated).",
                                           "Le fichier est incomplet (tronqué)."};
inline constexpr Trilingual conv_empty{"Die Aufnahme enthält keine Samples.",
                                       "The recording contains no samples.",
                                       "L'enregistrement ne contient aucun échantillon."};
// The ten-minute limit is written into all three strings, so a change to the limit must change
// each of them.
inline constexpr Trilingual conv_too_long{
    "Die Aufnahme ist zu lang zum Umwandeln (mehr als 10 Minuten).",
    "The recording is too long to be converted (more than 10 minutes).",
    "L'enregistrement est trop long pour être converti (plus de 10 minutes)."};
inline constexpr Trilingual conv_silent{"Die Aufnahme ist durchgehend still.",
                                        "The recording is silent throughout.",
                                        "L'enregistrement est entièrement silencieux."};
inline constexpr Trilingual conv_cancelled{"Die Umwandlung wurde abgebrochen.",
                                           "The conversion was cancelled.",
                                           "La conversion a été annulée."};
// No minimum length is named in the words, so the text stays correct whatever length the loop code
// requires.
inline constexpr Trilingual conv_too_short_for_loop{
    "Die Aufnahme ist zu kurz für eine Schleife mit Überblendung.",
    "The recording is too short for a loop with a crossfade.",
    "L'enregistrement est trop court pour une boucle avec fondu enchaîné."};
// %1 is the count of clipped samples; this is a fragment with no full stop, so it can sit inside a
// longer line.
inline constexpr Trilingual conv_clipped{"%1 Samples übersteuert", "%1 samples clipped",
                                         "%1 échantillons écrêtés"};
// Like conv_unreadable, this ends in a colon and a blank, so the path or the system's reason
// follows it directly.
inline constexpr Trilingual conv_write_failed{
    "Die umgewandelte Datei kann nicht geschrieben werden: ",
    "The converted file cannot be written: ", "Impossible d'écrire le fichier converti : "};

// Words describing the source's format. English and French start lower-case so they read inside a
// sentence, while the German nouns keep their capital.
inline constexpr Trilingual conv_mono{"Mono", "mono", "mono"};
inline constexpr Trilingual conv_stereo{"Stereo", "stereo", "stéréo"};
// %1 is the channel count.
inline constexpr Trilingual conv_channels{"%1 Kanäle", "%1 channels", "%1 canaux"};
// %1 is the bit depth; French uses the plural, bits.
inline constexpr Trilingual conv_bits{"%1 Bit", "%1 bit", "%1 bits"};
inline constexpr Trilingual conv_float{"Gleitkomma", "floating point", "virgule flottante"};
inline constexpr Trilingual conv_compressed{"komprimiert", "compressed", "compressé"};

// This is a note, not an error: the conversion went on with the louder channel alone instead of
// the cancelling mix.
inline constexpr Trilingual conv_antiphase_note{
    "Die Kanäle löschen sich beim Mischen aus; der lautere Kanal wurde allein übernommen.",
    "The channels cancel each other when mixed; the louder channel was taken alone.",
    "Les canaux s'annulent une fois mélangés ; seul le canal le plus fort a été repris."};
// Also a note. The minus in −1 dBFS is the Unicode minus sign, as in conv_normalize_peak, whereas
// texts_sound_quality.h writes -1 with an ASCII hyphen.
inline constexpr Trilingual conv_limited_note{
    "Die Ziellautheit hätte die Aufnahme übersteuert; sie wurde nur bis −1 dBFS angehoben.",
    "The loudness target would have clipped the recording; it was raised to −1 dBFS only.",
    "La sonie visée aurait saturé l'enregistrement ; il n'a été amplifié que jusqu'à −1 dBFS."};

inline constexpr Trilingual conv_title{"Aufnahme umwandeln", "Convert recording",
                                       "Convertir l'enregistrement"};
// %1 is the description of the file. A single \n separates the statement from the question in all
// three languages.
inline constexpr Trilingual conv_question{
    "Das Soundmodul kann diese Datei nicht abspielen: %1.\n"
    "Soll eine umgewandelte Kopie im Projektordner angelegt werden?",
    "The sound module cannot play this file: %1.\n"
    "Convert a copy into the project folder?",
    "Le module sonore ne peut pas lire ce fichier : %1.\n"
    "Convertir une copie dans le dossier du projet ?"};
// Captions that end in a colon and stand before a choice.
inline constexpr Trilingual conv_rate_label{
    "Abtastrate:", "Sample rate:", "Fréquence d'échantillonnage :"};
inline constexpr Trilingual conv_normalize{"Normalisieren:", "Normalise:", "Normaliser :"};
// The three normalisation choices start lower-case in English and French because they follow the
// Normalise: caption.
inline constexpr Trilingual conv_normalize_peak{"Spitze auf −1 dBFS", "peak to −1 dBFS",
                                                "crête à −1 dBFS"};
// The loudness target of the window; the CLI takes any.
inline constexpr Trilingual conv_normalize_loudness{
    "Lautheit −16 LUFS (alle Sounds gleich laut)", "loudness −16 LUFS (all sounds equally loud)",
    "sonie −16 LUFS (tous les sons au même volume)"};
inline constexpr Trilingual conv_normalize_off{"nicht normalisieren", "do not normalise",
                                               "ne pas normaliser"};
inline constexpr Trilingual conv_trim{"Stille am Anfang und Ende entfernen",
                                      "Trim silence at the start and end",
                                      "Supprimer le silence au début et à la fin"};
// %1 is the duration in seconds and %2 the share of the module's memory; the text puts no unit
// after %2.
inline constexpr Trilingual conv_result{"Dauer %1 s, %2 des Speichers",
                                        "Duration %1 s, %2 of the memory",
                                        "Durée %1 s, %2 de la mémoire"};
inline constexpr Trilingual conv_play{"Anhören", "Play", "Écouter"};
inline constexpr Trilingual conv_convert{"Umwandeln", "Convert", "Convertir"};
inline constexpr Trilingual conv_no{"Nein", "No", "Non"};
// conv_cancel has the same words as texts_transfer::cancel_button, but the two are separate
// constants, so changing one leaves the other as it was.
inline constexpr Trilingual conv_cancel{"Abbrechen", "Cancel", "Annuler"};
// Progress captions with a blank before the single-character ellipsis, unlike the readback
// captions, which put … directly after the word.
inline constexpr Trilingual conv_reading{"Aufnahme wird gelesen …", "Reading the recording …",
                                         "Lecture de l'enregistrement …"};
inline constexpr Trilingual conv_converting{"Aufnahme wird umgewandelt …",
                                            "Converting the recording …",
                                            "Conversion de l'enregistrement …"};
// Title of an error box; the English and French words are the same.
inline constexpr Trilingual conv_error_title{"Umwandlung", "Conversion", "Conversion"};
