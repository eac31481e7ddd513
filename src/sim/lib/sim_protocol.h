#pragma once

#include <QByteArray>
#include <QtGlobal>

// The frames as the module sees them. Kept apart from the PC side on purpose: the module
// is written from the frame table on its own, so a misreading on one side shows up as a
// fault instead of hiding behind shared code.
namespace kora8 {

constexpr quint8 start_byte = 0xAA;

enum Command : quint8 {
    cmd_identify = 0x01,
    cmd_erase = 0x03,
    cmd_write_byte = 0x04,
    cmd_write = 0x05,
    cmd_read_byte = 0x06,
    cmd_read = 0x07,
    cmd_begin_end = 0x08,
    cmd_install = 0x09,
    cmd_block = 0x0A,
    cmd_copy_firmware = 0x0B,
    cmd_variables = 0x11,
};

constexpr int identification_length = 13; // characters after the echo
constexpr int variables_short = 40;       // reply length up to firmware 1.19, and the debugger's
constexpr int variables_long = 60;        // reply to the diagnostics request from firmware 1.20
constexpr int max_write = 58;             // bytes of one 0x05 frame
constexpr int max_read = 63;              // bytes of one 0x07 request
constexpr int max_block = 1000;           // bytes of one 0x0A data block
constexpr int first_block_firmware = 110; // firmware that knows the 0x0A data blocks
constexpr int long_variables_firmware = 120;

constexpr quint32 flash_size = 0x400000;
constexpr quint32 small_sector_start = 0x3F0000; // 8 KB sectors from here upwards
constexpr quint32 big_sector = 0x10000;
constexpr quint32 small_sector = 0x2000;

// A 24-bit address, most significant byte first, from three bytes of a frame.
inline quint32 address_at(const QByteArray& frame, int pos) {
    return (quint32(quint8(frame[pos])) << 16) | (quint32(quint8(frame[pos + 1])) << 8) |
           quint32(quint8(frame[pos + 2]));
}

} // namespace kora8
