#include "core/safe_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

QString write_file_whole(const QString& path, QByteArrayView bytes) {
    QSaveFile file(path);
    // Unbuffered, so a full disk shows at the write that hits it, not after commit's rename.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = file.write(bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            return reason;
        }
        done += n;
    }
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

std::optional<QByteArray> read_regular_file(const QString& path, qint64 limit, QString* reason) {
    const QFileInfo info(path);
    auto fail = [&](const QString& why) -> std::optional<QByteArray> {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    if (!info.exists())
        return fail(QStringLiteral("No such file or directory"));
    if (!info.isFile())
        return fail(QStringLiteral("Not a regular file"));
    if (info.size() > limit)
        return fail(QStringLiteral("File too large"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    // read() stops at `limit` whatever size() claimed, so a file that grows is still bounded.
    QByteArray bytes = file.read(limit + 1);
    if (bytes.size() > limit)
        return fail(QStringLiteral("File too large"));
    return bytes;
}
