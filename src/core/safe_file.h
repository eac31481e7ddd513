#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>

class QFile;

// Every file the tool writes goes through write_file_whole, every file it reads through
// read_regular_file (or open_regular_file for a reader that streams): a user's file is never
// left half-written, and a FIFO or a device never hangs the program or fills its memory.

// Writes `bytes` to `path` whole or not at all: an unnamed temporary file in its folder (a
// named one beside it where the filesystem has none), every write, the flush and the sync
// checked, linked into place only when all of it was written. No temporary file stays behind,
// not even after SIGINT, SIGTERM or SIGHUP. A file beyond the process's file-size limit fails with
// "File too large" instead of ending the program. Returns an empty string on success, else
// the path and the reason the system gave ("PATH: reason", in the user's language where Qt's
// translations have it).
[[nodiscard]] QString write_file_whole(const QString& path, QByteArrayView bytes);

// Makes `folder` hold exactly what `fill` writes, whole or not at all. `fill` is given a new
// temporary folder beside `folder` (".NAME.<pid>-<tag>.tmp") and returns "" or why it failed;
// the temporary folder takes the place of `folder` only after every file in it was written.
// Without `replace` a folder that is not empty is left alone (the kernel refuses the rename,
// so a folder filled meanwhile is safe too). With `replace` old and new content are swapped
// in one step and the old content is then removed. Temporary folders of runs that were
// killed are removed first; SIGINT, SIGTERM and SIGHUP remove the one being filled. Returns
// an empty string on success, else "PATH: reason".
[[nodiscard]] QString write_folder_whole(const QString& folder, bool replace,
                                         const std::function<QString(const QString&)>& fill);

// Removes the temporary folders beside `folder` that write_folder_whole left when its process
// was killed (the process is gone).
void remove_abandoned_temp_folders(const QString& folder);

// True when `path` names nothing, or an empty folder.
bool is_missing_or_empty_folder(const QString& path);

// True when both paths name one existing file (same device and inode: links included).
bool is_same_file(const QString& a, const QString& b);

// Reads a regular file of at most `limit` bytes. Anything else (missing, a folder, a FIFO, a
// device, a larger file) gives nothing and, when `reason` is given, why ("PATH: reason").
// Never blocks on a FIFO; a file whose size is above `limit` is refused before a byte is
// read, and never more than `limit` + 1 bytes are read whatever the size claims.
std::optional<QByteArray> read_regular_file(const QString& path, qint64 limit,
                                            QString* reason = nullptr);

// Opens `file` (its file name set) for reading when it is a regular file, without blocking on
// a FIFO; otherwise false and, when `reason` is given, why ("PATH: reason").
bool open_regular_file(QFile& file, QString* reason = nullptr);

// Only for the tests: false makes write_file_whole use a named temporary file, as on a
// filesystem without unnamed ones.
void set_unnamed_temporary_files(bool on);

// The reason for a system error code, in the user's language where Qt's translations have it.
QString system_reason(int error_code);
