/*
 * Converts a pipe-separated name|pattern filter into Qt's ";;"-separated form, e.g. "Pics
 * (*.bmp)|*.bmp;*.gif|" gives "Pics (*.bmp *.gif)".
 */
#include "ui/main/dialog_filter.h"

#include <QStringList>

QString qt_file_filter(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList entries;
    // Parts are read two at a time; a trailing unpaired part, such as the empty one after a final
    // "|", is skipped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i].trimmed();
        QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
        for (QString& p : patterns) {
            p = p.trimmed();
            // "*.*" means every file on Windows, also those without an extension.
            if (p == QLatin1String("*.*"))
                p = QStringLiteral("*");
        }
        if (name.isEmpty() || patterns.isEmpty())
            continue;
        // Any parenthesised list already in the name is dropped and rebuilt from the patterns, so
        // the name and the patterns cannot disagree.
        const int open = name.lastIndexOf('(');
        if (open >= 0)
            name = name.left(open).trimmed();
        entries.append(QStringLiteral("%1 (%2)").arg(name, patterns.join(' ')));
    }
    return entries.join(QStringLiteral(";;"));
}
