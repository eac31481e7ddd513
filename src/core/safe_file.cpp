#include "core/safe_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::atomic<bool> unnamed_temporary_files{true};

// The temporary files and folders that exist right now, removed by the handler of SIGINT,
// SIGTERM and SIGHUP before the signal takes its former course. Only atomics, fixed arrays
// and system calls, so that the handler may touch them.
struct PendingTemp {
    std::atomic<int> state{0}; // 0 free, 1 being filled in, 2 armed
    bool folder = false;
    char path[PATH_MAX] = {};
};
PendingTemp pending_temps[16];
constexpr int cleanup_signals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction former_actions[3];

// A flat folder of regular files (the temporary folders this file fills).
void remove_flat_folder(const char* path) {
    const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        alignas(8) static char buffer[4096];
        for (;;) {
            const long n = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (long at = 0; at < n;) {
                const auto* entry = reinterpret_cast<const dirent*>(buffer + at);
                const char* name = entry->d_name;
                if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0)
                    ::unlinkat(fd, name, 0);
                at += entry->d_reclen;
            }
        }
        ::close(fd);
    }
    ::rmdir(path);
}

extern "C" void remove_pending_temps(int signal, siginfo_t* info, void* context) {
    const int saved_errno = errno;
    for (PendingTemp& temp : pending_temps) {
        if (temp.state.load(std::memory_order_acquire) != 2)
            continue;
        if (temp.folder)
            remove_flat_folder(temp.path);
        else
            ::unlink(temp.path);
    }
    int k = 0;
    while (cleanup_signals[k] != signal)
        ++k;
    const struct sigaction& former = former_actions[k];
    if (former.sa_flags & SA_SIGINFO) {
        former.sa_sigaction(signal, info, context);
    } else if (former.sa_handler == SIG_DFL) {
        // Blocked while this handler runs: the default action follows its return.
        struct sigaction action {};
        action.sa_handler = SIG_DFL;
        ::sigaction(signal, &action, nullptr);
        ::raise(signal);
    } else if (former.sa_handler != SIG_IGN) {
        former.sa_handler(signal);
    }
    errno = saved_errno;
}

// Put in front of whatever handles the signals now, also when a handler was installed after
// the last write; an ignored signal stays ignored.
void install_cleanup_handler() {
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    for (int k = 0; k < 3; ++k) {
        struct sigaction current {};
        ::sigaction(cleanup_signals[k], nullptr, &current);
        if ((current.sa_flags & SA_SIGINFO) && current.sa_sigaction == remove_pending_temps)
            continue;
        if (!(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN)
            continue;
        former_actions[k] = current;
        struct sigaction action {};
        action.sa_sigaction = remove_pending_temps;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        ::sigaction(cleanup_signals[k], &action, nullptr);
    }
}

// Holds a temporary file or folder in the list the signal handler removes.
class PendingTempGuard {
public:
    PendingTempGuard(const QByteArray& path, bool folder) {
        if (path.size() >= PATH_MAX)
            return;
        install_cleanup_handler();
        for (PendingTemp& temp : pending_temps) {
            int expected = 0;
            if (!temp.state.compare_exchange_strong(expected, 1))
                continue;
            std::memcpy(temp.path, path.constData(), size_t(path.size()) + 1);
            temp.folder = folder;
            temp.state.store(2, std::memory_order_release);
            slot_ = &temp;
            return;
        }
    }
    ~PendingTempGuard() {
        if (slot_)
            slot_->state.store(0, std::memory_order_release);
    }
    PendingTempGuard(const PendingTempGuard&) = delete;
    PendingTempGuard& operator=(const PendingTempGuard&) = delete;

private:
    PendingTemp* slot_ = nullptr;
};

QByteArray random_tag() {
    return QByteArray::number(QRandomGenerator::global()->generate(), 36);
}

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

namespace {

// Writes, sets the mode of the file replaced and syncs; the errno of a failure, else 0.
int fill_file(int fd, QByteArrayView bytes, const struct stat* replaced) {
    bool ok = write_all(fd, bytes.data(), bytes.size());
    if (ok && replaced)
        ok = ::fchmod(fd, replaced->st_mode & 07777) == 0;
    if (ok)
        ok = ::fsync(fd) == 0;
    return ok ? 0 : errno;
}

enum class Unnamed { Done, Failed, Unsupported };

// The file is written without a name, so an interruption at any moment leaves nothing; only
// the step from the link to the rename has a name to clean up.
Unnamed write_unnamed(const QByteArray& folder, const QByteArray& native, const QByteArray& base,
                      QByteArrayView bytes, const struct stat* replaced, int* error_code) {
    // The link into place goes through /proc.
    static const bool proc_fds = ::access("/proc/self/fd", F_OK) == 0;
    if (!proc_fds)
        return Unnamed::Unsupported;
    const int fd =
        ::open(folder.isEmpty() ? "." : folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) {
        *error_code = errno;
        return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? Unnamed::Unsupported
                                                                         : Unnamed::Failed;
    }
    *error_code = fill_file(fd, bytes, replaced);
    if (*error_code) {
        ::close(fd);
        return Unnamed::Failed;
    }
    char proc_path[64];
    std::snprintf(proc_path, sizeof proc_path, "/proc/self/fd/%d", fd);
    Unnamed outcome = Unnamed::Done;
    if (!replaced) {
        // A new file appears in one step, under its own name.
        if (::linkat(AT_FDCWD, proc_path, AT_FDCWD, native.constData(), AT_SYMLINK_FOLLOW) == 0) {
            ::close(fd);
            return outcome;
        }
        if (errno != EEXIST) {
            *error_code = errno;
            ::close(fd);
            return Unnamed::Failed;
        }
    }
    // A file to replace: linked under a temporary name, then renamed over it.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray temp = folder + '.' + base + '.' + random_tag() + ".tmp";
        const PendingTempGuard guard(temp, false);
        if (::linkat(AT_FDCWD, proc_path, AT_FDCWD, temp.constData(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST)
                continue;
            *error_code = errno;
            outcome = Unnamed::Failed;
            break;
        }
        if (::rename(temp.constData(), native.constData()) != 0) {
            *error_code = errno;
            ::unlink(temp.constData());
            outcome = Unnamed::Failed;
        }
        break;
    }
    ::close(fd);
    return outcome;
}

int write_named(const QByteArray& folder, const QByteArray& native, const QByteArray& base,
                QByteArrayView bytes, const struct stat* replaced) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray temp = folder + '.' + base + '.' + random_tag() + ".tmp";
        const PendingTempGuard guard(temp, false);
        const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return errno;
        }
        int error_code = fill_file(fd, bytes, replaced);
        if (::close(fd) != 0 && !error_code)
            error_code = errno;
        if (!error_code && ::rename(temp.constData(), native.constData()) != 0)
            error_code = errno;
        if (error_code)
            ::unlink(temp.constData());
        return error_code;
    }
    return EEXIST;
}

} // namespace

void set_unnamed_temporary_files(bool on) {
    unnamed_temporary_files = on;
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
    const struct stat* replaced = existed ? &old : nullptr;
    int error_code = 0;
    if (unnamed_temporary_files) {
        switch (write_unnamed(folder, native, base, bytes, replaced, &error_code)) {
        case Unnamed::Done:
            return {};
        case Unnamed::Failed:
            return failure(path, error_code);
        case Unnamed::Unsupported:
            break;
        }
    }
    error_code = write_named(folder, native, base, bytes, replaced);
    return error_code ? failure(path, error_code) : QString();
}

namespace {

// ".NAME.<pid>-<tag>.tmp" beside `folder`.
QString temp_folder_prefix(const QFileInfo& target) {
    return QStringLiteral(".") + target.fileName() + QLatin1Char('.');
}

// Temporary folders beside `target` whose process is gone (killed before it could clean up).
void remove_abandoned(const QFileInfo& target) {
    const QString prefix = temp_folder_prefix(target);
    const QDir parent = target.absoluteDir();
    const QStringList names = parent.entryList({prefix + QStringLiteral("*.tmp")},
                                               QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QString tag = name.mid(prefix.size()).chopped(4);
        bool number = false;
        const qint64 pid = tag.section(QLatin1Char('-'), 0, 0).toLongLong(&number);
        if (!number || pid <= 0 || pid > INT_MAX)
            continue;
        if (pid != ::getpid() && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            QDir(parent.filePath(name)).removeRecursively();
    }
}

int sync_folder(const QByteArray& native) {
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error_code = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error_code;
}

} // namespace

void remove_abandoned_temp_folders(const QString& folder) {
    remove_abandoned(QFileInfo(QDir::cleanPath(QFileInfo(folder).absoluteFilePath())));
}

bool is_missing_or_empty_folder(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    return info.isDir() && QDir(path).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System |
                                              QDir::NoDotAndDotDot);
}

bool is_same_file(const QString& a, const QString& b) {
    struct stat sa {
    }, sb{};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

QString write_folder_whole(const QString& folder, bool replace,
                           const std::function<QString(const QString&)>& fill) {
    if (folder.isEmpty())
        return failure(folder, ENOENT);
    // A link to a folder is followed: the folder it names gets the new content.
    const QFileInfo given(folder);
    const QFileInfo target(given.isSymLink() && given.exists()
                               ? given.canonicalFilePath()
                               : QDir::cleanPath(given.absoluteFilePath()));
    const QByteArray native = QFile::encodeName(target.filePath());
    struct stat old {};
    const bool existed = ::lstat(native.constData(), &old) == 0;
    if (existed && !S_ISDIR(old.st_mode))
        return failure(folder, ENOTDIR);
    if (existed && !replace && !is_missing_or_empty_folder(target.filePath()))
        return failure(folder, ENOTEMPTY);
    const QDir parent = target.absoluteDir();
    if (!parent.exists() && !QDir().mkpath(parent.path()))
        return failure(parent.path(), errno ? errno : ENOENT);
    remove_abandoned(target);

    QByteArray temp;
    for (int attempt = 0; attempt < 100 && temp.isEmpty(); ++attempt) {
        const QByteArray name = QFile::encodeName(parent.filePath(
            temp_folder_prefix(target) + QString::number(::getpid()) + QLatin1Char('-') +
            QString::fromLatin1(random_tag()) + QStringLiteral(".tmp")));
        if (::mkdir(name.constData(), 0777) == 0)
            temp = name;
        else if (errno != EEXIST)
            return failure(folder, errno);
    }
    if (temp.isEmpty())
        return failure(folder, EEXIST);
    const PendingTempGuard guard(temp, true);
    const QString temp_path = QFile::decodeName(temp);
    auto give_up = [&](const QString& why) {
        QDir(temp_path).removeRecursively();
        return why;
    };

    const QString why = fill(temp_path);
    if (!why.isEmpty())
        return give_up(why);
    if (const int error_code = sync_folder(temp))
        return give_up(failure(folder, error_code));
    if (existed && replace && !is_missing_or_empty_folder(target.filePath())) {
        // One step: the target holds either the old or the new content, never a mix. The old
        // content, now under the temporary name, goes afterwards.
        if (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, native.constData(),
                        RENAME_EXCHANGE) == 0) {
            QDir(temp_path).removeRecursively();
        } else if (errno == EINVAL || errno == ENOSYS) {
            // A filesystem without the exchange: the old content is moved aside first, so
            // for a moment the target is missing, but never mixed.
            const QByteArray aside = temp.chopped(4) + "-old.tmp";
            if (::rename(native.constData(), aside.constData()) != 0)
                return give_up(failure(folder, errno));
            if (::rename(temp.constData(), native.constData()) != 0) {
                const int error_code = errno;
                ::rename(aside.constData(), native.constData());
                return give_up(failure(folder, error_code));
            }
            QDir(QFile::decodeName(aside)).removeRecursively();
        } else {
            return give_up(failure(folder, errno));
        }
    } else if (::rename(temp.constData(), native.constData()) != 0) {
        // ENOTEMPTY or EEXIST: filled by someone else meanwhile; left alone.
        return give_up(failure(folder, errno));
    }
    if (const int error_code = sync_folder(QFile::encodeName(parent.absolutePath())))
        return failure(folder, error_code);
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

    // A file that is too large is refused before anything is read or reserved; the reading
    // stays bounded whatever the size claims, so a file that grows meanwhile is refused too.
    QByteArray bytes;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > limit) {
        ::close(fd);
        return fail(failure(path, EFBIG));
    }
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
