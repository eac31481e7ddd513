/*
 * Builds the texts shown around audio conversion from the given TextTable: numbers with digit
 * groups, a one-line description of a source's format, and the message for each ConvertFault
 * value.
 */
#include "sound/audio_convert.h"

#include "text/text_table.h"
#include "text/texts_convert.h"

#include <QStringList>

QString grouped_digits(qint64 n, QChar group) {
    QString s = QString::number(n);
    // A separator goes in every three digits from the right, and for negative numbers the loop
    // stops before index 1 so none follows the minus sign: 1234567 gives "1 234 567", -123456
    // gives "-123 456".
    for (qsizetype at = s.size() - 3; at > (n < 0 ? 1 : 0); at -= 3)
        s.insert(at, group);
    return s;
}

QString describe_source(const TextTable& texte, const SourceInfo& info, QChar group) {
    QStringList parts;
    // WAV is not named; any other non-empty format name leads the description.
    if (!info.format.isEmpty() && info.format != QLatin1String("WAV"))
        parts << info.format;
    if (info.channels == 1)
        parts << texte(conv_mono);
    else if (info.channels == 2)
        parts << texte(conv_stereo);
    else
        parts << texte(conv_channels).arg(info.channels);
    parts << grouped_digits(info.sample_rate, group) + QStringLiteral(" Hz");
    if (info.is_float)
        parts << texte(conv_float);
    else if (info.bits > 0)
        parts << texte(conv_bits).arg(info.bits);
    else
        parts << texte(conv_compressed);
    return parts.join(QStringLiteral(", "));
}

QString convert_fault_text(const TextTable& texte, ConvertFault fault, const QString& detail) {
    switch (fault) {
    case ConvertFault::None:
        return {};
    case ConvertFault::Unreadable:
        // Unreadable and WriteFailed append the detail directly; NotAudio wraps it in parentheses,
        // and only when it is non-empty.
        return texte(conv_unreadable) + detail;
    case ConvertFault::NotAudio:
        return texte(conv_not_audio) +
               (detail.isEmpty() ? QString() : QStringLiteral(" (") + detail + QLatin1Char(')'));
    case ConvertFault::BadChannels:
        return texte(conv_bad_channels);
    case ConvertFault::BadRate:
        return texte(conv_bad_rate);
    case ConvertFault::Truncated:
        return texte(conv_truncated);
    case ConvertFault::Empty:
        return texte(conv_empty);
    case ConvertFault::TooLong:
        return texte(conv_too_long);
    case ConvertFault::Silent:
        return texte(conv_silent);
    case ConvertFault::Cancelled:
        return texte(conv_cancelled);
    case ConvertFault::TooShortForLoop:
        return texte(conv_too_short_for_loop);
    case ConvertFault::WriteFailed:
        return texte(conv_write_failed) + detail;
    }
    // Reached only for a value outside the listed enumerators, giving the same empty text as None.
    return {};
}
