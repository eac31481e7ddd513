#include "sim/lib/frame_check.h"

#include "sim/lib/sim_protocol.h"

namespace kora8 {

QString frame_violation(const QByteArray& frame) {
    const quint8 code = quint8(frame[1]);
    const auto address_ok = [&] { return address_at(frame, 2) < flash_size; };
    const auto hex = [](quint32 n) { return QString::number(n, 16).toUpper(); };
    switch (code) {
    case cmd_identify:
    case cmd_install:
    case cmd_copy_firmware:
    case cmd_variables:
        return {};
    case cmd_begin_end:
        return quint8(frame[2]) <= 1
                   ? QString()
                   : QStringLiteral("08 with argument %1, not 00 or 01").arg(hex(quint8(frame[2])));
    case cmd_erase:
    case cmd_write_byte:
    case cmd_read_byte:
    case cmd_block:
        break;
    case cmd_write: {
        const int n = quint8(frame[5]);
        if (n < 1 || n > max_write)
            return QStringLiteral("05 with N = %1, not 1 to %2").arg(n).arg(max_write);
        break;
    }
    case cmd_read: {
        const int n = quint8(frame[5]);
        if (n < 1 || n > max_read)
            return QStringLiteral("07 with N = %1, not 1 to %2").arg(n).arg(max_read);
        break;
    }
    default:
        return QStringLiteral("unknown command %1").arg(hex(code));
    }
    if (code == cmd_block && frame.size() == 7) {
        const int length = (quint8(frame[5]) << 8) | quint8(frame[6]);
        if (length > max_block - 1)
            return QStringLiteral("0A with L = %1, not 0 to %2").arg(length).arg(max_block - 1);
    }
    if (frame.size() >= 5 && !address_ok())
        return QStringLiteral("address %1 beyond the 4 MB flash").arg(hex(address_at(frame, 2)));
    return {};
}

} // namespace kora8
