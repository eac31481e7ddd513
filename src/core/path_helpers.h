#pragma once

#include <QString>

// The folder part of a path up to and including its last '/'; empty without a '/'.
QString pfad_ordnerteil(const QString& pfad);
// The part after the last '/'; the whole path without a '/'.
QString pfad_dateiteil(const QString& pfad);
