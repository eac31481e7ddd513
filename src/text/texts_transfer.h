/*
 * Trilingual texts for cancelling a transfer, reporting how far an upload got before it stopped,
 * summarising a verified upload, and offering to continue an interrupted one. The four
 * upload-cancelled messages are ordered by progress: module unchanged, sounds partly written,
 * sounds written without configuration, and everything written but unverified. Reads and firmware
 * updates have their own cancel outcomes.
 */
#pragma once

#include "text/text_table.h"

// Stopping a transfer, what the module holds then, and continuing an interrupted upload.
namespace texts_transfer {

inline constexpr Trilingual cancel_button{"Abbrechen", "Cancel", "Annuler"};
// The caption for the point past which the transfer cannot be stopped, beside cancel_button's
// plain caption.
inline constexpr Trilingual cancel_too_late{"Nicht mehr abbrechbar", "Can no longer be cancelled",
                                            "Ne peut plus être annulé"};

// The only upload outcome that says the module is unchanged.
inline constexpr Trilingual upload_cancelled_unchanged{
    "Übertragung abgebrochen. Das Soundmodul ist unverändert.",
    "Upload cancelled. The sound module is unchanged.",
    "Transfert annulé. Le module sonore n'a pas été modifié."};
// This and upload_cancelled_no_config are the two outcomes that ask for a new upload before the
// module is used.
inline constexpr Trilingual upload_cancelled_partly{
    "Übertragung abgebrochen: Sounds nur teilweise geschrieben; vor dem Gebrauch erneut "
    "übertragen.",
    "Upload cancelled: sounds partly written; upload again before use.",
    "Transfert annulé : sons écrits en partie ; transférer à nouveau avant utilisation."};
inline constexpr Trilingual upload_cancelled_no_config{
    "Übertragung abgebrochen: Sounds geschrieben, Konfiguration nicht; vor dem Gebrauch erneut "
    "übertragen.",
    "Upload cancelled: sounds written, configuration not; upload again before use.",
    "Transfert annulé : sons écrits, configuration non ; transférer à nouveau avant "
    "utilisation."};
// Everything was written, and only the verification was left out, so no new upload is asked for.
inline constexpr Trilingual upload_cancelled_unverified{
    "Übertragung abgebrochen: alles geschrieben, aber nicht geprüft.",
    "Upload cancelled: everything written, but not verified.",
    "Transfert annulé : tout a été écrit, mais pas vérifié."};
inline constexpr Trilingual read_cancelled{
    "Lesen abgebrochen. Das Soundmodul ist unverändert.",
    "Reading cancelled. The sound module is unchanged.",
    "Lecture annulée. Le module sonore n'a pas été modifié."};
// firmware_cancelled says the firmware is kept, while firmware_past_return says the update is
// already running and cannot be stopped.
inline constexpr Trilingual firmware_cancelled{"Die Firmware des Soundmoduls bleibt unverändert.",
                                               "The sound module keeps its firmware.",
                                               "Le module sonore garde son micrologiciel."};
inline constexpr Trilingual firmware_past_return{
    "Das Firmwareupdate läuft schon und kann nicht mehr abgebrochen werden.",
    "The firmware update is under way and can no longer be cancelled.",
    "La mise à jour du micrologiciel est en cours et ne peut plus être annulée."};

// The summary lines of a verified upload; %1 sounds, %2 size, %3 time (as the unverified ones).
inline constexpr Trilingual summary_sounds_verified{"%1 Sounds (%2) in %3 übertragen und geprüft.",
                                                    "%1 sounds (%2) sent and verified in %3.",
                                                    "%1 sons (%2) transférés et vérifiés en %3."};
// %1 is the configuration's size and %2 the time.
inline constexpr Trilingual summary_config_verified{
    "Konfiguration (%1) in %2 übertragen und geprüft.",
    "Configuration (%1) sent and verified in %2.",
    "Configuration (%1) transférée et vérifiée en %2."};

// Title of the resume question, whose body uses \r\n\r\n for a blank line, unlike the single \n in
// conv_question.
inline constexpr Trilingual resume_title{"Übertragung fortsetzen", "Continue upload",
                                         "Reprendre le transfert"};
// %1: bytes already in the module, %2: all sound bytes.
inline constexpr Trilingual resume_question{
    "Die letzte Übertragung dieser Sounds wurde nach %1 von %2 unterbrochen.\r\n\r\n"
    "Dort fortsetzen? (Nein: alles neu übertragen)",
    "The last upload of these sounds stopped after %1 of %2.\r\n\r\n"
    "Continue from there? (No: upload everything again)",
    "Le dernier transfert de ces sons s'est arrêté après %1 sur %2.\r\n\r\n"
    "Reprendre à partir de là ? (Non : tout transférer à nouveau)"};
// Starts lower-case in English and French, as a fragment rather than a sentence.
inline constexpr Trilingual resume_nothing{"Nichts fortzusetzen", "nothing to resume",
                                           "rien à reprendre"};
// For a module that no longer holds the interrupted upload: no resume is offered, and everything
// is sent again.
inline constexpr Trilingual resume_module_changed{
    "Das Soundmodul enthält die unterbrochene Übertragung nicht mehr; alles wird neu übertragen.",
    "The sound module no longer holds the interrupted upload; everything is sent again.",
    "Le module sonore ne contient plus le transfert interrompu ; tout est transféré à "
    "nouveau."};
// %1: the address from which the upload goes on.
inline constexpr Trilingual resume_from{"Übertragung wird ab %1 fortgesetzt.",
                                        "Upload continues from %1.",
                                        "Le transfert reprend à partir de %1."};
// Says a later upload of the same sounds can continue from where this one stopped.
inline constexpr Trilingual resume_possible{
    "Die nächste Übertragung dieser Sounds kann dort fortsetzen.",
    "The next upload of these sounds can continue from there.",
    "Le prochain transfert de ces sons peut reprendre à partir de là."};

} // namespace texts_transfer
