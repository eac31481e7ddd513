/*
 * Both overloads share one loop over code units: blanks and tabs are skipped even between digits,
 * and the first other character stops it, so " 1 2x" gives 12.
 */
#include "core/leading_digits.h"

#include <limits>

namespace {

template <typename Char> int parse(const Char* text, qsizetype size) {
    constexpr qint64 max = std::numeric_limits<int>::max();
    qint64 value = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const auto c = static_cast<char16_t>(text[i]);
        if (c == u' ' || c == u'\t')
            continue;
        if (c < u'0' || c > u'9')
            break;
        value = value * 10 + (c - u'0');
        // Checked after every digit, so the 64-bit sum never exceeds ten times the int maximum
        // plus 9 before it is capped.
        if (value > max)
            return int(max);
    }
    return int(value);
}

} // namespace

int leading_digits(QStringView text) {
    return parse(text.utf16(), text.size());
}

int leading_digits(const QByteArray& text) {
    return parse(reinterpret_cast<const unsigned char*>(text.constData()), text.size());
}
