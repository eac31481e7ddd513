#pragma once

#include "text/text_table.h"

// Why a file could not be written or a port not opened, beyond the numbered texts.
namespace texts_safety {

inline constexpr Trilingual file_not_written_title{"Datei nicht gespeichert", "File not saved",
                                                   "Fichier non enregistré"};
inline constexpr Trilingual file_not_written{
    "Die Datei konnte nicht geschrieben werden. Die bisherige Datei ist unverändert.",
    "The file could not be written. The previous file is unchanged.",
    "Le fichier n'a pas pu être écrit. Le fichier précédent est inchangé."};
inline constexpr Trilingual settings_not_written{
    "Die Einstellungen konnten nicht gespeichert werden.", "The settings could not be saved.",
    "Les paramètres n'ont pas pu être enregistrés."};

inline constexpr Trilingual port_permission_denied{
    "Zugriff verweigert. Der Benutzer muss zur Gruppe \"dialout\" gehören: "
    "sudo adduser $USER dialout, danach ab- und wieder anmelden.",
    "Permission denied. Your user must be in the \"dialout\" group: "
    "sudo adduser $USER dialout, then log out and in again.",
    "Accès refusé. L'utilisateur doit faire partie du groupe « dialout » : "
    "sudo adduser $USER dialout, puis se déconnecter et se reconnecter."};
inline constexpr Trilingual port_busy{"Der Port ist belegt: ein anderes Programm benutzt ihn.",
                                      "The port is busy: another program is using it.",
                                      "Le port est occupé : un autre programme l'utilise."};
inline constexpr Trilingual port_no_device{"Das Gerät gibt es nicht (nicht angeschlossen?).",
                                           "No such device (not plugged in?).",
                                           "Ce périphérique n'existe pas (non branché ?)."};

} // namespace texts_safety
