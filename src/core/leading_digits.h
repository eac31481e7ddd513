#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Numbers read from files and fields: the digits at the start of the text, blanks
// skipped, form the number; an empty text or one that does not start with a digit gives 0.
// Numbers beyond the int range saturate at its maximum.
int leading_digits(QStringView text);
inline int leading_digits(const QString& text) {
    return leading_digits(QStringView(text));
}
int leading_digits(const QByteArray& text);
