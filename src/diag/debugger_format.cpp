/*
 * Parses the debugger window's hex fields and formats the module's replies for display. Reply
 * positions are 1-based, and bytes past the end of a short reply read as 0, so a truncated reply
 * still fills every field.
 */
#include "diag/debugger_format.h"

namespace debugger {

namespace {

quint8 at(const QByteArray& reply, int position) {
    // Position 1 is the reply's first byte; position 0, or one past the end, gives 0.
    return position >= 1 && position <= reply.size() ? quint8(reply.at(position - 1)) : 0;
}

QString seconds_text(double seconds, QChar decimal) {
    return QString::number(seconds, 'f', 3).replace(QLatin1Char('.'), decimal);
}

} // namespace

quint32 hex_value(const QString& text) {
    quint32 value = 0;
    for (const QChar c : text) {
        // Parsing stops at the first character that is not hex, so "1Fz7" gives 31. Beyond eight
        // digits the unsigned value wraps modulo 2^32.
        const int digit = QStringLiteral("0123456789ABCDEF").indexOf(c.toUpper());
        if (digit < 0)
            break;
        value = value * 16 + quint32(digit);
    }
    return value;
}

quint32 address_of(const QString& txt_adr) {
    // "12AB3C" gives 0x12AB3C. A shorter text reads its missing pairs as 0, so "12" gives
    // 0x120000.
    const quint32 a2 = hex_value(txt_adr.mid(0, 2)) & 0xFF;
    const quint32 a1 = hex_value(txt_adr.mid(2, 2)) & 0xFF;
    const quint32 a0 = hex_value(txt_adr.mid(4, 2)) & 0xFF;
    return (a2 << 16) | (a1 << 8) | a0;
}

QString bits_text(quint8 value) {
    return QStringLiteral("%1").arg(value, 8, 2, QLatin1Char('0'));
}

QString signed_text(quint8 value) {
    // 200 gives "-56" and 128 gives "-128".
    return value > 127 ? QStringLiteral("-") + QString::number(256 - value)
                       : QString::number(value);
}

QString hex_text(quint8 value) {
    return QString::number(value, 16).toUpper();
}

QString identification_text(const QByteArray& reply) {
    // Starts at index 1, which skips the echo at index 0.
    return QString::fromLatin1(reply.mid(1, 13));
}

Variables variables_of(const QByteArray& reply) {
    Variables v;
    // Reply positions 2..19 fill txt_variable[0..17]: positions 2..8 as bit strings, 14..17 as
    // signed values, and the rest in decimal.
    for (int p = 2; p <= 8; ++p)
        v.txt_variable[size_t(p) - 2] = bits_text(at(reply, p));
    for (int p = 9; p <= 13; ++p)
        v.txt_variable[size_t(p) - 2] = QString::number(at(reply, p));
    for (int p = 14; p <= 17; ++p)
        v.txt_variable[size_t(p) - 2] = signed_text(at(reply, p));
    for (int p = 18; p <= 19; ++p)
        v.txt_variable[size_t(p) - 2] = QString::number(at(reply, p));
    // Each of the positions 23..36 adds a space and its decimal value, so the text starts with a
    // space.
    for (int p = 23; p <= 36; ++p)
        v.txt_nautic += QLatin1Char(' ') + QString::number(at(reply, p));
    return v;
}

QString flash_test_line(int sector, double seconds, int max_sector, double max_seconds,
                        QChar decimal) {
    return QStringLiteral("Sector %1: %2\r\n\r\nMaximum: Sector %3: %4")
        .arg(sector)
        .arg(seconds_text(seconds, decimal))
        .arg(max_sector)
        .arg(seconds_text(max_seconds, decimal));
}

} // namespace debugger
