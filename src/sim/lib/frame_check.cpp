/*
 * Checks a received command frame against the module's limits and returns a readable description
 * of the first problem found, or an empty string when the frame passes. The command code must be
 * known, and the begin/end argument must be 0 or 1. Write and read counts must stay within
 * max_write and max_read, and a block announcement's length within max_block. Addresses, and the
 * ranges counted from them, must stay inside the flash.
 */
#include "sim/lib/frame_check.h"

#include "sim/lib/sim_protocol.h"

namespace kora8 {

QString frame_violation(const QByteArray& frame) {
    // frame[1] is read unchecked, so the frame must hold at least two bytes.
    const quint8 code = quint8(frame[1]);
    const auto address_ok = [&] { return address_at(frame, 2) < flash_size; };
    const auto hex = [](quint32 n) { return QString::number(n, 16).toUpper(); };
    const auto hex2 = [](quint8 n) {
        return QStringLiteral("%1").arg(n, 2, 16, QLatin1Char('0')).toUpper();
    };
    // Counted from `address`: the flash has no wrap-around, the chip would write elsewhere.
    const auto past_end = [&](qint64 count) -> QString {
        const quint32 address = address_at(frame, 2);
        // A start address beyond the flash is left to the address check below. Otherwise the frame
        // fails only when address plus count passes flash_size, for example 10 bytes at flash_size
        // - 5. The sum is computed in qint64, so it cannot wrap.
        if (address >= flash_size || qint64(address) + count <= qint64(flash_size))
            return {};
        return QStringLiteral("%1 at %2 with %3 bytes runs past the end of the 4 MB flash")
            .arg(hex2(code), hex(address))
            .arg(count);
    };
    switch (code) {
    case cmd_identify:
    case cmd_install:
    case cmd_copy_firmware:
    case cmd_variables:
        // These commands carry no address or count to check.
        return {};
    case cmd_begin_end:
        return quint8(frame[2]) <= 1 ? QString()
                                     : QStringLiteral("08 with argument %1, not 00 or 01")
                                           .arg(hex2(quint8(frame[2])));
    case cmd_erase:
    case cmd_write_byte:
    case cmd_read_byte:
    case cmd_block:
        // These commands go on to the address check after the switch.
        break;
    case cmd_write: {
        // Byte 5 holds the count N.
        const int n = quint8(frame[5]);
        if (n < 1 || n > max_write)
            return QStringLiteral("05 with N = %1, not 1 to %2").arg(n).arg(max_write);
        if (const QString why = past_end(n); !why.isEmpty())
            return why;
        break;
    }
    case cmd_read: {
        const int n = quint8(frame[5]);
        if (n < 1 || n > max_read)
            return QStringLiteral("07 with N = %1, not 1 to %2").arg(n).arg(max_read);
        if (const QString why = past_end(n); !why.isEmpty())
            return why;
        break;
    }
    default:
        return QStringLiteral("unknown command %1").arg(hex2(code));
    }
    // A 7-byte announcement carries a 16-bit length L in bytes 5 and 6 and covers L + 1 bytes, so
    // L = 999 announces a 1,000-byte block.
    if (code == cmd_block && frame.size() == 7) {
        const int length = (quint8(frame[5]) << 8) | quint8(frame[6]);
        if (length > max_block - 1)
            return QStringLiteral("0A with L = %1, not 0 to %2").arg(length).arg(max_block - 1);
        if (const QString why = past_end(length + 1); !why.isEmpty())
            return why;
    }
    // Frames shorter than 5 bytes carry no address and skip this check.
    if (frame.size() >= 5 && !address_ok())
        return QStringLiteral("address %1 beyond the 4 MB flash").arg(hex(address_at(frame, 2)));
    return {};
}

} // namespace kora8
