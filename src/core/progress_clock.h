#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// Estimates the time a transfer still needs from how far it got in the time it ran.
// The caller passes the clock (milliseconds), so tests need no real pauses.
class ProgressClock {
public:
    // No estimate before this much has run: the first pieces say little about the rate.
    static constexpr qint64 settle_ms = 1000;

    // A new run starts when the value falls back or the total changes.
    void update(qint64 now_ms, qint64 value, qint64 maximum);
    std::optional<qint64> remaining_ms(qint64 now_ms) const;
    qint64 elapsed_ms(qint64 now_ms) const { return started_ ? now_ms - start_ms_ : 0; }

private:
    bool started_ = false;
    qint64 start_ms_ = 0;
    qint64 start_value_ = 0;
    qint64 value_ = 0;
    qint64 maximum_ = 0;
};

// "0:07", "12:34", "1:02:03": a duration for the status line, rounded up to whole seconds.
QString format_duration(qint64 ms);
