#pragma once

#include <QByteArray>
#include <QString>

// The 8-bit code page of the files written on Windows. Every byte has a character, so reading
// and writing a file leaves its bytes as they were; characters outside the page become '?'.
QString from_windows1252(const QByteArray& bytes);
QByteArray to_windows1252(const QString& text);

// Whether every character of `text` has a byte in the page.
bool fits_windows1252(const QString& text);
