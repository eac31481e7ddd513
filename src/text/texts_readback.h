/*
 * Trilingual messages for reading data back from the sound module: menu entries, progress
 * captions, verification outcomes, a configuration read compared with the project, and a
 * whole-module backup. Two verification failures are kept apart. One is a module that holds other
 * data, read twice alike. The other is a line that answered differently twice. Addresses in %1
 * arrive as hex, and each text's placeholders are described in the comment above it.
 */
#pragma once

#include "text/text_table.h"

// Reading the module back: verification after an upload, taking over a module's
// configuration, backing up a whole module.
namespace texts_readback {

// Of the three menu entries, only menu_backup ends in the ellipsis character.
inline constexpr Trilingual menu_verify{"Übertragung prüfen (zurücklesen)",
                                        "Verify transfer (read back)",
                                        "Vérifier le transfert (relecture)"};
// Its outcomes are reported by config_read_title, config_read_nothing and config_read_changed
// below.
inline constexpr Trilingual menu_read_config{"Konfiguration aus dem Soundmodul lesen",
                                             "Read configuration from the sound module",
                                             "Lire la configuration du module sonore"};
inline constexpr Trilingual menu_backup{"Soundmodul sichern…", "Back up sound module…",
                                        "Sauvegarder le module sonore…"};

// Progress captions of a verification, with no blank before the ellipsis, unlike conv_reading and
// conv_converting.
inline constexpr Trilingual verifying_configuration{
    "Prüfe Konfiguration…", "Verifying configuration…", "Vérification de la configuration…"};
inline constexpr Trilingual verifying_sounds{"Prüfe Sounddaten…", "Verifying sound data…",
                                             "Vérification des données sonores…"};
// %1: the flash address of the first differing byte, as hex.
inline constexpr Trilingual verify_flash_differs{
    "Die Prüfung ist fehlgeschlagen: Das Soundmodul enthält ab Adresse %1 andere Daten als "
    "übertragen (zweimal gleich gelesen).",
    "Verification failed: the sound module holds other data than sent, from address %1 on "
    "(read twice alike).",
    "La vérification a échoué : le module sonore contient d'autres données que celles "
    "envoyées, à partir de l'adresse %1 (lues deux fois à l'identique)."};
// %1 is as in verify_flash_differs. This text blames the line rather than the module, because two
// reads of the same address did not agree.
inline constexpr Trilingual verify_line_differs{
    "Die Prüfung ist fehlgeschlagen: Beim Lesen ab Adresse %1 gab die Verbindung zweimal "
    "verschiedene Antworten. Die Verbindung zum Soundmodul ist unzuverlässig.",
    "Verification failed: reading from address %1 on, the line gave different answers twice. "
    "The link to the sound module is unreliable.",
    "La vérification a échoué : en lisant à partir de l'adresse %1, la liaison a donné deux "
    "réponses différentes. La liaison avec le module sonore n'est pas fiable."};
// %1: the flash address of the piece, as hex.
inline constexpr Trilingual read_no_agreement{
    "Keine zwei gleichen Antworten beim Lesen ab Adresse %1.",
    "No two equal answers when reading from address %1.",
    "Aucune paire de réponses identiques en lisant à partir de l'adresse %1."};
// The second line of the status after a failed reading (the first is text #265).
inline constexpr Trilingual repeat_reading{
    "Bitte das USB-Kabel des Soundmoduls kurz aus- und wieder einstecken und das Lesen "
    "wiederholen.",
    "Please reconnect the USB plug and repeat the reading.",
    "Reconnectez la prise USB et relancez la lecture."};
// Reports falling back to one request at a time after a missed answer; texts_probe::first_answered
// words the same fallback as a probe result.
inline constexpr Trilingual one_request_at_a_time{
    "Das Soundmodul hat nicht rechtzeitig geantwortet: Jede Anfrage wird jetzt einzeln "
    "gesendet (langsamer).",
    "The sound module did not answer in time: each request is now sent on its own (slower).",
    "Le module sonore n'a pas répondu à temps : chaque requête est maintenant envoyée seule "
    "(plus lent)."};
// The identification reply is not of the module's form.
inline constexpr Trilingual no_module_at_port{
    "Kein Soundmodul an diesem Port", "No module at this port", "Aucun module sonore sur ce port"};

// Progress captions of a read, worded like the verifying captions above.
inline constexpr Trilingual reading_configuration{"Lese Konfiguration…", "Reading configuration…",
                                                  "Lecture de la configuration…"};
inline constexpr Trilingual reading_sounds{"Lese Sounddaten…", "Reading sound data…",
                                           "Lecture des données sonores…"};
// Title for the outcome of a configuration read. The body is either config_read_nothing, when
// module and project agree, or config_read_changed with its count and list.
inline constexpr Trilingual config_read_title{"Konfiguration gelesen", "Configuration read",
                                              "Configuration lue"};
inline constexpr Trilingual config_read_nothing{
    "Die Konfiguration des Soundmoduls stimmt mit dem Projekt überein.",
    "The sound module's configuration equals the project's.",
    "La configuration du module sonore est identique à celle du projet."};
// %1: the number of CVs, %2: their list.
inline constexpr Trilingual config_read_changed{
    "%1 CVs wurden geändert: %2", "%1 CVs were changed: %2", "%1 CV ont été modifiées : %2"};

// One changed setting: %1 its caption, %2 the old and %3 the new value.
inline constexpr Trilingual setting_change{"%1: %2 → %3", "%1: %2 → %3", "%1 : %2 → %3"};
// Words for a switch setting that can fill setting_change's %2 and %3, so a toggled setting reads,
// for example, "on → off".
inline constexpr Trilingual switch_on{"ein", "on", "activé"};
inline constexpr Trilingual switch_off{"aus", "off", "désactivé"};

inline constexpr Trilingual backup_title{"Soundmodul sichern", "Back up sound module",
                                         "Sauvegarder le module sonore"};
// Of the backup outcomes, only backup_done reports success. backup_not_written says the folder is
// unchanged, and backup_folder_not_empty says nothing was read or written.
inline constexpr Trilingual backup_cancelled{"Sicherung abgebrochen, nichts geschrieben.",
                                             "Backup cancelled, nothing written.",
                                             "Sauvegarde annulée, rien n'a été écrit."};
// %1: the project file, %2: the number of recordings.
inline constexpr Trilingual backup_done{"Soundmodul gesichert in %1 (%2 Aufnahmen).",
                                        "Sound module backed up to %1 (%2 recordings).",
                                        "Module sonore sauvegardé dans %1 (%2 enregistrements)."};
// %1: the backup's folder, %2: the file and the system's reason.
inline constexpr Trilingual backup_not_written{
    "Die Sicherung konnte nicht in %1 geschrieben werden, der Ordner ist unverändert: %2",
    "The backup could not be written to %1; the folder is unchanged: %2",
    "La sauvegarde n'a pas pu être écrite dans %1 ; le dossier est inchangé : %2"};
// %1: the folder.
inline constexpr Trilingual backup_folder_not_empty{
    "Der Ordner %1 ist nicht leer. Eine Sicherung braucht einen neuen oder leeren Ordner; "
    "nichts wurde gelesen oder geschrieben.",
    "The folder %1 is not empty. A backup needs a new or empty folder; nothing was read or "
    "written.",
    "Le dossier %1 n'est pas vide. Une sauvegarde demande un dossier nouveau ou vide ; rien n'a "
    "été lu ni écrit."};
// %1: the folder.
inline constexpr Trilingual backup_replace_question{
    "Der Ordner %1 ist nicht leer. Seinen ganzen Inhalt durch die Sicherung ersetzen?",
    "The folder %1 is not empty. Replace all of its content with the backup?",
    "Le dossier %1 n'est pas vide. Remplacer tout son contenu par la sauvegarde ?"};
// %1: date and time. The window proposes it as the backup's new folder.
inline constexpr Trilingual backup_folder_name{"Sicherung %1", "Backup %1", "Sauvegarde %1"};
// A file-dialog filter of a description, a bar, the pattern and a trailing bar. Only the
// description is translated; the bars and *.skp are the same in all three languages.
inline constexpr Trilingual backup_file_filter{"Soundmodul-Projekt (*.skp)|*.skp|",
                                               "Sound module project (*.skp)|*.skp|",
                                               "Projet de module sonore (*.skp)|*.skp|"};

} // namespace texts_readback
