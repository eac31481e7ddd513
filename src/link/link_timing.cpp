/*
 * Reads the scales for link pauses and time-outs from an environment variable, and keeps the
 * defaults of 1 when the variable is unset or malformed.
 */
#include "link/link_timing.h"

#include <QByteArray>
#include <QList>

#include <cstdlib>

bool LinkTiming::parse(const char* text, LinkTiming& timing) {
    const QList<QByteArray> parts = QByteArray(text).split(',');
    if (parts.size() != 2)
        return false;
    bool ok_pause = false, ok_timeout = false;
    const double pause = parts[0].trimmed().toDouble(&ok_pause);
    const double timeout = parts[1].trimmed().toDouble(&ok_timeout);
    // Both values must parse and lie in 0..1, or timing is left untouched. "0,0.2" sets it; "0,2"
    // and "0" do not.
    auto in_range = [](double v) { return v >= 0.0 && v <= 1.0; };
    if (!ok_pause || !ok_timeout || !in_range(pause) || !in_range(timeout))
        return false;
    timing = {pause, timeout};
    return true;
}

LinkTiming LinkTiming::from_environment() {
    LinkTiming timing;
    if (const char* text = std::getenv(environment_variable))
        parse(text, timing);
    return timing;
}
