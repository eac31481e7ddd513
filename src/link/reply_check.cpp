/*
 * Both reply checks share one test, and differ only in the fault they give for a wrong first byte.
 */
#include "link/reply_check.h"

#include "link/module_link.h"

namespace {
ReplyFault check_first_byte(const QByteArray& reply, quint8 expected, ReplyFault wrong) {
    // A time-out is tested first, so it is never reported as a wrong byte.
    if (ModuleLink::is_timeout(reply))
        return ReplyFault::timeout;
    // An empty reply that is not a time-out counts as wrong, so at(0) is never read on an empty
    // array.
    if (reply.isEmpty() || quint8(reply.at(0)) != expected)
        return wrong;
    return ReplyFault::none;
}
} // namespace

ReplyFault check_echo(const QByteArray& reply, quint8 expected) {
    return check_first_byte(reply, expected, ReplyFault::wrong_echo);
}

ReplyFault check_checksum(const QByteArray& reply, quint8 expected) {
    return check_first_byte(reply, expected, ReplyFault::wrong_checksum);
}
