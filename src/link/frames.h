#pragma once

#include "core/firmware_versions.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

// Every command frame the program sends to the module, in one place: start byte 0xAA, the
// command code, the arguments. Addresses in the module's flash are 24-bit, high byte first.
namespace frames {

constexpr quint8 start_byte = 0xAA;

enum Code : quint8 {
    identify_code = 0x01,
    erase_code = 0x03,
    write_byte_code = 0x04,
    write_bytes_code = 0x05,
    read_byte_code = 0x06,
    read_bytes_code = 0x07,
    transfer_code = 0x08,
    install_code = 0x09,
    block_code = 0x0A,
    copy_firmware_code = 0x0B,
    variables_code = 0x11,
};

// Arguments of the transfer command 0x08.
constexpr quint8 transfer_begin = 0x00;
constexpr quint8 transfer_end = 0x01;

// Reply lengths (`menge`), the echo included.
constexpr int identify_reply_length = 14;
constexpr int echo_only_reply_length = 1;
constexpr int read_byte_reply_length = 2;
// The diagnostics reply 0x11: 40 bytes, 60 from firmware 1.20.
constexpr int variables_reply_length_short = 40;
constexpr int variables_reply_length_long = 60;
int variables_reply_length(int firmware_version);

// Time-outs (`max_time`) in seconds.
constexpr double identify_search_timeout = 0.5;
constexpr double identify_timeout = 1.0; // firmware update, debugger
constexpr double erase_timeout = 6.0;
constexpr double write_byte_timeout = 1.0;
constexpr double write_bytes_timeout = 1.0;
constexpr double read_byte_timeout = 1.0;
constexpr double read_bytes_timeout = 2.0;
constexpr double transfer_timeout = 1.0;
constexpr double block_announce_timeout = 1.0;
constexpr double block_checksum_timeout = 1.0;
constexpr double copy_firmware_timeout = 1.0;
constexpr double variables_timeout = 1.0;

// Limits of the arguments.
constexpr int max_write_bytes = 58;
constexpr int max_read_bytes = 63;
constexpr int max_block_bytes = 1000;

// A2 A1 A0 of a flash address.
QByteArray address_bytes(quint32 address);

QByteArray identify();
QByteArray erase(quint32 address);
QByteArray write_byte(quint32 address, quint8 value);
QByteArray write_bytes(quint32 address, QByteArrayView data); // 1..58 bytes, in one frame
QByteArray read_byte(quint32 address);
QByteArray read_bytes(quint32 address, int count); // 1..63
QByteArray transfer(quint8 argument);              // begin or end
QByteArray install();
QByteArray block(quint32 address, int length); // announces length (1..1000) bytes: L = length - 1
QByteArray copy_firmware();
QByteArray variables();
QByteArray variables(quint8 pattern);

// Checksum of a data block: the sum of its bytes modulo 256.
quint8 block_checksum(QByteArrayView data);

} // namespace frames
