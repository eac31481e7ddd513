/*
 * Records each received item with its time since the module started, keeping it in memory and also
 * writing it to a file once set_file has opened one. line turns an item into spaced upper-case hex
 * with a kind prefix, and lines rebuilds that text from memory without times.
 */
#include "sim/lib/frame_log.h"

namespace kora8 {

bool FrameLog::set_file(const QString& path, bool with_times, QString* error) {
    // Closing first lets a later call switch to a new file, and Truncate empties an existing one.
    file_.close();
    file_.setFileName(path);
    with_times_ = with_times;
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file_.errorString());
        return false;
    }
    return true;
}

QString FrameLog::line(const ReceivedItem& item) {
    const QString hex = QString::fromLatin1(item.bytes.toHex(' ').toUpper());
    switch (item.kind) {
    case ReceivedItem::Block:
        return QStringLiteral("block: ") + hex;
    case ReceivedItem::Stray:
        return QStringLiteral("stray: ") + hex;
    case ReceivedItem::Frame:
        break;
    }
    return hex;
}

void FrameLog::add(const ReceivedItem& item, qint64 msecs) {
    entries_.append({item, msecs});
    if (!file_.isOpen())
        return;
    QByteArray text = line(item).toLatin1();
    if (with_times_)
        text.prepend(QByteArray::number(double(msecs) / 1000.0, 'f', 3) + ' ');
    text.append('\n');
    file_.write(text);
    file_.flush(); // tests read the file while the module runs
}

QStringList FrameLog::lines() const {
    QStringList out;
    out.reserve(entries_.size());
    for (const Entry& entry : entries_)
        out.append(line(entry.item));
    return out;
}

} // namespace kora8
