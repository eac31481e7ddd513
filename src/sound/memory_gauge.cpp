/*
 * Turns byte counts into what the memory gauge shows, namely the share text and the width of the
 * red bar, and turns a recording's length into a playing-time text. All rounding is done in
 * integers.
 */
#include "sound/memory_gauge.h"

namespace {

// num / den to the nearest whole number, halves away from zero (num >= 0, den > 0), as a
// shown figure is read.
qint64 rounded_quotient(qint64 num, qint64 den) {
    // For example, 3 / 2 gives (6 + 2) / 4 = 2, and 7 / 4 gives (14 + 4) / 8 = 2.
    return (2 * num + den) / (2 * den);
}

// scaled is the value times 10^decimals. So 375 with one decimal gives "37,5", and 5 with three
// decimals is zero-padded to "0,005".
QString with_decimals(qint64 scaled, int decimals, QChar separator) {
    qint64 unit = 1;
    for (int i = 0; i < decimals; ++i)
        unit *= 10;
    return QString::number(scaled / unit) + separator +
           QStringLiteral("%1").arg(scaled % unit, decimals, 10, QLatin1Char('0'));
}

} // namespace

MemoryGauge speicherbelegung(qint64 used_bytes, QChar decimal_separator) {
    // Clamping keeps the share at or below 100,0 % and the red bar within the green one. Half the
    // capacity gives 500 per mille, shown as "50,0 %".
    const qint64 used = qBound<qint64>(0, used_bytes, sound_capacity);
    MemoryGauge gauge;
    gauge.share_text =
        with_decimals(rounded_quotient(used * 1000, sound_capacity), 1, decimal_separator) +
        QStringLiteral(" %");
    gauge.used_width = int(rounded_quotient(MemoryGauge::bar_width * used, sound_capacity));
    return gauge;
}

QString duration_text(qint64 data_length, int sample_rate, QChar decimal_separator) {
    // A non-positive rate or length gives "0,000s". 22,050 bytes at 22,050 Hz gives 1000 ms, shown
    // as "1,000s".
    const qint64 millis =
        sample_rate > 0 && data_length > 0 ? rounded_quotient(data_length * 1000, sample_rate) : 0;
    return with_decimals(millis, 3, decimal_separator) + QLatin1Char('s');
}
