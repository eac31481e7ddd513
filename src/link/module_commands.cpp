/*
 * Runs single commands on the module through ModuleLink. Each function builds its frame with
 * frames and picks the reply length and time-out. Most go through ModuleLink::exchange and return
 * a success flag or the reply. ask, and the functions built on it, write the frame and read the
 * reply themselves, returning the bytes together with the echo check for the caller to judge.
 * write_block sends raw data after its announcement and checks the checksum the module returns.
 */
#include "link/module_commands.h"

#include "link/frames.h"
#include "link/link_messages.h"
#include "link/module_link.h"
#include "link/reply_check.h"

namespace module_commands {

std::optional<QByteArray> identify(ModuleLink& link, double max_time) {
    QByteArray reply;
    if (!link.exchange(frames::identify(), frames::identify_reply_length, max_time, &reply))
        return std::nullopt;
    return reply;
}

bool erase_sector(ModuleLink& link, quint32 address) {
    return link.exchange(frames::erase(address), frames::echo_only_reply_length,
                         frames::erase_timeout);
}

bool write_bytes(ModuleLink& link, quint32 address, QByteArrayView data) {
    return link.exchange(frames::write_bytes(address, data), frames::echo_only_reply_length,
                         frames::write_bytes_timeout);
}

std::optional<QByteArray> read_bytes(ModuleLink& link, quint32 address, int count) {
    QByteArray reply;
    // The reply is the echo plus `count` bytes, so 63 bytes expect a reply of 64. mid then drops
    // the echo.
    if (!link.exchange(frames::read_bytes(address, count), quint8(count + 1),
                       frames::read_bytes_timeout, &reply))
        return std::nullopt;
    return reply.mid(1, count);
}

bool write_block(ModuleLink& link, quint32 address, QByteArrayView data) {
    // The block frame announces the address and length, and must be echoed before the raw data
    // goes out. The module then answers one byte, the sum of the data mod 256, which is compared
    // with block_checksum of the same data. A bad sum is reported here through
    // report_transfer_error.
    if (!link.exchange(frames::block(address, int(data.size())), frames::echo_only_reply_length,
                       frames::block_announce_timeout))
        return false;
    link.port().write(data.toByteArray());
    const QByteArray reply = link.rs232_in(1, frames::block_checksum_timeout);
    const ReplyFault fault = check_checksum(reply, frames::block_checksum(data));
    if (fault != ReplyFault::none) {
        link.report_transfer_error(link_messages::reply_fault(link.texte(), fault));
        return false;
    }
    return true;
}

void install_firmware(ModuleLink& link) {
    // The frame is written without reading any reply.
    link.port().write(frames::install());
}

CheckedReply ask(ModuleLink& link, const QByteArray& frame, int reply_length, double max_time) {
    link.port().write(frame);
    CheckedReply r;
    r.bytes = link.rs232_in(quint8(reply_length), max_time);
    // Byte 1 of the frame is the command code, which the module echoes. The bytes are returned
    // even when the check fails.
    r.fault = check_echo(r.bytes, quint8(frame.at(1)));
    return r;
}

CheckedReply diagnostics_variables(ModuleLink& link, quint8 pattern) {
    // The reply length follows the module's firmware version: 40 or 60 bytes.
    return ask(link, frames::variables(pattern),
               frames::variables_reply_length(link.firmware_version()), frames::variables_timeout);
}

CheckedReply debugger_variables(ModuleLink& link) {
    // Always expects the short 40-byte reply, whatever the firmware version.
    return ask(link, frames::variables(), frames::variables_reply_length_short,
               frames::variables_timeout);
}

CheckedReply flash_test_begin(ModuleLink& link) {
    return ask(link, frames::transfer(frames::transfer_begin), frames::echo_only_reply_length,
               frames::transfer_timeout);
}

CheckedReply flash_test_erase(ModuleLink& link, quint32 address) {
    return ask(link, frames::erase(address), frames::echo_only_reply_length, frames::erase_timeout);
}

} // namespace module_commands
