#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

class QFile;

// Every file the tool writes goes through write_file_whole, every file it reads through
// read_regular_file (or open_regular_file for a reader that streams): a user's file is never
// left half-written, and a FIFO or a device never hangs the program or fills its memory.

// Writes `bytes` to `path` whole or not at all: a temporary file beside it, every write, the
// flush and the sync checked, renamed over the old file only when all of it was written; the
// temporary file never stays behind. A file beyond the process's file-size limit fails with
// "File too large" instead of ending the program. Returns an empty string on success, else
// the path and the reason the system gave ("PATH: reason", in the user's language where Qt's
// translations have it).
[[nodiscard]] QString write_file_whole(const QString& path, QByteArrayView bytes);

// Reads a regular file of at most `limit` bytes. Anything else (missing, a folder, a FIFO, a
// device, a larger file) gives nothing and, when `reason` is given, why ("PATH: reason").
// Never blocks on a FIFO, and never reads more than `limit` + 1 bytes whatever the size claims.
std::optional<QByteArray> read_regular_file(const QString& path, qint64 limit,
                                            QString* reason = nullptr);

// Opens `file` (its file name set) for reading when it is a regular file, without blocking on
// a FIFO; otherwise false and, when `reason` is given, why ("PATH: reason").
bool open_regular_file(QFile& file, QString* reason = nullptr);

// The reason for a system error code, in the user's language where Qt's translations have it.
QString system_reason(int error_code);
