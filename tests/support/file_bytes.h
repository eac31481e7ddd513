#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Small file helpers that several tests share.
namespace test_files {

// The whole file; empty when it cannot be read.
inline QByteArray read_bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes (replacing) the file; false when it could not be written whole.
inline bool write_bytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace test_files
