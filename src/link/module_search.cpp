/*
 * Asks each candidate port, from the highest number down, for the module's identification and
 * stops at the first reply that has the module's form. The port number and the version read from
 * that reply are recorded in the link, and the port is closed unless a transfer is running. When
 * the version is below the current one, the user is offered a firmware update. The checks and the
 * parsing of the reply are also exposed on their own, for callers that probe a single port.
 */
#include "link/module_search.h"

#include "core/firmware_versions.h"
#include "link/frames.h"
#include "link/link_messages.h"
#include "link/module_link.h"
#include "link/pauses.h"

namespace {

constexpr int version_text_position = 8; // characters 9 to 14 of the reply
constexpr int version_text_length = 6;

const QByteArray module_name = QByteArrayLiteral("KORA-8");

// Asks the port numbered `p`; the reply when the module answers there.
bool module_answers(ModuleLink& link, int p, QByteArray& reply) {
    reply.clear();
    link.frontend().set_status(link_messages::searching_port(link.texte(), p, link.port_device(p)));
    SerialPort& port = link.port();
    port.set_port(link.port_device(p));
    if (port.is_open())
        return false;
    port.open();
    link.wait_seconds(pauses::search_settle_after_open);
    if (!port.is_open())
        return false;
    link.wait_seconds(pauses::search_before_ask);
    port.write(frames::identify());
    reply = link.rs232_in(frames::identify_reply_length, frames::identify_search_timeout);
    if (names_the_module(reply))
        return true;
    port.close();
    link.wait_seconds(pauses::search_after_foreign_port);
    return false;
}

} // namespace

// The length test comes first, so the at() calls that follow, up to index 12, are reached only for
// a reply of full identify length.
bool names_the_module(const QByteArray& reply) {
    // The form the module sends: the echo, the name, a blank, "V" and the version's digits
    // ("\x01KORA-8 V1.30 "). Line noise that merely holds the name is no module.
    auto is_digit = [&](int i) { return reply.at(i) >= '0' && reply.at(i) <= '9'; };
    return reply.size() >= frames::identify_reply_length &&
           quint8(reply.at(0)) == frames::identify_code &&
           reply.mid(1, module_name.size()) == module_name &&
           reply.at(version_text_position) == 'V' && is_digit(version_text_position + 1) &&
           reply.at(version_text_position + 2) == '.' && is_digit(version_text_position + 3) &&
           is_digit(version_text_position + 4);
}

QByteArray version_text_of(const QByteArray& reply) {
    return reply.mid(version_text_position, version_text_length);
}

// Reads positions 1, 3 and 4: "V1.30 " gives 100·1 + 10·3 + 0 = 130. A text that is too short
// supplies '\0' at the missing positions, which fails the digit test and gives 0.
int version_from_text(const QByteArray& version_text) {
    auto digit = [&](int i) { return i < version_text.size() ? version_text.at(i) : '\0'; };
    const char hundreds = digit(1), tens = digit(3), ones = digit(4);
    auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
    if (!is_digit(hundreds) || !is_digit(tens) || !is_digit(ones))
        return 0;
    return 100 * (hundreds - '0') + 10 * (tens - '0') + (ones - '0');
}

// Port numbers are quint8, so at most the first 255 candidates are tried. Each attempt clears
// `reply`, so when nothing is found the value returned is from port 1, the last one tried.
QByteArray mnu_schnittstelle_suchen_Click(ModuleLink& link, UpdateOffer offer) {
    link.busy().enter_busy();
    link.frontend().set_status(link_messages::searching(link.texte()));

    const int highest = int(qMin<qsizetype>(link.candidates().size(), 255));
    int found = 0;
    QByteArray reply;
    for (int p = highest; p >= 1 && found == 0; --p) {
        if (module_answers(link, p, reply))
            found = p;
    }

    if (found == 0) {
        link.frontend().set_status(link_messages::module_not_found(link.texte()));
        link.forget_module();
        link.busy().leave_busy();
        return reply;
    }

    const QByteArray version_bytes = version_text_of(reply);
    const QString version_text = QString::fromLatin1(version_bytes);
    link.module_found(quint8(found), version_from_text(version_bytes));
    link.frontend().set_status(link_messages::module_found(
        link.texte(), link.norvatec(), version_text, found, link.port_device(found)));
    // A search run for a transfer hands the port over open, so no other program can take it
    // in between; the transfer's end closes it.
    if (!link.in_transfer())
        link.close_port();
    link.wait_seconds(pauses::search_after_found);
    link.busy().leave_busy();

    // An unreadable version is stored as 0, which is also below current, so such a module is
    // offered the update as well.
    if (link.firmware_version() >= firmware_versions::current)
        return reply;
    const MsgAnswer answer =
        link.frontend().message(link_messages::firmware_offer_title(link.texte()),
                                link_messages::firmware_offer(link.texte(), version_text),
                                MsgIcon::Critical, MsgButtons::YesNo);
    if (answer != MsgAnswer::Yes)
        return reply;
    link.accept_firmware_offer(offer);
    return reply;
}
