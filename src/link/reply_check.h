#pragma once

#include <QByteArray>
#include <QtGlobal>

// The one check of a module reply, used by the commands, the debugger and the diagnostics
// window alike: a time-out first, then the first byte (the echo of the command code, or the
// checksum after a data block).
enum class ReplyFault {
    none,
    timeout,
    wrong_echo,     // the first byte is not the command code
    wrong_checksum, // the byte after a data block is not its checksum
};

// `reply` as rs232_in returned it. `expected` is the byte the reply must begin with.
[[nodiscard]] ReplyFault check_echo(const QByteArray& reply, quint8 expected);
[[nodiscard]] ReplyFault check_checksum(const QByteArray& reply, quint8 expected);
