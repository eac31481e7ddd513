#pragma once

#include <QString>

// The folder part of a path up to and including its last '/'; empty without a '/'.
QString pfad_ordnerteil(const QString& path);
// The part after the last '/'; the whole path without a '/'.
QString pfad_dateiteil(const QString& path);
// The path made absolute against the working folder; empty stays empty.
QString absolute_path(const QString& path);
// A path of ours begins with '/'; one written on Windows holds ":\\" at the second character
// or later (and then stays as it is, simply missing here). Anything else is relative.
bool is_absolute_path(const QString& path);
