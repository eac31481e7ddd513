/*
 * Trilingual reasons shown when a file is not written, a project is not read, an output would
 * overwrite its input, a recording is left silent, or a serial port cannot be opened. The file and
 * project messages come as title and body pairs, while each port text names one cause.
 */
#pragma once

#include "text/text_table.h"

// Why a file could not be written or a port not opened, beyond the numbered texts.
namespace texts_safety {

inline constexpr Trilingual file_not_written_title{"Datei nicht gespeichert", "File not saved",
                                                   "Fichier non enregistré"};
// The body says the previous file is unchanged, so it fits only where a failed write leaves the
// old file in place.
inline constexpr Trilingual file_not_written{
    "Die Datei konnte nicht geschrieben werden. Die bisherige Datei ist unverändert.",
    "The file could not be written. The previous file is unchanged.",
    "Le fichier n'a pas pu être écrit. Le fichier précédent est inchangé."};
inline constexpr Trilingual project_not_read_title{"Projekt nicht geöffnet", "Project not opened",
                                                   "Projet non ouvert"};
// Paired with project_not_read_title; neither text names the file.
inline constexpr Trilingual project_not_read{"Die Projektdatei konnte nicht gelesen werden.",
                                             "The project file could not be read.",
                                             "Le fichier de projet n'a pas pu être lu."};
// %1: the output, %2: the input it is the same file as.
inline constexpr Trilingual output_is_input{
    "%1 ist dieselbe Datei wie %2. Die Eingabe wird nicht überschrieben; bitte eine andere "
    "Ausgabedatei angeben.",
    "%1 is the same file as %2. The input is not overwritten; name another output file.",
    "%1 est le même fichier que %2. L'entrée n'est pas écrasée ; indiquez un autre fichier de "
    "sortie."};
// %1: the recording's file, %2: why it was left out.
inline constexpr Trilingual recording_left_silent{
    "Aufnahme %1 fehlt oder wurde abgelehnt, ihr Platz bleibt still: %2",
    "Recording %1 is missing or refused; its place stays silent: %2",
    "L'enregistrement %1 manque ou a été refusé ; sa place reste silencieuse : %2"};

// A reason that can fill recording_left_silent's %2. The accepted formats are written into each
// language with its own digit grouping (11.025, 11,025, 11 025), so a change of format must change
// all three.
inline constexpr Trilingual not_a_module_recording{
    "keine Aufnahme, die das Soundmodul abspielt (8 Bit mono, 11.025 oder 22.050 Hz)",
    "not a recording the sound module plays (8-bit mono, 11,025 or 22,050 Hz)",
    "pas un enregistrement que le module sonore joue (8 bits mono, 11 025 ou 22 050 Hz)"};

inline constexpr Trilingual settings_not_written{
    "Die Einstellungen konnten nicht gespeichert werden.", "The settings could not be saved.",
    "Les paramètres n'ont pas pu être enregistrés."};

// Advice for a permission failure. The shell command is the same in every language, and $USER is
// left for the shell to fill in.
inline constexpr Trilingual port_permission_denied{
    "Zugriff verweigert. Der Benutzer muss zur Gruppe \"dialout\" gehören: "
    "sudo adduser $USER dialout, danach ab- und wieder anmelden.",
    "Permission denied. Your user must be in the \"dialout\" group: "
    "sudo adduser $USER dialout, then log out and in again.",
    "Accès refusé. L'utilisateur doit faire partie du groupe « dialout » : "
    "sudo adduser $USER dialout, puis se déconnecter et se reconnecter."};
// port_busy and port_no_device end in a full stop and take nothing appended.
inline constexpr Trilingual port_busy{"Der Port ist belegt: ein anderes Programm benutzt ihn.",
                                      "The port is busy: another program is using it.",
                                      "Le port est occupé : un autre programme l'utilise."};
inline constexpr Trilingual port_no_device{"Das Gerät gibt es nicht (nicht angeschlossen?).",
                                           "No such device (not plugged in?).",
                                           "Ce périphérique n'existe pas (non branché ?)."};

} // namespace texts_safety
