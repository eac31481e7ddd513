#pragma once

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>

// The frame trace: every frame sent to the module and every byte received, with the time and
// the direction, and the port's own events (open, close, its error strings). It goes to the
// logging category "tonlotse.link" at debug level, which is off unless a front end turns it on
// (tonlotse-cli --trace; the window with [DEBUG] TRACE=1), so that a user with a real module
// can show what happened on the line.
Q_DECLARE_LOGGING_CATEGORY(link_trace)

namespace frame_trace {

// Turns the debug level of the category on or off.
void enable(bool on);
bool enabled();

// Turns the trace on and writes it to standard error (tonlotse-cli --trace), whatever Qt's
// own message handler would do with debug messages (a journal, say).
void to_stderr();

// Turns the trace on and appends it to the file at `path` (the window's [DEBUG] TRACE=1);
// other messages go on as before. The file's error string when it cannot be opened; empty
// on success.
QString to_file(const QString& path);

// One line each: "  12.345 > AA 01", "  12.350 < 01 4B 4F ...", "  12.400 * open /dev/ttyACM0".
// The time is in seconds since the first line.
void sent(const QByteArray& bytes);
void received(const QByteArray& bytes);
void event(const QString& text);

// The line as written, without the time: "> AA 01" (for tests and the formats above).
QString line(char direction, const QByteArray& bytes);

} // namespace frame_trace
