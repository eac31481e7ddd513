/*
 * Builds the user-facing messages of the module link from the text table: port open failures,
 * transfer errors, the module search, the firmware offer and upload progress. Every transfer error
 * has the same form: heading #265, a blank line, then the entry for the reason. Texts are joined
 * with CR LF. A few messages read named entries from texts_safety and texts_readback instead of
 * numbered ones. No function keeps state.
 */
#include "link/link_messages.h"

#include "link/module_link.h"
#include "text/text_table.h"
#include "text/texts_readback.h"
#include "text/texts_safety.h"

#include <QLocale>

namespace link_messages {

namespace {
const QString crlf = QStringLiteral("\r\n");

// `reason` is a table index. For example, timeout passes 266 and gets #265, CR LF CR LF, then
// #266.
QString transfer_error(const TextTable& texte, int reason) {
    return texte[265] + crlf + crlf + texte[reason];
}
} // namespace

QString port_not_open(const TextTable& texte) {
    return texte[264];
}

QString port_not_open(const TextTable& texte, const QString& reason) {
    // Without a reason the message is #264 alone, with no trailing blank line.
    return reason.isEmpty() ? texte[264] : texte[264] + QStringLiteral("\r\n\r\n") + reason;
}

// The three known failure kinds map to safety texts, and None gives an empty string. Other, like
// any value outside the switch, falls through to the system's own text.
QString open_failure(const TextTable& texte, SerialPort::OpenFailure failure,
                     const QString& system_text) {
    switch (failure) {
    case SerialPort::OpenFailure::None:
        return {};
    case SerialPort::OpenFailure::PermissionDenied:
        return texte(texts_safety::port_permission_denied);
    case SerialPort::OpenFailure::Busy:
        return texte(texts_safety::port_busy);
    case SerialPort::OpenFailure::NoSuchDevice:
        return texte(texts_safety::port_no_device);
    case SerialPort::OpenFailure::Other:
        break;
    }
    return system_text;
}

QString timeout(const TextTable& texte) {
    return transfer_error(texte, 266);
}

QString wrong_character(const TextTable& texte) {
    return transfer_error(texte, 267);
}

QString wrong_checksum(const TextTable& texte) {
    return transfer_error(texte, 282);
}

QString error_title(const TextTable& texte) {
    return texte[289];
}

QString reconnect_status(const TextTable& texte) {
    return texte[265] + crlf + texte[290];
}

// Wrong echo and none both fall back to the wrong-character message, so this never returns an
// empty text.
QString reply_fault(const TextTable& texte, ReplyFault fault) {
    switch (fault) {
    case ReplyFault::timeout:
        return timeout(texte);
    case ReplyFault::wrong_checksum:
        return wrong_checksum(texte);
    case ReplyFault::wrong_echo:
    case ReplyFault::none:
        break;
    }
    return wrong_character(texte);
}

QString no_sounds_title(const TextTable& texte) {
    return texte[287];
}

QString no_sounds(const TextTable& texte) {
    return texte[288];
}

// An empty reply is taken to mean the port did not open. A reply that ModuleLink::is_timeout marks
// gives the time-out text. Any other reply means something answered that is no module.
QString not_identified(const TextTable& texte, const QByteArray& reply) {
    if (reply.isEmpty())
        return port_not_open(texte);
    if (ModuleLink::is_timeout(reply))
        return timeout(texte);
    return texte[265] + crlf + crlf + texte(texts_readback::no_module_at_port);
}

QString searching(const TextTable& texte) {
    return texte[237];
}

QString searching_port(const TextTable& texte, int port, const QString& device) {
    // Port 3 with device /dev/ttyACM0 gives "#237 (Port 3: /dev/ttyACM0)". Without a device only
    // the number appears.
    const QString where = device.isEmpty() ? QString::number(port)
                                           : QString::number(port) + QStringLiteral(": ") + device;
    return texte[237] + QStringLiteral(" (Port ") + where + QLatin1Char(')');
}

QString module_not_found(const TextTable& texte) {
    return texte[246] + crlf + texte[247] + crlf + texte[248];
}

QString module_found(const TextTable& texte, bool norvatec, const QString& version_text, int port,
                     const QString& device) {
    // `norvatec` picks the module label. After the port the device follows in brackets, as in "3
    // (/dev/ttyACM0)", and the version text sits inside the label's bracket.
    const QString label = norvatec ? QStringLiteral(" Tonbake 1 (") : QStringLiteral(" KORA-8 (");
    const QString where =
        device.isEmpty() ? QString::number(port)
                         : QString::number(port) + QStringLiteral(" (") + device + QLatin1Char(')');
    return texte[238] + label + version_text + QLatin1Char(')') + texte[239] + where + texte[240];
}

QString firmware_offer_title(const TextTable& texte) {
    return texte[245];
}

QString firmware_offer(const TextTable& texte, const QString& version_text) {
    // The version text sits between #241 and #242. Blank lines follow before #243 and again before
    // #244, and a final CR LF ends the text.
    return texte[241] + version_text + texte[242] + crlf + crlf + texte[243] + crlf + crlf +
           texte[244] + crlf;
}

QString erasing_sector(const TextTable& texte, int sector) {
    return texte[269] + QString::number(sector);
}

QString erasing_configuration(const TextTable& texte) {
    return texte[270];
}

QString sending_configuration(const TextTable& texte) {
    return texte[283];
}

QString done(const TextTable& texte) {
    return texte[284];
}

QString sending_sounds(const TextTable& texte) {
    return texte[285];
}

QString sounds_sent(const TextTable& texte) {
    return texte[286];
}

QString percent(qint64 value, qint64 maximum) {
    // A zero or negative maximum gives 0 instead of dividing by zero. 512 of 2048 gives "25.0%" in
    // an English locale and "25,0%" in a German one.
    const double p = maximum > 0 ? double(value) / double(maximum) * 100.0 : 0.0;
    return QLocale().toString(p, 'f', 1) + QLatin1Char('%');
}

} // namespace link_messages
