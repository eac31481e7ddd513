/*
 * Trilingual captions of the driving-sound preview: its title, the engine-on and engine-off
 * captions, the throttle label and the note shown when no audio device is found.
 */
#pragma once

#include "text/text_table.h"

// The drive preview on the driving-sound tab.
inline constexpr Trilingual preview_title{"Vorhören", "Preview", "Écoute"};
inline constexpr Trilingual preview_start{"Motor an", "Engine on", "Moteur en marche"};
inline constexpr Trilingual preview_stop{"Motor aus", "Engine off", "Arrêt du moteur"};
inline constexpr Trilingual preview_throttle{"Gas:", "Throttle:", "Gaz :"};
inline constexpr Trilingual preview_no_audio{"Kein Audiogerät: das Vorhören bleibt stumm.",
                                             "No audio device: the preview is silent.",
                                             "Aucun périphérique audio : l'écoute reste muette."};
