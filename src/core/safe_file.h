#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// Every file the tool writes goes through write_file_whole, every file it reads through
// read_regular_file: a user's file is never left half-written, and a FIFO or a device never
// hangs the program or fills its memory.

// Writes `bytes` to `path` whole or not at all: a temporary file beside it, every write and
// the flush checked, renamed over the old file only when all of it was written. Returns an
// empty string on success, else the reason in the system's words.
[[nodiscard]] QString write_file_whole(const QString& path, QByteArrayView bytes);

// Reads a regular file of at most `limit` bytes. Anything else (missing, a folder, a FIFO, a
// device, a larger file) gives nothing and, when `reason` is given, why.
std::optional<QByteArray> read_regular_file(const QString& path, qint64 limit,
                                            QString* reason = nullptr);
