#include "core/safe_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString with_path(const QString& path, const QString& reason) {
    return QStringLiteral("%1: %2").arg(path.isEmpty() ? QStringLiteral("\"\"") : path, reason);
}

QString failure(const QString& path, int error_code) {
    return with_path(path, system_reason(error_code));
}

QString not_regular(const QString& path) {
    return with_path(path, QCoreApplication::translate("SafeFile", "Not a regular file"));
}

// A write past RLIMIT_FSIZE raises SIGXFSZ, which ends the program by default: ignored, the
// write fails with EFBIG and is reported like a full disk.
void ignore_file_size_signal() {
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGXFSZ, SIG_IGN); });
}

bool write_all(int fd, const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// Opens without following into a FIFO's wait, then insists on a regular file.
int open_regular_fd(const QByteArray& native, int* error_code) {
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error_code = errno;
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *error_code = S_ISDIR(st.st_mode) ? EISDIR : 0;
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

} // namespace

QString system_reason(int error_code) {
    // The texts Qt's own translations hold; every other one in the words of the C library.
    switch (error_code) {
    case EACCES:
        return QCoreApplication::translate("QIODevice", "Permission denied");
    case EMFILE:
        return QCoreApplication::translate("QIODevice", "Too many open files");
    case ENOENT:
        return QCoreApplication::translate("QIODevice", "No such file or directory");
    case ENOSPC:
        return QCoreApplication::translate("QIODevice", "No space left on device");
    default:
        return qt_error_string(error_code);
    }
}

QString write_file_whole(const QString& path, QByteArrayView bytes) {
    ignore_file_size_signal();
    if (path.isEmpty())
        return failure(path, ENOENT);

    // A link is followed, so the file it names is replaced and the link stays.
    QString target = path;
    const QFileInfo info(path);
    if (info.isSymLink() && info.exists())
        target = info.canonicalFilePath();
    const QByteArray native = QFile::encodeName(target);

    struct stat old {};
    const bool existed = ::stat(native.constData(), &old) == 0;
    if (existed && S_ISDIR(old.st_mode))
        return failure(path, EISDIR);
    if (existed && !S_ISREG(old.st_mode))
        return not_regular(path);

    const qsizetype slash = native.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray() : native.left(slash + 1);
    const QByteArray base = native.mid(slash + 1);
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        const QByteArray tag = QByteArray::number(QRandomGenerator::global()->generate(), 36);
        temp = folder + '.' + base + '.' + tag + ".tmp";
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return failure(path, errno);
    }
    if (fd < 0)
        return failure(path, EEXIST);

    bool ok = write_all(fd, bytes.data(), bytes.size());
    if (ok && existed)
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    if (ok)
        ok = ::fsync(fd) == 0;
    int error_code = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error_code = errno;
    }
    if (ok && ::rename(temp.constData(), native.constData()) != 0) {
        ok = false;
        error_code = errno;
    }
    if (!ok) {
        ::unlink(temp.constData());
        return failure(path, error_code);
    }
    return {};
}

bool open_regular_file(QFile& file, QString* reason) {
    const QString path = file.fileName();
    int error_code = 0;
    const int fd = open_regular_fd(QFile::encodeName(path), &error_code);
    if (fd < 0) {
        if (reason)
            *reason = error_code ? failure(path, error_code) : not_regular(path);
        return false;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (reason)
            *reason = with_path(path, file.errorString());
        return false;
    }
    return true;
}

std::optional<QByteArray> read_regular_file(const QString& path, qint64 limit, QString* reason) {
    auto fail = [&](const QString& why) -> std::optional<QByteArray> {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    if (path.isEmpty())
        return fail(failure(path, ENOENT));
    int error_code = 0;
    const int fd = open_regular_fd(QFile::encodeName(path), &error_code);
    if (fd < 0)
        return fail(error_code ? failure(path, error_code) : not_regular(path));

    // Bounded whatever the size claims, so a file that grows meanwhile is still read in limits.
    QByteArray bytes;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size <= limit)
        bytes.reserve(qsizetype(st.st_size) + 1);
    char chunk[65536];
    bool ok = true;
    while (bytes.size() <= limit) {
        const qint64 want = std::min<qint64>(sizeof chunk, limit + 1 - bytes.size());
        const ssize_t n = ::read(fd, chunk, size_t(want));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error_code = errno;
            ok = false;
            break;
        }
        if (n == 0)
            break;
        bytes.append(chunk, n);
    }
    ::close(fd);
    if (!ok)
        return fail(failure(path, error_code));
    if (bytes.size() > limit)
        return fail(failure(path, EFBIG));
    return bytes;
}
