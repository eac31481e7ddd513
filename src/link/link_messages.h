#pragma once

#include "link/reply_check.h"
#include "link/serial_port.h"

#include <QString>

class TextTable;

// The messages of the link, each built from the text table in one place.
namespace link_messages {

QString port_not_open(const TextTable& texte); // #264
// #264, then `reason` on its own line when there is one.
QString port_not_open(const TextTable& texte, const QString& reason);
// Why a port did not open, in words for the user; `system_text` for a failure of no known kind.
QString open_failure(const TextTable& texte, SerialPort::OpenFailure failure,
                     const QString& system_text);
QString timeout(const TextTable& texte);         // #265, #266
QString wrong_character(const TextTable& texte); // #265, #267
QString wrong_checksum(const TextTable& texte);  // #265, #282
// The message for a failed reply check (not for ReplyFault::none).
QString reply_fault(const TextTable& texte, ReplyFault fault);
QString error_title(const TextTable& texte);      // #289
QString reconnect_status(const TextTable& texte); // #265, #290
QString no_sounds_title(const TextTable& texte);  // #287
QString no_sounds(const TextTable& texte);        // #288
// Why an identification reply does not name the module: the port did not open (empty), the
// reply timed out, or something else answered ("no module at this port").
QString not_identified(const TextTable& texte, const QByteArray& reply);

QString searching(const TextTable& texte); // #237
// #237 (Port p: device); the device names the port the user knows (/dev/ttyACM0).
QString searching_port(const TextTable& texte, int port, const QString& device);
QString module_not_found(const TextTable& texte); // #246, #247, #248
// #238 .. #240, the port followed by its device in brackets.
QString module_found(const TextTable& texte, bool norvatec, const QString& version_text, int port,
                     const QString& device);
QString firmware_offer_title(const TextTable& texte);                        // #245
QString firmware_offer(const TextTable& texte, const QString& version_text); // #241 .. #244

QString erasing_sector(const TextTable& texte, int sector); // #269 n
QString erasing_configuration(const TextTable& texte);      // #270
QString sending_configuration(const TextTable& texte);      // #283
QString done(const TextTable& texte);                       // #284
QString sending_sounds(const TextTable& texte);             // #285
QString sounds_sent(const TextTable& texte);                // #286

// The percentage label `lab_uebertragung`: one decimal, the locale's separator, then "%".
QString percent(qint64 value, qint64 maximum);

} // namespace link_messages
