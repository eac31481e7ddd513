#pragma once

#include "sim/lib/frame_parser.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

namespace kora8 {

// Everything the module received, in order: one line per frame in hex ("AA 08 00"), a data
// block as "block:" and its bytes, bytes outside any frame as "stray:" and their bytes.
// Kept in memory and, when a file is set, written to it line by line as it comes.
class FrameLog {
public:
    struct Entry {
        ReceivedItem item;
        qint64 msecs; // since the module started
    };

    bool set_file(const QString& path, bool with_times, QString* error = nullptr);
    void add(const ReceivedItem& item, qint64 msecs);
    void clear() { entries_.clear(); }

    const QList<Entry>& entries() const { return entries_; }
    QStringList lines() const;
    static QString line(const ReceivedItem& item);

private:
    QList<Entry> entries_;
    QFile file_;
    bool with_times_ = false;
};

} // namespace kora8
