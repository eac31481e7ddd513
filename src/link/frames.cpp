/*
 * Builds the command frames for the module. Each frame is the start byte, the command code, then
 * the arguments. Flash addresses go as three bytes from high to low, counts as one byte, and block
 * lengths as two bytes holding the length minus one. The functions keep no state; callers keep
 * counts within the limits in frames.h, which are not checked here.
 */
#include "link/frames.h"

namespace frames {

namespace {
QByteArray frame(quint8 code) {
    QByteArray f;
    f.append(char(start_byte));
    f.append(char(code));
    return f;
}
} // namespace

QByteArray address_bytes(quint32 address) {
    // Splits the address into bytes: 0x3F1234 gives a2 = 0x3F, a1 = 0x12, a0 = 0x34. The mask on
    // a2 drops any bits above 24.
    const quint32 a2 = address / 65536;
    const quint32 a1 = (address - a2 * 65536) / 256;
    const quint32 a0 = address % 256;
    QByteArray bytes;
    bytes.append(char(a2 & 0xFF));
    bytes.append(char(a1));
    bytes.append(char(a0));
    return bytes;
}

QByteArray identify() {
    return frame(identify_code);
}

QByteArray erase(quint32 address) {
    return frame(erase_code) + address_bytes(address);
}

QByteArray write_byte(quint32 address, quint8 value) {
    return frame(write_byte_code) + address_bytes(address) + char(value);
}

QByteArray write_bytes(quint32 address, QByteArrayView data) {
    QByteArray f = frame(write_bytes_code) + address_bytes(address);
    // The count byte holds the size modulo 256, which matches the size only within the 1..58
    // limit.
    f.append(char(quint8(data.size())));
    f.append(data);
    return f;
}

QByteArray read_byte(quint32 address) {
    return frame(read_byte_code) + address_bytes(address);
}

QByteArray read_bytes(quint32 address, int count) {
    return frame(read_bytes_code) + address_bytes(address) + char(quint8(count));
}

QByteArray transfer(quint8 argument) {
    return frame(transfer_code) + char(argument);
}

QByteArray install() {
    return frame(install_code);
}

QByteArray block(quint32 address, int length) {
    // Sends the length minus one, high byte first: 1000 bytes give L = 999 = 0x03E7, sent as 03
    // E7.
    const int l = length - 1;
    return frame(block_code) + address_bytes(address) + char(quint8(l >> 8)) +
           char(quint8(l & 0xFF));
}

QByteArray copy_firmware() {
    return frame(copy_firmware_code);
}

QByteArray variables() {
    return frame(variables_code);
}

QByteArray variables(quint8 pattern) {
    return frame(variables_code) + char(pattern);
}

int variables_reply_length(int firmware_version) {
    // Firmware from long_diagnostics up answers with 60 bytes; older firmware answers with 40.
    return firmware_version >= firmware_versions::long_diagnostics ? variables_reply_length_long
                                                                   : variables_reply_length_short;
}

quint8 block_checksum(QByteArrayView data) {
    quint8 sum = 0;
    // The sum wraps at 256: bytes FF and 02 give 01.
    for (char c : data)
        sum = quint8(sum + quint8(c));
    return sum;
}

} // namespace frames
