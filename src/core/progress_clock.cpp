/*
 * Estimates the time left by extrapolating from the first sample of the current run. A run
 * restarts when the value falls or the maximum changes.
 */
#include "core/progress_clock.h"

void ProgressClock::update(qint64 now_ms, qint64 value, qint64 maximum) {
    if (!started_ || value < value_ || maximum != maximum_) {
        started_ = true;
        start_ms_ = now_ms;
        start_value_ = value;
    }
    value_ = value;
    maximum_ = maximum;
}

std::optional<qint64> ProgressClock::remaining_ms(qint64 now_ms) const {
    const qint64 ran = now_ms - start_ms_;
    const qint64 done = value_ - start_value_;
    if (!started_ || ran < settle_ms || done <= 0 || maximum_ <= 0)
        return std::nullopt;
    const qint64 left = qMax<qint64>(maximum_ - value_, 0);
    // Example: 4,000 ms from start value 200 to value 400 with maximum 1,000 gives 4000 × 600 /
    // 200 = 12,000 ms.
    return qint64(double(ran) * double(left) / double(done));
}

QString format_duration(qint64 ms) {
    // Rounds up to whole seconds: 1 ms gives "0:01", and 3,600,000 ms gives "1:00:00".
    const qint64 s = (qMax<qint64>(ms, 0) + 999) / 1000;
    const auto two = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    if (s >= 3600)
        return QStringLiteral("%1:%2:%3").arg(s / 3600).arg(two(s / 60 % 60)).arg(two(s % 60));
    return QStringLiteral("%1:%2").arg(s / 60).arg(two(s % 60));
}
