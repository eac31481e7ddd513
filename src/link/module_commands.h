#pragma once

#include "link/reply_check.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

class ModuleLink;

// One function per command: each sends one frame and checks one reply. A failure has been
// reported through report_transfer_error when they return false or nothing.
namespace module_commands {

// 0x01 with the echo checked; the 14-byte reply.
[[nodiscard]] std::optional<QByteArray> identify(ModuleLink& link, double max_time);
// 0x03: erase the sector that holds `address`.
[[nodiscard]] bool erase_sector(ModuleLink& link, quint32 address);
// 0x05: write 1..58 bytes at `address`, frame and data in one write.
[[nodiscard]] bool write_bytes(ModuleLink& link, quint32 address, QByteArrayView data);
// 0x07: read `count` (1..63) bytes at `address`; the bytes without the echo.
[[nodiscard]] std::optional<QByteArray> read_bytes(ModuleLink& link, quint32 address, int count);
// 0x0A and its data block: announce, send the 1..1000 bytes, compare their checksum.
[[nodiscard]] bool write_block(ModuleLink& link, quint32 address, QByteArrayView data);
// 0x09: install the staged firmware; no reply.
void install_firmware(ModuleLink& link);

// The same frames for the diagnostics window and the debugger, which report a failed reply
// in their own words: the reply and what its check found; nothing is reported here.
struct CheckedReply {
    QByteArray bytes;
    ReplyFault fault = ReplyFault::none;
    bool ok() const { return fault == ReplyFault::none; }
};
// Any frame whose reply begins with the echo of its command code.
[[nodiscard]] CheckedReply ask(ModuleLink& link, const QByteArray& frame, int reply_length,
                               double max_time);
// 0x11 with the output test's pattern: the diagnostics variables, 40 bytes or, from firmware
// 1.20, 60.
[[nodiscard]] CheckedReply diagnostics_variables(ModuleLink& link, quint8 pattern);
// 0x11 without a pattern, as the debugger asks: the first 40 bytes.
[[nodiscard]] CheckedReply debugger_variables(ModuleLink& link);
// The flash test: 0x08 "begin", then 0x03 for each sector.
[[nodiscard]] CheckedReply flash_test_begin(ModuleLink& link);
[[nodiscard]] CheckedReply flash_test_erase(ModuleLink& link, quint32 address);

} // namespace module_commands
