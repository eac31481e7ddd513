/*
 * Converts between QString and the Windows-1252 code page, one character per byte. Both directions
 * use high_block for 0x80..0x9F and treat every other byte value as the code point of the same
 * number. Decoding a byte string and encoding it again therefore gives the same bytes back.
 */
#include "core/windows1252.h"

namespace {

// 0x80..0x9F; the five bytes the page leaves open map to the C1 controls, as Windows does.
constexpr char16_t high_block[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// -1 for a character outside the page.
int encode_or_none(char16_t c) {
    // Below 0x80 and from 0xA0 to 0xFF the character's code is its byte, so only the 0x80..0x9F
    // block needs the table search.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i) {
        if (high_block[i] == c)
            return 0x80 + i;
    }
    return -1;
}

char encode(char16_t c) {
    const int b = encode_or_none(c);
    return b < 0 ? '?' : char(b);
}

} // namespace

QString from_windows1252(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = (b >= 0x80 && b < 0xA0) ? QChar(high_block[b - 0x80]) : QChar(b);
    }
    return text;
}

QByteArray to_windows1252(const QString& text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    // One byte is written per UTF-16 unit, so a character outside the Basic Multilingual Plane
    // becomes two '?'.
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = encode(text[i].unicode());
    return bytes;
}

bool fits_windows1252(const QString& text) {
    for (QChar c : text) {
        if (encode_or_none(c.unicode()) < 0)
            return false;
    }
    return true;
}
